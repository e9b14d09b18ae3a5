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

// Binds the name nobody's saves would lock when they have no runtime directory.
bool TakeLockName(const struct stat& directory)
{
    const std::string name = "marrowfeld-save@" + std::to_string(kNobody) + "@" + std::to_string(directory.st_dev) +
                             ":" + std::to_string(directory.st_ino);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    name.copy(address.sun_path + 1, name.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return fd >= 0 &&
           bind(fd, reinterpret_cast<const sockaddr*>(&address),
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())) == 0 &&
           listen(fd, 8) == 0;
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

} // namespace
