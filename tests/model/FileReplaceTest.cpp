// Saving without losing data: permissions, links, unwritable places and write failures,
// each tried for real.
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <boost/archive/archive_exception.hpp>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CaseName.h"
#include "HostArchive.h"
#include "SaveResult.h"
#include "SSHHostStore.h"
#include "AsUser.h"
#include "TestFiles.h"
#include "WorkingDirectory.h"

namespace fs = std::filesystem;

namespace {

// A relative name: the file is made in the working directory, which each test compares with the
// scratch directory's entries, so that is where the saves land.
const char kFile[] = "private_ssh.xml";

// Codes the child's function returns for the tests to compare. kLimitNotSet marks a child that
// could not set its file size limit, so a failed setup is not taken for a save result.
enum Outcome { kSaved = 0, kNotWritable = 1, kOutputStreamError = 2, kOtherError = 3, kLimitNotSet = 4 };

// Saves two records in a child process, after prepare() has set its limits.
int SaveInChild(bool unprivileged, void (*prepare)() = [] {})
{
    return RunInChild(
        [prepare] {
            prepare();
            SSHHostStore store;
            // The same two records as NewArchive, so a save that succeeds can be checked byte for
            // byte against that archive.
            store.host_list_ = {{"10.9.9.9", 22, "new", "entry"}, {"10.9.9.8", 23, "second", "one"}};
            try {
                return store.SaveHosts() ? kSaved : kNotWritable;
            } catch (const boost::archive::archive_exception& e) {
                // rfind with position 0 is a prefix test. Any what() that begins with "output
                // stream error" counts as kOutputStreamError, even with more text after it; every
                // other archive exception is kOtherError.
                return std::string(e.what()).rfind("output stream error", 0) == 0 ? kOutputStreamError : kOtherError;
            }
        },
        unprivileged);
}

std::string NewArchive()
{
    return WriteHostArchive({{"10.9.9.9", 22, "new", "entry"}, {"10.9.9.8", 23, "second", "one"}});
}

unsigned Mode(const std::string& path)
{
    // Keeps the permission bits with setuid, setgid and sticky. A missing file gives
    // perms::unknown, which masks to 07777 and so matches no expected mode.
    return static_cast<unsigned>(fs::status(path).permissions()) & 07777;
}

struct Unwritable {
    const char* name;
    unsigned file_mode;
    unsigned dir_mode;
    // Chowned to uid and gid 65534 when set.
    bool saver_owns_file; // else root does
    Outcome outcome;
    // When set, the file must end up holding NewArchive's bytes.
    bool new_content; // else the old bytes stay
};

void PrintTo(const Unwritable& c, std::ostream* os)
{
    *os << c.name;
}

class SaveWhereWritingIsRestricted : public testing::TestWithParam<Unwritable> {};

TEST_P(SaveWhereWritingIsRestricted, KeepsTheFileWholeAndLeavesNothingBehind)
{
    const Unwritable& c = GetParam();
    ScratchDir dir;
    const std::string old = Fixture("three.xml");
    WriteBytes(kFile, old);
    ASSERT_EQ(chmod(kFile, c.file_mode), 0);
    if (c.saver_owns_file) {
        ASSERT_EQ(chown(kFile, 65534, 65534), 0);
    }
    // The directory's mode is set last, because a 0555 directory would have refused the file
    // written above.
    ASSERT_EQ(chmod(dir.path().c_str(), c.dir_mode), 0);

    EXPECT_EQ(SaveInChild(/*unprivileged=*/true), c.outcome);

    // Write access comes back before the checks, whatever the save did.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    EXPECT_EQ(ReadBytes(kFile), c.new_content ? NewArchive() : old);
    EXPECT_EQ(Mode(kFile), c.file_mode);
    // Exactly one entry: a refused or failed save leaves no temporary file behind.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{kFile});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveWhereWritingIsRestricted,
    testing::Values(Unwritable{"ReadOnlyFile", 0444, 0777, false, kNotWritable, false},
                    Unwritable{"ReadOnlyFileAndDirectory", 0644, 0555, false, kNotWritable, false},
                    Unwritable{"OwnReadOnlyFile", 0400, 0777, true, kNotWritable, false},
                    // No new file can be made, but the saver's own file may be written: in place.
                    Unwritable{"OwnWritableFileInReadOnlyDirectory", 0640, 0555, true, kSaved, true},
                    // Another user's file would hold the passwords where that user reads them:
                    // not rewritten in place, and a new file could not keep its owner.
                    Unwritable{"WritableFileOfAnotherUserInReadOnlyDirectory", 0666, 0555, false, kNotWritable, false},
                    Unwritable{"FileOfAnotherUserWritableByAll", 0666, 0777, false, kNotWritable, false}),
    CaseName());

TEST(SaveHosts, NewDirectoryWithoutWriteAccessGivesFalse)
{
    ScratchDir dir;
    // No file exists yet and none can be made, so the save must report false and leave the
    // directory empty.
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    EXPECT_EQ(SaveInChild(/*unprivileged=*/true), kNotWritable);
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(SaveHosts, WriteFailureGivesTheReasonAndKeepsTheOldFile)
{
    ScratchDir dir;
    const std::string old = Fixture("three.xml");
    WriteBytes(kFile, old);
    // A file size limit far below the archive's size: write() fails with EFBIG part-way.
    const int outcome = RunInChild(
        [] {
            const rlimit limit{100, 100};
            // SIGXFSZ is ignored so that a write past the 100-byte limit fails with EFBIG instead
            // of killing the child.
            if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return int{kLimitNotSet};
            SSHHostStore store;
            const SaveResult result = store.ChangeHosts(HostListChange::Append({"10.9.9.9", 22, "new", "entry"}));
            // Besides the reason, the appended record must not stay in host_list_ when its save
            // failed.
            return result.outcome == SaveResult::Outcome::kFailed && result.reason == std::errc::file_too_large &&
                           store.host_list_.empty()
                       ? int{kNotWritable}
                       : int{kOtherError};
        },
        false);
    EXPECT_EQ(outcome, kNotWritable);
    EXPECT_EQ(ReadBytes(kFile), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{kFile});
}

TEST(SaveHosts, NewFileIsForItsOwnerOnlyAndAnExistingOneKeepsItsMode)
{
    ScratchDir dir;
    // With umask 022 a plain create would give 0644. The first save must still make 0600, and the
    // second save, over a file set to 0640, must keep 0640.
    umask(022);
    SSHHostStore store;
    EXPECT_TRUE(store.SaveHosts());
    EXPECT_EQ(Mode(kFile), 0600u);
    ASSERT_EQ(chmod(kFile, 0640), 0);
    store.host_list_ = ThreeRecords();
    EXPECT_TRUE(store.SaveHosts());
    EXPECT_EQ(Mode(kFile), 0640u);
}

// Root saving a user's file in that user's own directory, as an administrator would.
TEST(SaveHosts, KeepsTheOwnerOfAnExistingFileInItsOwnersDirectory)
{
    ScratchDir dir;
    fs::create_directory("home");
    WriteBytes("home/private_ssh.xml", Fixture("three.xml"));
    Own("home/private_ssh.xml", kNobody);
    Own("home", kNobody);
    // Moves into home, so the store's relative file is home/private_ssh.xml, and stat(kFile) below
    // looks at that file.
    const WorkingDirectory home("home");
    SSHHostStore store;
    EXPECT_TRUE(store.SaveHosts());
    struct stat st;
    ASSERT_EQ(stat(kFile, &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    // The store was never loaded, so what is saved is an empty list.
    EXPECT_EQ(ReadBytes(kFile), WriteHostArchive({}));
}

TEST(SaveHosts, SymbolicLinkStaysALinkAndItsTargetGetsTheContent)
{
    ScratchDir dir;
    fs::create_directory("real");
    WriteBytes("real/accounts.xml", Fixture("three.xml"));
    // The link's relative target resolves against the directory that holds the link.
    fs::create_symlink("real/accounts.xml", kFile);
    SSHHostStore store;
    store.host_list_ = {{"10.9.9.9", 22, "new", "entry"}, {"10.9.9.8", 23, "second", "one"}};
    EXPECT_TRUE(store.SaveHosts());
    EXPECT_TRUE(fs::is_symlink(kFile));
    EXPECT_EQ(ReadBytes("real/accounts.xml"), NewArchive());
    EXPECT_EQ(FilesIn("real"), std::vector<std::string>{"accounts.xml"});

    fs::remove("real/accounts.xml"); // a dangling link: the file is made where it points
    SSHHostStore fresh;
    // The same list as before, so the dangling-link save must produce the same NewArchive bytes.
    fresh.host_list_ = store.host_list_;
    EXPECT_TRUE(fresh.SaveHosts());
    EXPECT_TRUE(fs::is_symlink(kFile));
    EXPECT_EQ(ReadBytes("real/accounts.xml"), NewArchive());
}

} // namespace
