// Processes that save the store while others load it: every load must find one of the lists
// saved, whole, and no temporary file may stay behind.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CaseName.h"
#include "SSHHostInfo.h"
#include "SSHHostStore.h"
#include "ScratchDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every loop below stops at its count or at this time, whichever comes first.
constexpr auto kTimeLimit = std::chrono::seconds(60);
constexpr int kMinSaves = 300;
constexpr int kMaxSaves = 3000;
constexpr long kMaxLoads = 1000000;

std::vector<SSHHostInfo> MakeList(int size, const std::string& tag)
{
    std::vector<SSHHostInfo> list;
    for (int i = 0; i < size; ++i)
        list.emplace_back("10.1." + std::to_string(i / 256) + "." + std::to_string(i % 256), 1000 + i,
                          tag + "-user-" + std::to_string(i), "pw <&> " + tag + std::to_string(i));
    return list;
}

// Two lists of clearly different sizes, so that a file cut short or a mix of two saves
// cannot pass for either of them.
const std::vector<SSHHostInfo>& SmallList()
{
    static const std::vector<SSHHostInfo> list = MakeList(3, "small");
    return list;
}
const std::vector<SSHHostInfo>& LargeList()
{
    static const std::vector<SSHHostInfo> list = MakeList(400, "large");
    return list;
}

// Counters shared by the forked processes.
struct Shared {
    std::atomic<bool> stop{false};
    std::atomic<long> loads{0};
    std::atomic<long> small_seen{0};
    std::atomic<long> large_seen{0};
    std::atomic<long> bad_loads{0};
    std::atomic<long> saves{0};
};
static_assert(std::atomic<long>::is_always_lock_free, "counters are shared between processes");

class SharedCounters {
public:
    SharedCounters()
    {
        void* p = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::system_error(errno, std::generic_category(), "mmap");
        shared_ = new (p) Shared;
    }
    ~SharedCounters()
    {
        shared_->~Shared();
        if (::munmap(shared_, sizeof(Shared)) != 0)
            std::perror("munmap");
    }
    SharedCounters(const SharedCounters&) = delete;
    SharedCounters& operator=(const SharedCounters&) = delete;
    Shared& get() const { return *shared_; }
    Shared* operator->() const { return shared_; }

private:
    Shared* shared_;
};

// Loads until told to stop; a load that fails or finds anything but one of the two lists is
// counted as bad and its cause printed.
int ReadUntilStopped(Shared& shared)
{
    const auto deadline = Clock::now() + kTimeLimit;
    for (long i = 0; i < kMaxLoads && !shared.stop.load() && Clock::now() < deadline; ++i) {
        SSHHostStore store;
        try {
            store.LoadHosts();
        } catch (const std::exception& e) {
            if (shared.bad_loads++ < 5)
                std::fprintf(stderr, "load %ld failed: %s\n", i, e.what());
            continue;
        }
        ++shared.loads;
        if (store.host_list_ == SmallList()) {
            ++shared.small_seen;
        } else if (store.host_list_ == LargeList()) {
            ++shared.large_seen;
        } else if (shared.bad_loads++ < 5) {
            std::fprintf(stderr, "load %ld found a list of %zu records that was never saved\n", i,
                         store.host_list_.size());
        }
    }
    return 0;
}

// Saves the two lists in turn: at least kMinSaves times, and on until the readers have seen
// both lists (or a bound is reached), so that a pass means the processes really overlapped.
int SaveInTurn(Shared& shared, int first)
{
    const auto deadline = Clock::now() + kTimeLimit;
    for (int i = 0; i < kMaxSaves && Clock::now() < deadline; ++i) {
        if (i >= kMinSaves && shared.small_seen.load() > 0 && shared.large_seen.load() > 0)
            break;
        SSHHostStore store;
        store.host_list_ = (i + first) % 2 == 0 ? LargeList() : SmallList();
        const SaveResult result = store.ChangeHosts(HostListChange::None());
        if (result.outcome != SaveResult::Outcome::kSaved) {
            std::fprintf(stderr, "save %d failed: %d %s\n", i, static_cast<int>(result.outcome), result.text.c_str());
            return 1;
        }
        ++shared.saves;
    }
    return 0;
}

// Runs body in a child process, which ends with body's result (or 1 on an exception).
template <class Body>
pid_t Spawn(Body body)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (pid == 0) {
        int status = 1;
        try {
            status = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child failed: %s\n", e.what());
        }
        std::fflush(nullptr);
        ::_exit(status);
    }
    return pid;
}

int Wait(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitpid");
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

struct Case {
    const char* name;
    int writers;
    int readers;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class ConcurrentStore : public testing::TestWithParam<Case> {};

TEST_P(ConcurrentStore, LoadsSeeOneWholeListAndNoTemporaryFileStays)
{
    ScratchDir dir;
    SharedCounters shared;

    // The file exists, whole, before anyone reads it.
    {
        SSHHostStore store;
        store.host_list_ = SmallList();
        ASSERT_TRUE(store.SaveHosts());
    }

    std::vector<pid_t> readers;
    for (int r = 0; r < GetParam().readers; ++r)
        readers.push_back(Spawn([&] { return ReadUntilStopped(shared.get()); }));
    std::vector<pid_t> writers;
    for (int w = 0; w < GetParam().writers; ++w)
        writers.push_back(Spawn([&, w] { return SaveInTurn(shared.get(), w); }));

    for (pid_t pid : writers)
        EXPECT_EQ(Wait(pid), 0) << "a writer failed";
    shared->stop = true;
    for (pid_t pid : readers)
        EXPECT_EQ(Wait(pid), 0) << "a reader failed";

    std::printf("%ld saves, %ld loads (%ld small, %ld large)\n", shared->saves.load(), shared->loads.load(),
                shared->small_seen.load(), shared->large_seen.load());
    EXPECT_EQ(shared->bad_loads.load(), 0);
    EXPECT_GE(shared->saves.load(), kMinSaves * GetParam().writers);
    EXPECT_GT(shared->loads.load(), 0);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"private_ssh.xml"});

    // The file left behind is the last complete save of one of the lists.
    SSHHostStore last;
    last.LoadHosts();
    EXPECT_TRUE(last.host_list_ == SmallList() || last.host_list_ == LargeList());
}

INSTANTIATE_TEST_SUITE_P(Processes, ConcurrentStore,
                         testing::Values(Case{"OneWriterOneReader", 1, 1}, Case{"TwoWritersTwoReaders", 2, 2}),
                         CaseName());

} // namespace
