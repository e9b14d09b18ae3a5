// A save killed at any moment (kill -9) leaves the old file or the new one, whole, and no
// other file with passwords in it; leftovers of an older run are cleaned up by the next save.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AsUser.h"
#include "HostArchive.h"
#include "SSHHostStore.h"
#include "TestFiles.h"
#include "UniqueFd.h"

namespace fs = std::filesystem;

namespace {

const char kFile[] = "private_ssh.xml";

unsigned Mode(const std::string& path)
{
    return static_cast<unsigned>(fs::status(path).permissions()) & 07777;
}

std::vector<SSHHostInfo> List(int size, const std::string& tag)
{
    std::vector<SSHHostInfo> list;
    for (int i = 0; i < size; ++i)
        list.emplace_back("10.2." + std::to_string(i / 256) + "." + std::to_string(i % 256), i, tag + std::to_string(i),
                          "password " + tag + std::to_string(i));
    return list;
}

// Starts a process that runs save_forever as uid, kills it after a random pause, and runs
// check; a number of times, each bounded (the saver by an alarm, the rounds by count and time).
void KillAtRandomMoments(uid_t uid, const std::function<void()>& save_forever, const std::function<void()>& check)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause_us(0, 150000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    for (int round = 0; round < 25 && std::chrono::steady_clock::now() < deadline; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(60);
            if (uid != geteuid() && (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0))
                _exit(126);
            save_forever();
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself with " << WEXITSTATUS(status);
        check();
        if (testing::Test::HasFailure())
            return;
    }
}

// After a kill: the file holds list a or list b whole; a file left beside it is counted, and
// the next save leaves the file alone in the directory.
void ExpectOneWholeListThenACleanSave(const ScratchDir& dir, const std::vector<SSHHostInfo>& a,
                                      const std::vector<SSHHostInfo>& b, int& left_behind)
{
    if (dir.Entries() != std::vector<std::string>{kFile})
        ++left_behind;
    SSHHostStore loaded;
    ASSERT_NO_THROW(loaded.LoadHosts());
    EXPECT_TRUE(loaded.host_list_ == a || loaded.host_list_ == b) << loaded.host_list_.size() << " records";
    ASSERT_TRUE(loaded.SaveHosts());
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{kFile});
}

// The new file has a name of its own only for the instant between its link and the rename, so
// a kill rarely finds one; the next save removes it. A named file for the whole write (the old
// way) was left behind by most kills, passwords and all.
TEST(SaveKilled, LeavesOneWholeFileAndNothingElse)
{
    ScratchDir dir;
    const std::vector<SSHHostInfo> a = List(20000, "a"), b = List(15000, "b");
    SSHHostStore store;
    store.host_list_ = a;
    ASSERT_TRUE(store.SaveHosts());
    int left_behind = 0;
    KillAtRandomMoments(
        0,
        [&] {
            // Loaded first, as the program does: the last round's check saved the file since.
            if (!store.LoadHosts() && !store.LoadError())
                _exit(1);
            for (int i = 0; i < 10000; ++i) {
                store.host_list_ = i % 2 == 0 ? b : a;
                if (!store.SaveHosts())
                    _exit(1);
            }
        },
        [&] { ExpectOneWholeListThenACleanSave(dir, a, b, left_behind); });
    EXPECT_LE(left_behind, 2) << "kills that found a named new file";
}

// Without a new file the switch cannot be atomic: a kill may leave the two lists mixed. But
// the file is never cut short: it has the size of one of the two lists, never less.
TEST(SaveKilled, InPlaceNeverLeavesTheFileCutShort)
{
    ScratchDir dir;
    const std::string a = WriteHostArchive(List(20000, "a")), b = WriteHostArchive(List(15000, "b"));
    WriteBytes(kFile, a);
    ASSERT_EQ(chmod(kFile, 0600), 0);
    Own(kFile, kNobody);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0); // takes no new file from nobody
    KillAtRandomMoments(
        kNobody,
        [&] {
            for (int i = 0; i < 10000; ++i)
                if (!ReplaceFileContents(kFile, i % 2 == 0 ? b : a).replaced)
                    _exit(1);
        },
        [&] {
            struct stat st;
            ASSERT_EQ(stat(kFile, &st), 0);
            EXPECT_TRUE(st.st_size == static_cast<off_t>(a.size()) || st.st_size == static_cast<off_t>(b.size()))
                << st.st_size << " bytes";
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{kFile});
        });
}

// Where the file system has no unnamed files, the new file is named while it is written. Two
// processes that save and load at once must not take each other's for a stale one (the one
// being written is locked; loads take no save lock and clean up too): every save goes
// through, and nothing is left.
TEST(NamedNewFile, TwoSaversAtOnceLeaveEachOthersAlone)
{
    ScratchDir dir;
    const auto saver = [](int first) {
        return [first] {
            RefuseUnnamedFiles();
            umask(0277);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            for (int i = 0; i < 300 && std::chrono::steady_clock::now() < deadline; ++i) {
                SSHHostStore loader;
                loader.LoadHosts();
                SSHHostStore store; // writes what it is given: it has seen no version to keep
                store.host_list_ = List((i + first) % 2 == 0 ? 300 : 200, "s");
                if (!store.SaveHosts())
                    return 1;
            }
            return 0;
        };
    };
    EXPECT_EQ(RunTogetherAs(kNobody, {saver(0), saver(1)}), (std::vector<int>{0, 0}));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{kFile});
    EXPECT_EQ(Mode(kFile), 0600u);
}

// A kill while the named file is written leaves it; the next save removes it. The saver
// writes ready-made bytes, so that nearly all of its time is spent with the named file.
TEST(NamedNewFile, KilledSaveLeavesAFileThatTheNextSaveRemoves)
{
    ScratchDir dir;
    const std::vector<SSHHostInfo> a = List(20000, "a"), b = List(15000, "b");
    const std::string a_bytes = WriteHostArchive(a), b_bytes = WriteHostArchive(b);
    WriteBytes(kFile, a_bytes);
    int left_behind = 0;
    KillAtRandomMoments(
        0,
        [&] {
            RefuseUnnamedFiles();
            for (int i = 0; i < 10000; ++i)
                if (!ReplaceFileContents(kFile, i % 2 == 0 ? b_bytes : a_bytes).replaced)
                    _exit(1);
        },
        [&] { ExpectOneWholeListThenACleanSave(dir, a, b, left_behind); });
    EXPECT_GT(left_behind, 0) << "no kill met a named file: the fallback was not exercised";
}

// Named temporary files of an interrupted save (a kill between its link and its rename), and
// look-alikes that must stay: removed before the next save, and at load too. A sync tool that
// copies the file names its own temporary file much like them, and lost it to a load.
TEST(StaleTemporaryFiles, OnlyThisUsersUnusedOnesAreRemovedBeforeSavingAndAtLoad)
{
    for (const bool load : {false, true}) {
        SCOPED_TRACE(load ? "load" : "save");
        ScratchDir dir;
        const std::string secret = "<password_>left behind</password_>";
        const std::string ours = ".private_ssh.xml.marrowfeld-";
        const std::vector<std::string> stale = {ours + "Ab3xY9Zq", ours + "00000000"};
        const std::vector<std::string> kept = {
            ".private_ssh.xml.Ab3xY9",     // a sync tool's copy of the file
            ours + "Ab3xY9Z",              // one letter short
            ours + "Ab3xY9Zq1",            // one letter more
            ours + "Ab-xY9Zq",             // not a letter or digit
            ".other.xml.marrowfeld-Ab3xY9Zq", // another file's
            ours + "OthersAb",             // another user's
            ours + "InUse123",             // held by a running save
            ours + "LinkedAb",             // a link, not a file
            ours + "Directo1",             // a directory
        };
        for (const std::string& name : stale)
            WriteBytes(name, secret);
        for (const std::string& name : kept)
            if (name != ours + "LinkedAb" && name != ours + "Directo1")
                WriteBytes(name, secret);
        Own(ours + "OthersAb", kOtherUser);
        fs::create_symlink(ours + "Ab3xY9Z", ours + "LinkedAb");
        fs::create_directory(ours + "Directo1");
        const UniqueFd in_use(open((ours + "InUse123").c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(in_use.valid());
        ASSERT_EQ(flock(in_use.get(), LOCK_EX), 0);

        SSHHostStore store;
        store.host_list_ = ThreeRecords();
        if (load)
            EXPECT_TRUE(store.LoadHosts());
        else
            ASSERT_TRUE(store.SaveHosts());

        std::vector<std::string> expected = kept;
        if (!load)
            expected.push_back(kFile);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(dir.Entries(), expected);
    }
}

} // namespace
