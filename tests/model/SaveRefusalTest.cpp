// Saves the store refuses, each tried for real as the user it is about: files of other users
// (root included), files that are there but cannot be read, links of other users anywhere on
// the way, and a file with other names where only a rewrite in place is possible.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AsUser.h"
#include "CaseName.h"
#include "FileError.h"
#include "HostArchive.h"
#include "SSHHostStore.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

const char kFile[] = "private_ssh.xml";

// Step numbers a child returns, so that a failure says where it went astray.
int Check(bool ok, int step)
{
    return ok ? 0 : step;
}

struct OwnerCase {
    const char* name;
    uid_t runner;
    uid_t directory_owner;
    unsigned directory_mode;
    unsigned file_mode;
    bool saved; // else refused as another user's file
};

void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }

class FileOwnedByAnotherUser : public testing::TestWithParam<OwnerCase> {};

// Root's save kept the owner of a file another user planted in a shared directory, and that
// user read root's passwords from it; an ordinary user was told "no permission" for a file of
// another user that merely was not writable.
TEST_P(FileOwnedByAnotherUser, IsSavedOnlyInItsOwnersDirectory)
{
    const OwnerCase& c = GetParam();
    ScratchDir dir;
    fs::create_directory("shared");
    const std::string old = Fixture("three.xml");
    WriteBytes("shared/private_ssh.xml", old);
    ASSERT_EQ(chmod("shared/private_ssh.xml", c.file_mode), 0);
    Own("shared/private_ssh.xml", kOtherUser);
    Own("shared", c.directory_owner);
    ASSERT_EQ(chmod("shared", c.directory_mode), 0);

    const int outcome = RunAs(c.runner, [&] {
        if (chdir("shared") != 0)
            return 90;
        SSHHostStore store;
        store.LoadHosts();
        const SaveResult result = store.ChangeHosts(HostListChange::Append(kNew));
        if (c.saved)
            return Check(result.outcome == SaveResult::Outcome::kSaved, 1);
        return Check(result.outcome == SaveResult::Outcome::kFailed && result.reason == FileError::kFileOfAnotherUser, 2);
    });
    EXPECT_EQ(outcome, 0);
    struct stat st;
    ASSERT_EQ(stat("shared/private_ssh.xml", &st), 0);
    EXPECT_EQ(st.st_uid, kOtherUser);
    EXPECT_EQ(st.st_mode & 07777, c.file_mode);
    EXPECT_EQ(ReadBytes("shared/private_ssh.xml"), c.saved ? WriteHostArchive(WithNew(ThreeRecords())) : old);
    EXPECT_EQ(FilesIn("shared"), std::vector<std::string>{kFile});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileOwnedByAnotherUser,
    testing::Values(OwnerCase{"RootInAStickySharedDirectory", 0, 0, 01777, 0666, false},
                    OwnerCase{"RootInASharedDirectory", 0, 0, 0777, 0666, false},
                    OwnerCase{"RootInTheOwnersDirectory", 0, kOtherUser, 0755, 0640, true},
                    OwnerCase{"UserAndAFileItMayNotWrite", kNobody, 0, 0777, 0644, false}),
    CaseName());

struct UnreadableCase {
    const char* name;
    void (*make)();  // as root, in the scratch directory
    std::error_code why;
    void (*mend)();  // afterwards the file can be read, or is gone
    bool records_return; // the mended file holds the three records again
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

void WriteOnlyFile()
{
    WriteBytes(kFile, Fixture("three.xml"));
    Own(kFile, kNobody);
    if (chmod(kFile, 0200) != 0)
        throw std::runtime_error("chmod");
}
void LinkOfAnotherUser()
{
    WriteBytes("accounts.xml", Fixture("three.xml"));
    Own("accounts.xml", kNobody);
    fs::create_symlink("accounts.xml", kFile);
    Own(kFile, kOtherUser);
}
void Pipe()
{
    if (mkfifo(kFile, 0666) != 0)
        throw std::runtime_error("mkfifo");
}
void LinkLoop()
{
    fs::create_symlink(kFile, kFile);
    Own(kFile, kNobody);
}
void MakeReadable()
{
    if (chmod(kFile, 0600) != 0)
        throw std::runtime_error("chmod");
}
void Remove()
{
    fs::remove(kFile);
}

class UnreadableFile : public testing::TestWithParam<UnreadableCase> {};

// A file that is there but could not be read loaded as an empty list without a word, and the
// first Add replaced it: its accounts were lost.
TEST_P(UnreadableFile, IsNamedAtLoadAndNeverReplaced)
{
    const UnreadableCase& c = GetParam();
    ScratchDir dir;
    c.make();
    const auto before = FilesIn(dir.path());
    const int refused = RunAs(kNobody, [&] {
        SSHHostStore store;
        if (store.LoadHosts() || store.LoadError() != c.why)
            return 1;
        const SaveResult result = store.ChangeHosts(HostListChange::Append(kNew));
        if (result.outcome != SaveResult::Outcome::kUnreadable || result.reason != c.why || !store.host_list_.empty())
            return 2;
        return Check(!store.SaveHosts(), 3);
    });
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(FilesIn(dir.path()), before);
    if (fs::is_regular_file(fs::symlink_status("accounts.xml"))) {
        EXPECT_EQ(ReadBytes("accounts.xml"), Fixture("three.xml"));
    }

    // Loaded once while it could not be read; mended, the first save reads it, the next saves.
    const int mended = RunAs(kNobody, [&] {
        SSHHostStore store;
        store.LoadHosts();
        c.mend();
        SaveResult result = store.ChangeHosts(HostListChange::Append(kNew));
        if (c.records_return) {
            if (result.outcome != SaveResult::Outcome::kReloaded || store.host_list_ != ThreeRecords())
                return 4;
            result = store.ChangeHosts(HostListChange::Append(kNew));
        }
        return Check(result.outcome == SaveResult::Outcome::kSaved, 5);
    });
    EXPECT_EQ(mended, 0);
    std::vector<SSHHostInfo> stored;
    ReadHostArchive(ReadBytes(kFile), stored);
    EXPECT_EQ(stored, c.records_return ? WithNew(ThreeRecords()) : std::vector<SSHHostInfo>{kNew});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableFile,
    testing::Values(
        UnreadableCase{"WriteOnlyFile", WriteOnlyFile, std::make_error_code(std::errc::permission_denied), MakeReadable, true},
        UnreadableCase{"LinkOfAnotherUser", LinkOfAnotherUser, FileError::kLinkOfAnotherUser, Remove, false},
        UnreadableCase{"Pipe", Pipe, FileError::kNotRegularFile, Remove, false},
        UnreadableCase{"LinkLoop", LinkLoop, std::make_error_code(std::errc::too_many_symbolic_link_levels), Remove,
                       false}),
    CaseName());

struct WayCase {
    const char* name;
    uid_t directory_link_owner;
    bool followed;
};

void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }

class LinkOnTheWay : public testing::TestWithParam<WayCase> {};

// The user's own link whose target passes through another user's link to a directory landed
// wherever that user pointed it: the rule held for the last link only.
TEST_P(LinkOnTheWay, IsFollowedOnlyUnderTheLinkRule)
{
    const WayCase& c = GetParam();
    ScratchDir dir;
    fs::create_directory("targets");
    ASSERT_EQ(chmod("targets", 0777), 0);
    WriteBytes("targets/accounts.xml", Fixture("three.xml"));
    Own("targets/accounts.xml", kNobody);
    fs::create_symlink("targets", "via");
    Own("via", c.directory_link_owner);
    fs::create_symlink("via/accounts.xml", kFile);
    Own(kFile, kNobody);

    const int outcome = RunAs(kNobody, [&] {
        SSHHostStore store;
        store.LoadHosts();
        const SaveResult result = store.ChangeHosts(HostListChange::Append(kNew));
        if (c.followed)
            return Check(store.host_list_ == WithNew(ThreeRecords()) && result.outcome == SaveResult::Outcome::kSaved, 1);
        return Check(store.LoadError() == FileError::kLinkOfAnotherUser && result.reason == FileError::kLinkOfAnotherUser,
                     2);
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(ReadBytes("targets/accounts.xml"),
              c.followed ? WriteHostArchive(WithNew(ThreeRecords())) : Fixture("three.xml"));
    EXPECT_EQ(FilesIn("targets"), std::vector<std::string>{"accounts.xml"});
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkOnTheWay,
                         testing::Values(WayCase{"OwnDirectoryLink", kNobody, true},
                                         WayCase{"AnotherUsersDirectoryLink", kOtherUser, false}),
                         CaseName());

// More links on the way than the kernel follows in one path: a loop as far as anyone can tell.
TEST(LinkOnTheWay, FortyAreFollowedAndNoMore)
{
    for (const int links : {40, 41}) {
        SCOPED_TRACE(links);
        ScratchDir dir;
        WriteBytes("link0", Fixture("three.xml"));
        for (int i = 1; i < links; ++i)
            fs::create_symlink("link" + std::to_string(i - 1), "link" + std::to_string(i));
        fs::create_symlink("link" + std::to_string(links - 1), kFile);
        SSHHostStore store;
        store.LoadHosts();
        if (links == 40) {
            EXPECT_FALSE(store.LoadError()) << store.LoadError().message();
            EXPECT_EQ(store.host_list_, ThreeRecords());
        } else {
            EXPECT_EQ(store.LoadError(), std::errc::too_many_symbolic_link_levels);
        }
    }
}

// Where only a rewrite in place is possible, a file with a second name was rewritten with it,
// and the other name changed too.
TEST(FileWithOtherNames, IsNotRewrittenInPlace)
{
    ScratchDir dir;
    const std::string old = Fixture("three.xml");
    WriteBytes(kFile, old);
    ASSERT_EQ(link(kFile, "second-name.xml"), 0);
    Own(kFile, kNobody);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0); // takes no new file from nobody
    const int outcome = RunAs(kNobody, [] {
        SSHHostStore store;
        store.LoadHosts();
        const SaveResult result = store.ChangeHosts(HostListChange::Append(kNew));
        return Check(result.reason == FileError::kHardLinked && store.host_list_ == ThreeRecords(), 1);
    });
    EXPECT_EQ(outcome, 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    EXPECT_EQ(ReadBytes(kFile), old);
    EXPECT_EQ(ReadBytes("second-name.xml"), old);

    // Where a new file can be made, it takes the one name's place and the other keeps the old.
    EXPECT_EQ(RunAs(kNobody,
                    [] {
                        SSHHostStore store;
                        store.LoadHosts();
                        return Check(store.ChangeHosts(HostListChange::Append(kNew)).outcome ==
                                         SaveResult::Outcome::kSaved,
                                     2);
                    }),
              0);
    EXPECT_EQ(ReadBytes(kFile), WriteHostArchive(WithNew(ThreeRecords())));
    EXPECT_EQ(ReadBytes("second-name.xml"), old);
}

} // namespace
