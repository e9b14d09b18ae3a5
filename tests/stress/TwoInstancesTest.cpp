// Two instances of the program on one directory, as two real processes of store_add: each
// loads once and then adds accounts through the store as the dialog does. No account that an
// instance reported saved may be lost, whatever the timing; the other instance's save is read
// again instead of written over.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AsUser.h"
#include "CaseName.h"
#include "FileBytes.h"
#include "HostArchive.h"
#include "Program.h"
#include "SSHHostStore.h"
#include "ScratchDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Starts argv with its standard output to out, as uid, with runtime as its runtime directory
// (where this user's instances keep their save lock); returns the process id.
pid_t Start(const std::vector<std::string>& argv, const std::string& out, const std::string& runtime,
            uid_t uid = 0)
{
    return StartProgram(argv, out, [&] {
        return setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1) == 0 && (uid == 0 || BecomeUser(uid));
    });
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
    unsigned dir_mode;  // 0300: the directory may not be read
};

// The runtime directory that two instances of one user share, as two logon sessions of a user
// share /run/user/<uid>: the user's own, mode 0700, in dir.
std::string SharedRuntimeDir(const ScratchDir& dir, uid_t user)
{
    const std::string path = dir.File("runtime");
    if (mkdir(path.c_str(), 0700) != 0)
        throw std::system_error(errno, std::generic_category(), "mkdir " + path);
    Own(path, user);
    return path;
}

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

    const std::string runtime = SharedRuntimeDir(out, c.user);
    const pid_t a = Start({STORE_ADD, dir.path(), "100", "a"}, out.File("a"), runtime, c.user);
    const pid_t b = Start({STORE_ADD, dir.path(), "100", "b"}, out.File("b"), runtime, c.user);
    const int a_status = WaitProgram(a, std::chrono::seconds(240));
    const int b_status = WaitProgram(b, std::chrono::seconds(240));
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
// neither instance said a word. Now the second waits a moment for the first and says it is
// busy, as often as it is pressed meanwhile; once the first has saved, it reads that save and
// adds its own account after it.
TEST(TwoInstancesDelayedSync, SecondReadsTheFirstsSaveAndAddsAfterIt)
{
    ScratchDir dir(ScratchDir::Enter::No);
    ScratchDir out(ScratchDir::Enter::No);
    WriteBytes(dir.File("private_ssh.xml"), WriteHostArchive(Initial(3)));
    const std::string runtime = SharedRuntimeDir(out, geteuid());

    const pid_t a = Start({"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e",
                           "inject=fsync:delay_enter=3000000:when=1", STORE_ADD, dir.path(), "1", "a"},
                          out.File("a"), runtime);
    // The second starts once the first has loaded, well within the first one's delayed sync.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Lines(out.File("a")).empty() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(Lines(out.File("a")).empty()) << "the first instance never loaded";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const pid_t b = Start({STORE_ADD, dir.path(), "1", "b"}, out.File("b"), runtime);

    const int b_status = WaitProgram(b, std::chrono::seconds(60));
    const int a_status = WaitProgram(a, std::chrono::seconds(60));
    const std::vector<std::string> a_lines = Lines(out.File("a")), b_lines = Lines(out.File("b"));
    EXPECT_EQ(a_status, 0) << Joined(a_lines);
    EXPECT_EQ(b_status, 0) << Joined(b_lines);
    EXPECT_EQ(a_lines, (std::vector<std::string>{"loaded 3", "saved a-0"}));
    // Loaded before the first one's save landed: busy while it was on its way, then its Add saw
    // that save and was made again.
    ASSERT_GE(b_lines.size(), 4u) << Joined(b_lines);
    EXPECT_EQ(b_lines.front(), "loaded 3");
    EXPECT_EQ(std::vector<std::string>(b_lines.end() - 2, b_lines.end()),
              (std::vector<std::string>{"reloaded b-0", "saved b-0"}));
    EXPECT_EQ(std::count(b_lines.begin(), b_lines.end(), "busy b-0"), static_cast<long>(b_lines.size() - 3))
        << Joined(b_lines);

    const std::vector<SSHHostInfo> stored = Stored(dir.path());
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(stored[3].username(), "a-0");
    EXPECT_EQ(stored[4].username(), "b-0");
}

} // namespace
