// Two instances of the program on one directory, as two real processes of store_add: each
// loads once and then adds accounts through the store as the dialog does. No account that an
// instance reported saved may be lost, whatever the timing; the other instance's save is read
// again instead of written over.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AsUser.h"
#include "CaseName.h"
#include "FileBytes.h"
#include "HostArchive.h"
#include "SSHHostStore.h"
#include "ScratchDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Starts argv with its standard output to out_path, as uid; returns the process id.
pid_t Start(const std::vector<std::string>& argv, const std::string& out_path, uid_t uid = 0)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (pid == 0) {
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0 || dup2(out, STDOUT_FILENO) < 0)
            _exit(120);
        // The leak checker of a sanitizer build cannot work under strace's ptrace.
        if (setenv("ASAN_OPTIONS", "detect_leaks=0", 1) != 0)
            _exit(123);
        if (uid != 0 && (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0))
            _exit(121);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(122);
    }
    return pid;
}

// The exit status of pid, which is killed when it has not ended within the time given.
int Wait(pid_t pid, std::chrono::seconds limit)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitpid");
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return 128 + SIGKILL;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::ostringstream out;
    for (const std::string& line : lines)
        out << "  " << line << "\n";
    return out.str();
}

// The users whose Add the output reports saved.
std::vector<std::string> SavedUsers(const std::vector<std::string>& lines)
{
    std::vector<std::string> users;
    for (const std::string& line : lines)
        if (line.rfind("saved ", 0) == 0)
            users.push_back(line.substr(6));
    return users;
}

std::vector<SSHHostInfo> Stored(const std::string& dir)
{
    std::vector<SSHHostInfo> list;
    ReadHostArchive(ReadBytes(dir + "/private_ssh.xml"), list);
    return list;
}

bool Holds(const std::vector<SSHHostInfo>& list, const std::string& user)
{
    return std::any_of(list.begin(), list.end(), [&](const SSHHostInfo& h) { return h.username() == user; });
}

std::vector<SSHHostInfo> Initial(int size)
{
    std::vector<SSHHostInfo> list;
    for (int i = 0; i < size; ++i)
        list.emplace_back("10.8." + std::to_string(i / 256) + "." + std::to_string(i % 256), 22,
                          "first-" + std::to_string(i), "pw" + std::to_string(i));
    return list;
}

struct TwoCase {
    const char* name;
    uid_t user;         // who both instances run as
    unsigned dir_mode;  // 0300: the directory may not be read, so the lock is a file beside it
};

void PrintTo(const TwoCase& c, std::ostream* os) { *os << c.name; }

class TwoInstances : public testing::TestWithParam<TwoCase> {};

// Two instances, loaded once, each adding 100 accounts to 2,000: the check and the rename were
// separate steps, and a save landing between them was written over (2,190 at the end, every
// save reported done).
TEST_P(TwoInstances, EachAddingAHundredLoseNothing)
{
    const TwoCase& c = GetParam();
    ScratchDir dir(ScratchDir::Enter::No);
    ScratchDir out(ScratchDir::Enter::No);
    WriteBytes(dir.File("private_ssh.xml"), WriteHostArchive(Initial(2000)));
    Own(dir.File("private_ssh.xml"), c.user);
    Own(dir.path(), c.user);
    ASSERT_EQ(chmod(dir.path().c_str(), c.dir_mode), 0);

    const pid_t a = Start({STORE_ADD, dir.path(), "100", "a"}, out.File("a"), c.user);
    const pid_t b = Start({STORE_ADD, dir.path(), "100", "b"}, out.File("b"), c.user);
    const int a_status = Wait(a, std::chrono::seconds(240));
    const int b_status = Wait(b, std::chrono::seconds(240));
    const std::vector<std::string> a_lines = Lines(out.File("a")), b_lines = Lines(out.File("b"));
    EXPECT_EQ(a_status, 0) << Joined(a_lines);
    EXPECT_EQ(b_status, 0) << Joined(b_lines);

    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::vector<SSHHostInfo> stored = Stored(dir.path());
    EXPECT_EQ(stored.size(), 2200u);
    for (const auto* lines : {&a_lines, &b_lines})
        for (const std::string& user : SavedUsers(*lines))
            EXPECT_TRUE(Holds(stored, user)) << user << " was reported saved but is not in the file";
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"private_ssh.xml"}) << "a lock or new file was left";
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoInstances,
                         testing::Values(TwoCase{"RootInAReadableDirectory", 0, 0755},
                                         TwoCase{"UserInADirectoryThatMayNotBeRead", kNobody, 0300}),
                         CaseName());

// The first instance's sync held up for three seconds (strace injects the delay), and an Add in
// a second instance meanwhile: its account was written over by the first one's rename, and
// neither instance said a word. Now the second waits for the first, reads its save and adds
// its own account after it.
TEST(TwoInstancesDelayedSync, SecondReadsTheFirstsSaveAndAddsAfterIt)
{
    ScratchDir dir(ScratchDir::Enter::No);
    ScratchDir out(ScratchDir::Enter::No);
    WriteBytes(dir.File("private_ssh.xml"), WriteHostArchive(Initial(3)));

    const pid_t a = Start({"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e",
                           "inject=fsync:delay_enter=3000000:when=1", STORE_ADD, dir.path(), "1", "a"},
                          out.File("a"));
    // The second starts once the first has loaded, well within the first one's delayed sync.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Lines(out.File("a")).empty() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(Lines(out.File("a")).empty()) << "the first instance never loaded";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const pid_t b = Start({STORE_ADD, dir.path(), "1", "b"}, out.File("b"));

    const int b_status = Wait(b, std::chrono::seconds(60));
    const int a_status = Wait(a, std::chrono::seconds(60));
    const std::vector<std::string> a_lines = Lines(out.File("a")), b_lines = Lines(out.File("b"));
    EXPECT_EQ(a_status, 0) << Joined(a_lines);
    EXPECT_EQ(b_status, 0) << Joined(b_lines);
    EXPECT_EQ(a_lines, (std::vector<std::string>{"loaded 3", "saved a-0"}));
    // Loaded before the first one's save landed: its Add saw that save and was made again.
    EXPECT_EQ(b_lines, (std::vector<std::string>{"loaded 3", "reloaded b-0", "saved b-0"}));

    const std::vector<SSHHostInfo> stored = Stored(dir.path());
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored[3].username(), "a-0");
    EXPECT_EQ(stored[4].username(), "b-0");
}

} // namespace
