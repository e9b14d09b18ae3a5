// A rewrite in place (the file's group is one the user is not in, so a new file could not keep
// it) writes only the file it checked, and is reported saved only where it landed. In a shared
// directory that is not sticky another user may rename files under the name at any moment:
// - she put a file of hers in its place just before the store opened the name again to write,
//   and took it away again just after; on a file system of whole seconds the file's times then
//   showed nothing, and her file received every password;
// - she put hers in its place while the store wrote: the accounts went into a file of no name,
//   and the save was reported landed.
// strace holds the store's process in the call where the swap does harm, and the test swaps
// while it waits there.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "AsUser.h"
#include "CaseName.h"
#include "HostArchive.h"
#include "Program.h"
#include "TestFiles.h"
#include "WholeSecondMount.h"
#include "WorkingDirectory.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

const char kFile[] = "private_ssh.xml";

// The first line of the file at path; empty when there is none.
std::string FirstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The child of parent that runs the program called name; 0 when there is none.
pid_t ChildOf(pid_t parent, const std::string& name)
{
    for (const auto& entry : fs::directory_iterator("/proc")) {
        // "pid (name) state ppid ...": the name is in parentheses, and may hold blanks.
        const std::string stat = FirstLine(entry.path().string() + "/stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos || stat.substr(stat.find('(') + 1, close - stat.find('(') - 1) != name)
            continue;
        char state = 0;
        pid_t ppid = 0;
        std::istringstream(stat.substr(close + 1)) >> state >> ppid;
        if (ppid == parent)
            return std::stoi(stat);
    }
    return 0;
}

// The call pid waits in, as /proc shows it: the call's number and its arguments.
std::vector<unsigned long> CallOf(pid_t pid)
{
    std::istringstream fields(FirstLine("/proc/" + std::to_string(pid) + "/syscall"));
    std::vector<unsigned long> call;
    for (std::string field; fields >> field;) {
        if (field == "running")
            return {};
        call.push_back(std::stoul(field, nullptr, 0));
    }
    return call;
}

// Waits (a bounded time) until what holds of pid's call; false when it never did.
template <class Holds>
bool WaitUntilIn(pid_t pid, Holds holds)
{
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    for (int i = 0; i < 100000 && Clock::now() < deadline; ++i) {
        const std::vector<unsigned long> call = CallOf(pid);
        if (call.size() >= 4 && holds(call))
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// A process started for the test, waited for (and killed after a minute) at the latest when the
// test leaves its scope, so that no failed assertion leaves it running.
class Running {
public:
    explicit Running(pid_t pid) : pid_(pid) {}
    ~Running() { Wait(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    operator pid_t() const { return pid_; }
    void Wait() const
    {
        if (status_ < 0)
            status_ = WaitProgram(pid_, std::chrono::seconds(60));
    }

private:
    pid_t pid_;
    mutable int status_ = -1;
};

struct SwapCase {
    const char* name;
    const char* call;   // the system call held up
    long number;
    const char* marked; // how strace shows the first one held up
    bool swaps_back;    // she puts the user's file back once the store has gone past
};

void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class SwapDuringRewrite : public testing::TestWithParam<SwapCase> {};

TEST_P(SwapDuringRewrite, GivesHerNothingAndIsReportedSavedOnlyWhereItLanded)
{
    const SwapCase& c = GetParam();
    WholeSecondMount seconds;
    ASSERT_EQ(chmod(fs::path(seconds.path()).parent_path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(seconds.path().c_str(), 0777), 0); // shared, not sticky
    const WorkingDirectory here(seconds.path());
    const std::string ours = Fixture("three.xml");
    const std::string hers = WriteHostArchive({{"10.6.6.6", 22, "hers", "mine"}});
    const auto arrange = [&] {
        for (const char* name : {kFile, "hers", "aside"})
            fs::remove(name);
        WriteBytes(kFile, ours);
        ASSERT_EQ(chown(kFile, kNobody, kOtherUser), 0); // a group nobody is not in
        ASSERT_EQ(chmod(kFile, 0600), 0);
        WriteBytes("hers", hers);
        Own("hers", kOtherUser);
        ASSERT_EQ(chmod("hers", 0666), 0);
    };
    // The program where nobody may run it: the build directory may lie where nobody may not enter.
    ScratchDir tools(ScratchDir::Enter::No);
    const std::string store_add = tools.File("store_add");
    fs::copy_file(STORE_ADD, store_add);
    ASSERT_EQ(chmod(store_add.c_str(), 0755), 0);
    const std::vector<std::string> strace = {"/usr/bin/strace", "-qq", "-u", "nobody", "-e",
                                             std::string("trace=") + c.call};
    const std::vector<std::string> add = {store_add, seconds.path(), "1", "a"};

    // Which of the program's calls it is: counted in a run without the swap.
    arrange();
    std::vector<std::string> argv = strace;
    argv.insert(argv.end(), {"-o", tools.File("calls")});
    argv.insert(argv.end(), add.begin(), add.end());
    ASSERT_EQ(WaitProgram(StartProgram(argv, tools.File("dry-run")), std::chrono::seconds(60)), 0) << ReadBytes(tools.File("dry-run"));
    const std::vector<std::string> calls = Lines(tools.File("calls"));
    const auto marked = std::find_if(calls.begin(), calls.end(),
                                     [&](const std::string& line) { return line.find(c.marked) != std::string::npos; });
    ASSERT_NE(marked, calls.end()) << "no such call without the swap";
    const long which = marked - calls.begin() + 1;

    // Her swap there and back must fall within one second, or the file's times would show it:
    // a run that crosses a second is tried again.
    bool within_a_second = false;
    for (int attempt = 0; attempt < 10 && !within_a_second; ++attempt) {
        arrange();
        struct stat before;
        ASSERT_EQ(stat(kFile, &before), 0);
        argv = strace;
        argv.insert(argv.end(), {"-o", "/dev/null", "-e",
                                 std::string("inject=") + c.call + ":delay_enter=200000:when=" + std::to_string(which) +
                                     ".." + std::to_string(c.swaps_back ? which + 1 : which)});
        argv.insert(argv.end(), add.begin(), add.end());
        const std::string out = tools.File("out-" + std::to_string(attempt));
        const Running tracer(StartProgram(argv, out));
        // Its program, once loaded: strace starts short-lived children of its own first.
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Lines(out).empty() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const pid_t saver = ChildOf(tracer, "store_add");
        ASSERT_NE(saver, 0) << "strace runs no program";
        const bool held = WaitUntilIn(saver, [&](const std::vector<unsigned long>& call) {
            return static_cast<long>(call[0]) == c.number && (c.number != SYS_openat || (call[3] & O_ACCMODE) == O_WRONLY);
        });
        ASSERT_TRUE(held) << "the program never came to the call";
        if (c.swaps_back) {
            ASSERT_EQ(rename(kFile, "aside"), 0);
            ASSERT_EQ(link("hers", kFile), 0);
            ASSERT_TRUE(WaitUntilIn(saver, [](const std::vector<unsigned long>& call) {
                return static_cast<long>(call[0]) == SYS_openat && (call[3] & O_ACCMODE) != O_WRONLY;
            })) << "the program never came to its next open";
            ASSERT_EQ(rename("aside", kFile), 0);
        } else {
            ASSERT_EQ(rename("hers", kFile), 0);
            ASSERT_EQ(link(kFile, "hers"), 0);
        }
        struct stat after;
        ASSERT_EQ(stat(c.swaps_back ? kFile : "hers", &after), 0);
        within_a_second = !c.swaps_back || after.st_ctim.tv_sec == before.st_ctim.tv_sec;
        tracer.Wait();
        if (!within_a_second)
            continue;

        const std::vector<std::string> lines = Lines(out);
        ASSERT_FALSE(lines.empty()) << "the program never loaded";
        EXPECT_EQ(lines.front(), "loaded 3");
        EXPECT_EQ(ReadBytes("hers"), hers) << "her file was written";
        const bool saved = std::find(lines.begin(), lines.end(), "saved a-0") != lines.end();
        std::vector<SSHHostInfo> stored;
        ReadHostArchive(ReadBytes(kFile), stored);
        const bool landed = std::any_of(stored.begin(), stored.end(), [](const SSHHostInfo& h) { return h.username() == "a-0"; });
        EXPECT_EQ(saved, landed) << "reported " << (saved ? "saved" : "not saved") << ":\n" << ReadBytes(out);
    }
    EXPECT_TRUE(within_a_second) << "no swap fell within one second in 10 tries";
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SwapDuringRewrite,
    testing::Values(SwapCase{"AroundTheOpenForWriting", "openat", SYS_openat, "private_ssh.xml\", O_WRONLY", true},
                    SwapCase{"WhileTheBytesAreWritten", "fsync", SYS_fsync, "fsync(", false}),
    CaseName());

} // namespace
