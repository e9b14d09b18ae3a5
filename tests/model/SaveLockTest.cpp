// The lock between this user's instances is the user's own: no other user can stall a save
// or refuse it, whatever they do in or to the account directory, and another instance of the
// user holds a save up for a moment only.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "AsUser.h"
#include "CaseName.h"
#include "FileError.h"
#include "HostArchive.h"
#include "Holder.h"
#include "OwnRuntimeDir.h"
#include "SSHHostStore.h"
#include "SaveLock.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

const char kFile[] = "private_ssh.xml";

// What another user does to the directory that holds nobody's file.
enum class Other { LocksDirectory, ShareLocksDirectory, TakesLockName, PlantsLink, PlantsPipe, PlantsFile, Nothing };

struct OtherUserCase {
    const char* name;
    uid_t directory_owner;
    unsigned directory_mode;
    Other other;
};

void PrintTo(const OtherUserCase& c, std::ostream* os) { *os << c.name; }

// The abstract socket address of name, and its length.
sockaddr_un AbstractAddress(const std::string& name, socklen_t& length)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    name.copy(address.sun_path + 1, name.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

// Binds name, and listens on it when asked; the socket, or -1.
int BindName(const std::string& name, bool listen_too)
{
    socklen_t length = 0;
    const sockaddr_un address = AbstractAddress(name, length);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        (listen_too && listen(fd, 64) != 0))
        return -1;
    return fd;
}

// Binds the name nobody's saves would lock when they have no runtime directory.
bool TakeLockName(const struct stat& directory)
{
    return BindName("marrowfeld-save@" + std::to_string(kNobody) + "@" + std::to_string(directory.st_dev) + ":" +
                        std::to_string(directory.st_ino),
                    true) >= 0;
}

class OtherUser : public testing::TestWithParam<OtherUserCase> {};

// Another user who could open the directory held a lock on it, even a shared one, and every save
// waited ten seconds and failed; in a drop box a link, pipe or file planted as the fallback's
// lock file refused every save for good; a directory that could only be passed through failed
// every save for want of a place for a lock file.
TEST_P(OtherUser, NeitherStallsNorRefusesASave)
{
    const OtherUserCase& c = GetParam();
    ScratchDir dir;
    WriteBytes(kFile, Fixture("three.xml"));
    ASSERT_EQ(chmod(kFile, 0600), 0);
    Own(kFile, kNobody);
    std::optional<Holder> holder;
    const std::string planted = ".private_ssh.xml.lock";
    switch (c.other) {
    case Other::LocksDirectory:
    case Other::ShareLocksDirectory:
        holder.emplace(kOtherUser, [&c] {
            const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            return fd >= 0 && flock(fd, c.other == Other::LocksDirectory ? LOCK_EX : LOCK_SH) == 0;
        });
        break;
    case Other::TakesLockName: {
        struct stat st;
        ASSERT_EQ(stat(".", &st), 0);
        holder.emplace(kOtherUser, [st] { return TakeLockName(st); });
        break;
    }
    case Other::PlantsLink:
        fs::create_symlink(kFile, planted);
        break;
    case Other::PlantsPipe:
        ASSERT_EQ(mkfifo(planted.c_str(), 0644), 0);
        break;
    case Other::PlantsFile:
        WriteBytes(planted, "");
        break;
    case Other::Nothing:
        break;
    }
    if (fs::exists(fs::symlink_status(planted)))
        Own(planted, kOtherUser);
    Own(dir.path(), c.directory_owner);
    ASSERT_EQ(chmod(dir.path().c_str(), c.directory_mode), 0);

    const int outcome = RunAs(kNobody, [] {
        unsetenv("XDG_RUNTIME_DIR"); // root's: the lock is then the socket name
        SSHHostStore store;
        store.LoadHosts();
        const SaveResult result = store.ChangeHosts(HostListChange::Append(kNew));
        if (result.outcome != SaveResult::Outcome::kSaved) {
            std::fprintf(stderr, "not saved: %s\n", result.text.c_str());
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(outcome, 0);
    if (holder) {
        EXPECT_EQ(holder->End(), 128 + SIGKILL) << "the other user let go before the save";
    }
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    EXPECT_EQ(ReadBytes(kFile), WriteHostArchive(WithNew(ThreeRecords())));
    std::vector<std::string> entries = {kFile};
    if (fs::exists(fs::symlink_status(planted)))
        entries.insert(entries.begin(), planted);
    EXPECT_EQ(dir.Entries(), entries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OtherUser,
    testing::Values(OtherUserCase{"LocksTheDirectory", kNobody, 0755, Other::LocksDirectory},
                    OtherUserCase{"ShareLocksTheDirectory", kNobody, 0755, Other::ShareLocksDirectory},
                    OtherUserCase{"TakesTheLockName", kNobody, 0755, Other::TakesLockName},
                    OtherUserCase{"PlantsALinkInADropBox", 0, 01733, Other::PlantsLink},
                    OtherUserCase{"PlantsAPipeInADropBox", 0, 01733, Other::PlantsPipe},
                    OtherUserCase{"PlantsAFileInADropBox", 0, 01733, Other::PlantsFile},
                    OtherUserCase{"OwnsADirectoryToPassThrough", 0, 0711, Other::Nothing}),
    CaseName());

// Another instance of the user that holds the lock (its save on its way) holds a save up for a
// moment, then the save fails with its own reason and writes nothing; once it lets go, the
// save goes through. The same with the lock in a runtime directory and without one.
TEST(AnotherInstance, HoldsASaveUpForAMomentOnly)
{
    for (const bool runtime_dir : {true, false}) {
        SCOPED_TRACE(runtime_dir ? "a runtime directory" : "no runtime directory");
        std::optional<OwnRuntimeDir> runtime;
        const char* const inherited = std::getenv("XDG_RUNTIME_DIR");
        const std::string previous = inherited ? inherited : "";
        if (runtime_dir)
            runtime.emplace();
        else
            unsetenv("XDG_RUNTIME_DIR");
        ScratchDir dir;
        WriteBytes(kFile, Fixture("three.xml"));
        std::optional<Holder> instance;
        instance.emplace(geteuid(), [] {
            static SaveLock lock; // held until the holder ends
            struct stat here;
            return stat(".", &here) == 0 && !lock.Acquire(here);
        });
        SSHHostStore store;
        ASSERT_TRUE(store.LoadHosts());
        SaveResult result = store.ChangeHosts(HostListChange::Append(kNew));
        EXPECT_EQ(result.outcome, SaveResult::Outcome::kFailed);
        EXPECT_EQ(result.reason, FileError::kLockedElsewhere);
        EXPECT_EQ(store.host_list_, ThreeRecords());
        EXPECT_EQ(ReadBytes(kFile), Fixture("three.xml"));

        instance.reset();
        result = store.ChangeHosts(HostListChange::Append(kNew));
        EXPECT_EQ(result.outcome, SaveResult::Outcome::kSaved) << result.text;
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{kFile});
        runtime.reset();
        if (inherited)
            setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
    }
}

// The process that listens on name, asked until one does for half a second at most; -1 if none.
pid_t ListenerOf(const std::string& name)
{
    socklen_t length = 0;
    const sockaddr_un address = AbstractAddress(name, length);
    for (int tries = 0; tries < 100; ++tries) {
        const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ucred peer{};
        socklen_t size = sizeof peer;
        const bool answered = probe >= 0 && connect(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                              getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
        if (probe >= 0)
            close(probe);
        if (answered)
            return peer.pid;
        usleep(5000);
    }
    return -1;
}

// Another instance that saves again and again, without a runtime directory: it holds the lock's
// socket name a while, then, each time a waiter has looked, lets go and binds it again (its next
// save) and stays between its bind and its listen over the waiter's next look, for a moment
// shorter than the silence that marks a name as nobody's lock. Then it lets go for good.
[[noreturn]] void SaveOverAndOver(const std::string& name, int ready)
{
    alarm(10);
    int fd = BindName(name, true);
    const char held = fd >= 0 ? 'y' : 'n';
    if (write(ready, &held, 1) != 1 || fd < 0)
        _exit(1);
    usleep(150000); // the waiter's looks are 50 ms apart by now
    for (int round = 0; round < 3; ++round) {
        pollfd look{fd, POLLIN, 0};
        if (poll(&look, 1, 1000) != 1)
            _exit(2);
        usleep(25000);
        close(fd);
        fd = BindName(name, false);
        usleep(40000);
        if (fd < 0 || listen(fd, 64) != 0)
            _exit(3);
    }
    _exit(0);
}

// A waiter that met another instance between its bind and its listen once it had waited longer
// than that silence may last took the lock for nobody's and saved alongside.
TEST(AnotherInstance, MetBetweenItsBindAndItsListenLateInAWaitStillHoldsTheLock)
{
    if (access(("/run/user/" + std::to_string(kNobody)).c_str(), F_OK) == 0)
        GTEST_SKIP() << "nobody has a runtime directory here: its lock is a file";
    const int outcome = RunAs(kNobody, [] {
        unsetenv("XDG_RUNTIME_DIR");
        struct stat place {};
        place.st_dev = 1;
        place.st_ino = static_cast<ino_t>(getpid());
        const std::string name = "marrowfeld-save@" + std::to_string(getuid()) + "@1:" + std::to_string(place.st_ino);
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0)
            return 10;
        std::fflush(nullptr);
        const pid_t other = fork();
        if (other == 0)
            SaveOverAndOver(name, ready[1]);
        char held = 'n';
        if (other < 0 || read(ready[0], &held, 1) != 1 || held != 'y')
            return 11;
        SaveLock lock;
        const std::error_code why = lock.Acquire(place);
        const pid_t holder = ListenerOf(name);
        int status = 0;
        if (waitpid(other, &status, 0) != other || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return 12;
        if (why)
            return 13;
        return holder == getpid() ? 0 : 1;
    });
    EXPECT_EQ(outcome, 0) << "1: the lock was taken for nobody's while the other instance held it; 13: the wait "
                             "gave up; 10-12: the other instance did not play its part";
}

} // namespace
