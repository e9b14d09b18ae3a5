// The single-instance guard and the process's hardening between real processes: instances of
// several users (unprivileged children with user ids of this run's own, which no account
// has), in one audit session or with different environments, a squatter of another user, and
// crashes. Each instance is the probe program, which takes the guard as the program does.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "AsUser.h"
#include "ScratchDir.h"

namespace fs = std::filesystem;

namespace {

constexpr auto kBound = std::chrono::seconds(30); // for any one process to answer or end

// User ids of this run's own: no account, no runtime directory, no process of anyone else.
uid_t TestUid(int n) { return 300000 + static_cast<uid_t>(::getpid() % 100000) * 16 + static_cast<uid_t>(n); }

[[noreturn]] void ChildFails(const char* what)
{
    const std::string text = std::string(what) + ": " + std::strerror(errno) + "\n";
    if (::write(STDERR_FILENO, text.data(), text.size()) < 0)
        _exit(125);
    _exit(126);
}

void DropTo(uid_t uid)
{
    if (!BecomeUser(uid))
        ChildFails("dropping to the test user");
}

// A child process with its standard input, output and error on pipes. Ending its input asks
// it to end; every wait is bounded, and what still runs at the end is killed.
class Child {
public:
    explicit Child(const std::function<void()>& body)
    {
        int in[2], out[2], err[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            if (::dup2(in[0], STDIN_FILENO) < 0 || ::dup2(out[1], STDOUT_FILENO) < 0 || ::dup2(err[1], STDERR_FILENO) < 0)
                _exit(126);
            // Without this, a child that does not exec would keep the other children's input
            // (its own included) open, and none of them would see its end.
            if (::close_range(3, ~0U, 0) != 0)
                ChildFails("close_range");
            body();
            _exit(0);
        }
        Close(in[0]);
        Close(out[1]);
        Close(err[1]);
        input_ = in[1];
        output_ = out[0];
        errors_ = err[0];
    }
    ~Child()
    {
        EndInput();
        if (!Reap()) {
            ::kill(pid_, SIGKILL);
            Reap();
        }
        Close(output_);
        Close(errors_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }

    // The first line of its output, without the newline; empty when none came in time.
    std::string Line()
    {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + kBound;
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{output_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char c;
            if (::read(output_, &c, 1) != 1 || c == '\n')
                break;
            line += c;
        }
        return line;
    }

    void EndInput()
    {
        Close(input_);
        input_ = -1;
    }

    // Waits (bounded) for it to end; its wait status, or -1 when it did not end in time.
    int Wait()
    {
        EndInput();
        return Reap() ? status_ : -1;
    }

    // Everything it wrote to standard error; only once it has ended.
    std::string Errors()
    {
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(errors_, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(n));
        return text;
    }

private:
    static void Close(int fd)
    {
        if (fd >= 0 && ::close(fd) != 0)
            ADD_FAILURE() << "close: " << std::strerror(errno);
    }
    bool Reap()
    {
        if (reaped_)
            return true;
        const auto end = std::chrono::steady_clock::now() + kBound;
        while (std::chrono::steady_clock::now() < end) {
            const pid_t r = ::waitpid(pid_, &status_, WNOHANG);
            if (r == pid_)
                return reaped_ = true;
            if (r < 0)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    pid_t pid_ = -1;
    int input_ = -1, output_ = -1, errors_ = -1;
    int status_ = 0;
    bool reaped_ = false;
};

// How one instance of the probe is started.
struct Launch {
    uid_t uid = 0;
    std::optional<std::string> runtimeDir; // XDG_RUNTIME_DIR; unset without
    std::optional<std::string> sessionId;  // XDG_SESSION_ID; unset without
    std::string mode = "guard";
    std::string cwd;            // working directory; the test's own when empty
    bool coreUnlimited = false; // starts with no limit on core files, as a careless shell would
};

Launch As(uid_t uid, std::optional<std::string> runtimeDir)
{
    Launch launch;
    launch.uid = uid;
    launch.runtimeDir = std::move(runtimeDir);
    return launch;
}

void SetOrUnset(const char* name, const std::optional<std::string>& value)
{
    if ((value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name)) != 0)
        ChildFails(name);
}

std::unique_ptr<Child> Start(const Launch& launch)
{
    return std::make_unique<Child>([launch] {
        SetOrUnset("XDG_RUNTIME_DIR", launch.runtimeDir);
        SetOrUnset("XDG_SESSION_ID", launch.sessionId);
        if (!launch.cwd.empty() && ::chdir(launch.cwd.c_str()) != 0)
            ChildFails("chdir");
        if (launch.coreUnlimited) {
            const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_CORE, &unlimited) != 0)
                ChildFails("setrlimit");
            // The sanitizer build turns core files off by itself; let the program do it.
            const char* asan = std::getenv("ASAN_OPTIONS");
            const std::string options = std::string(asan ? asan : "") + ":disable_coredump=0";
            if (::setenv("ASAN_OPTIONS", options.c_str(), 1) != 0)
                ChildFails("setenv");
        }
        DropTo(launch.uid);
        ::execl(GUARD_PROBE, GUARD_PROBE, launch.mode.c_str(), static_cast<char*>(nullptr));
        ChildFails("exec " GUARD_PROBE);
    });
}

// What an instance got, then its end: the answer line, and its standard error.
struct Outcome {
    std::string line;
    std::string errors;
};

// A directory for uid with the given mode, to be named as a runtime directory.
class DirOf {
public:
    DirOf(uid_t uid, mode_t mode)
    {
        std::string pattern = (fs::temp_directory_path() / "marrowfeld-guard-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        if (::chown(path_.c_str(), uid, uid) != 0 || ::chmod(path_.c_str(), mode) != 0)
            throw std::runtime_error("chown/chmod failed");
    }
    ~DirOf()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::string path_;
};

std::string AuditSessionOf(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/sessionid");
    std::string id;
    file >> id;
    return id;
}

// What the probe got: "acquired", "already running" or "unavailable", without the reason that
// follows the colon.
std::string GuardState(const std::string& line) { return line.substr(0, line.find(':')); }

const std::string kAcquired = "acquired";
const std::string kAlreadyRunning = "already running";
const std::string kUnavailable = "unavailable";

class GuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::geteuid(), 0u) << "these tests start instances as other users: run them as root";
        // An audit session of this test's own, as a login would make, shared by its children
        // (a kernel built without audit has none; then the key is the user's alone).
        if (fs::exists("/proc/self/loginuid")) {
            std::ofstream loginuid("/proc/self/loginuid");
            loginuid << ::getuid();
            loginuid.close();
            ASSERT_TRUE(loginuid) << "cannot start an audit session (/proc/self/loginuid)";
        }
        runtime_ = std::make_unique<DirOf>(0, 0700);
    }
    // The test user's instance: its runtime directory, or none (then no /run/user/<uid>
    // exists for these user ids, and the guard falls back to the abstract name).
    Launch Root() const { return As(0, runtime_->path()); }
    static Launch WithoutRuntimeDir(uid_t uid) { return As(uid, std::nullopt); }

    std::unique_ptr<DirOf> runtime_;
};

TEST_F(GuardTest, SecondInstanceOfTheSameUserAndSessionIsRefusedWhateverTheSessionVariable)
{
    const std::string longId(90, 'x'); // too long for an abstract socket address once
    struct Case {
        const char* name;
        std::optional<std::string> first, second;
    };
    const Case cases[] = {
        {"neither has it", std::nullopt, std::nullopt},
        {"the first has it", std::string("7"), std::nullopt},
        {"the second has it", std::nullopt, std::string("7")},
        {"different values", std::string("7"), std::string("8")},
        {"a long one", longId, longId},
    };
    for (const Launch& base : {Root(), WithoutRuntimeDir(TestUid(1))}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (base.runtimeDir ? ", runtime directory" : ", abstract name"));
            Launch first = base, second = base;
            first.sessionId = c.first;
            second.sessionId = c.second;
            auto holder = Start(first);
            ASSERT_EQ(holder->Line(), kAcquired);
            auto other = Start(second);
            EXPECT_EQ(GuardState(other->Line()), kAlreadyRunning);
            EXPECT_EQ(other->Wait(), 0);
            EXPECT_EQ(holder->Wait(), 0);
            EXPECT_EQ(holder->Errors(), "") << "the guard was had, without a word";
        }
    }
}

TEST_F(GuardTest, UsersInOneAuditSessionDoNotBlockEachOther)
{
    // As after su: the second user's processes stay in the first one's audit session.
    auto first = Start(WithoutRuntimeDir(TestUid(2)));
    ASSERT_EQ(first->Line(), kAcquired);
    auto second = Start(WithoutRuntimeDir(TestUid(3)));
    EXPECT_EQ(second->Line(), kAcquired);
    auto root = Start(Root());
    EXPECT_EQ(root->Line(), kAcquired);
    if (fs::exists("/proc/self/sessionid")) {
        const std::string session = AuditSessionOf(first->pid());
        EXPECT_NE(session, "4294967295");
        EXPECT_EQ(AuditSessionOf(second->pid()), session);
        EXPECT_EQ(AuditSessionOf(root->pid()), session);
    }

    // Each user's own guard still holds.
    auto again = Start(WithoutRuntimeDir(TestUid(3)));
    EXPECT_EQ(GuardState(again->Line()), kAlreadyRunning);
    for (Child* c : {again.get(), root.get(), second.get(), first.get()}) {
        EXPECT_EQ(c->Wait(), 0);
        EXPECT_EQ(c->Errors(), "");
    }
}

// Binds the abstract names, listening on them or not; "ready <names bound> <files made>".
std::unique_ptr<Child> StartSquatter(uid_t uid, const std::set<std::string>& names, bool listen,
                                     const std::vector<std::string>& files)
{
    return std::make_unique<Child>([=] {
        rlimit open{};
        if (::getrlimit(RLIMIT_NOFILE, &open) != 0)
            ChildFails("getrlimit");
        open.rlim_cur = open.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &open) != 0)
            ChildFails("setrlimit");
        DropTo(uid);
        int bound = 0, made = 0;
        for (const std::string& name : names) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                ChildFails("socket");
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            std::memcpy(a.sun_path + 1, name.data(), std::min(name.size(), sizeof a.sun_path - 1));
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (::bind(fd, reinterpret_cast<sockaddr*>(&a), length) == 0 && (!listen || ::listen(fd, 1) == 0))
                ++bound;
        }
        for (const std::string& file : files)
            if (::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666) >= 0 || ::mkdir(file.c_str(), 0777) == 0)
                ++made;
        std::printf("ready %d %d\n", bound, made);
        std::fflush(stdout);
        char c;
        while (::read(STDIN_FILENO, &c, 1) > 0) {
        }
    });
}

std::string KeyOf(Launch launch)
{
    launch.mode = "key";
    auto probe = Start(launch);
    const std::string key = probe->Line();
    EXPECT_EQ(probe->Wait(), 0);
    return key;
}

TEST_F(GuardTest, AnotherUserHoldingEveryNameItCanStopsNoInstance)
{
    const std::string guard = "trelvanish_marrowfeld_mutex";
    const uid_t listened = TestUid(4), silent = TestUid(5);
    std::set<std::string> names;
    // The names the guard had before: the session variable's values, the audit sessions
    // (this one's among them), the uids.
    for (int id = 1; id <= 5000; ++id) {
        names.insert(guard + "@session:" + std::to_string(id));
        names.insert(guard + "@audit:" + std::to_string(id));
    }
    names.insert(guard + "@audit:" + AuditSessionOf(::getpid()));
    for (uid_t uid : {0u, listened, silent})
        names.insert(guard + "@uid:" + std::to_string(uid));
    // The names it has now, without a runtime directory: the exact ones, and guesses.
    std::set<std::string> silentNames;
    for (uid_t uid : {0u, listened, silent}) {
        std::set<std::string>& list = uid == silent ? silentNames : names;
        list.insert(guard + "@" + KeyOf(WithoutRuntimeDir(uid)));
        list.insert(guard + "@" + std::to_string(uid) + "@user");
        for (int id = 1; id <= 200; ++id)
            list.insert(guard + "@" + std::to_string(uid) + "@audit." + std::to_string(id));
    }
    const std::vector<std::string> files = {runtime_->path() + "/" + guard + "@" + KeyOf(Root()),
                                            "/run/user/" + std::to_string(listened)};

    auto squatter = StartSquatter(kNobody, names, true, files);
    ASSERT_EQ(squatter->Line(), "ready " + std::to_string(names.size()) + " 0")
        << "every name bound, no file made";
    auto quiet = StartSquatter(kNobody, silentNames, false, {});
    ASSERT_EQ(quiet->Line(), "ready " + std::to_string(silentNames.size()) + " 0");

    // With its runtime directory an instance never meets the squatter.
    auto root = Start(Root());
    EXPECT_EQ(root->Line(), kAcquired);
    auto rootAgain = Start(Root());
    EXPECT_EQ(GuardState(rootAgain->Line()), kAlreadyRunning) << "and its guard still keeps the second one out";
    // Without one, the taken name is no running instance, and the guard says why it cannot be
    // had: the name is held by another user, or by a socket that does not answer.
    auto plain = Start(WithoutRuntimeDir(listened));
    const std::string plainLine = plain->Line();
    EXPECT_EQ(GuardState(plainLine), kUnavailable) << plainLine;
    EXPECT_NE(plainLine.find(": no usable runtime directory"), std::string::npos) << plainLine;
    EXPECT_NE(plainLine.find("held by user id " + std::to_string(kNobody)), std::string::npos) << plainLine;
    auto other = Start(WithoutRuntimeDir(silent));
    const std::string otherLine = other->Line();
    EXPECT_EQ(GuardState(otherLine), kUnavailable) << otherLine;
    EXPECT_NE(otherLine.find("does not answer"), std::string::npos) << otherLine;

    for (Child* c : {other.get(), plain.get(), rootAgain.get(), root.get()}) {
        EXPECT_EQ(c->Wait(), 0);
        EXPECT_EQ(c->Errors(), "");
    }
}

TEST_F(GuardTest, AnInstanceThatDiesLeavesTheGuardFree)
{
    for (const Launch& launch : {Root(), WithoutRuntimeDir(TestUid(6))}) {
        SCOPED_TRACE(launch.runtimeDir ? "runtime directory" : "abstract name");
        auto holder = Start(launch);
        ASSERT_EQ(holder->Line(), kAcquired);
        ASSERT_EQ(::kill(holder->pid(), SIGKILL), 0);
        const int status = holder->Wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        auto next = Start(launch);
        EXPECT_EQ(next->Line(), kAcquired);
        EXPECT_EQ(next->Wait(), 0);
    }
    EXPECT_EQ(runtime_->Entries().size(), 1u) << "one lock file, left in the runtime directory";
}

TEST_F(GuardTest, OnlyARuntimeDirectoryOfTheUsersOwnIsUsed)
{
    const uid_t user = TestUid(7);
    DirOf good(user, 0700), open(user, 0755), foreign(0, 0700);
    const std::string link = good.path() + "-link";
    ASSERT_EQ(::symlink(good.path().c_str(), link.c_str()), 0);
    struct Case {
        const char* name;
        std::string dir;
    };
    const Case rejected[] = {
        {"open to others", open.path()},
        {"another user's", foreign.path()},
        {"a symbolic link to a good one", link},
        {"a relative path", "relative/runtime"},
    };
    for (const Case& c : rejected) {
        SCOPED_TRACE(c.name);
        const Launch launch = As(user, c.dir);
        auto holder = Start(launch);
        ASSERT_EQ(holder->Line(), kAcquired);
        auto other = Start(launch);
        EXPECT_EQ(GuardState(other->Line()), kAlreadyRunning) << "the guard is the abstract name, which still holds";
        EXPECT_EQ(other->Wait(), 0);
        EXPECT_EQ(holder->Wait(), 0);
        EXPECT_TRUE(open.Entries().empty() && foreign.Entries().empty() && good.Entries().empty());
    }
    EXPECT_EQ(::unlink(link.c_str()), 0);

    auto holder = Start(As(user, good.path()));
    ASSERT_EQ(holder->Line(), kAcquired);
    const std::vector<std::string> entries = good.Entries();
    ASSERT_EQ(entries.size(), 1u);
    struct stat st {};
    ASSERT_EQ(::lstat((good.path() + "/" + entries[0]).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, user);
    EXPECT_EQ(holder->Wait(), 0);
}

// As user, tries to attach to pid; 0 when it could, else the error number.
int AttachAs(uid_t user, pid_t pid)
{
    Child tracer([=] {
        DropTo(user);
        if (::ptrace(PTRACE_ATTACH, pid, nullptr, nullptr) != 0)
            _exit(errno);
        int status = 0;
        if (::waitpid(pid, &status, __WALL) != pid || ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr) != 0)
            ChildFails("detaching");
        _exit(0);
    });
    const int status = tracer.Wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(GuardTest, HardenedProcessCanBeNeitherTracedNorDumped)
{
    const uid_t user = TestUid(8);
    ScratchDir cwd(ScratchDir::Enter::No);

    // Same user, no hardening: attaching works here, so the refusal below is the hardening's.
    auto plain = Start(WithoutRuntimeDir(user));
    ASSERT_EQ(plain->Line(), kAcquired);
    ASSERT_EQ(AttachAs(user, plain->pid()), 0);
    EXPECT_EQ(plain->Wait(), 0);

    Launch launch = As(user, std::nullopt);
    launch.mode = "harden";
    launch.cwd = cwd.path();
    launch.coreUnlimited = true;
    auto hardened = Start(launch);
    ASSERT_EQ(hardened->Line(), "dumpable 0 core 0");
    EXPECT_EQ(AttachAs(user, hardened->pid()), EPERM);
    ASSERT_EQ(::kill(hardened->pid(), SIGABRT), 0);
    const int status = hardened->Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "status " << status;
    EXPECT_FALSE(WCOREDUMP(status));
    EXPECT_TRUE(cwd.Entries().empty()) << "no core file";
}

} // namespace
