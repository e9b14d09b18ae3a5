// What another local user can plant where the file should be: symbolic links, files of their
// own, and a pipe swapped in at the wrong moment. Each case runs as the user it is about.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AsUser.h"
#include "CaseName.h"
#include "FileError.h"
#include "FileRead.h"
#include "HostArchive.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

const char kFile[] = "shared/private_ssh.xml";
const char kTarget[] = "targets/accounts.xml";

std::string NewBytes()
{
    return WriteHostArchive({{"10.9.9.9", 22, "new", "entry"}});
}

enum Outcome { kReplaced = 0, kRefusedLink = 1, kRefusedFile = 2, kRefusedOther = 3, kRead = 4, kNotRead = 5 };

int Save()
{
    const ReplaceResult result = ReplaceFileContents(kFile, NewBytes());
    if (result.replaced)
        return kReplaced;
    if (result.error == FileError::kLinkOfAnotherUser)
        return kRefusedLink;
    if (result.error == FileError::kFileOfAnotherUser)
        return kRefusedFile;
    std::fprintf(stderr, "refused: %s\n", result.error.message().c_str());
    return kRefusedOther;
}

int Load()
{
    return Readable(kFile) ? kRead : kNotRead;
}

struct LinkCase {
    const char* name;
    uid_t directory_owner;
    unsigned directory_mode;
    uid_t link_owner;
    uid_t target_owner;
    uid_t runner;
    bool followed;
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class LinkInPlaceOfTheFile : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkInPlaceOfTheFile, IsFollowedOnlyWhenItsOwnerIsTrusted)
{
    const LinkCase& c = GetParam();
    ScratchDir dir;
    fs::create_directory("targets");
    ASSERT_EQ(chmod("targets", 0777), 0);
    const std::string old = Fixture("three.xml");
    WriteBytes(kTarget, old);
    ASSERT_EQ(chmod(kTarget, 0600), 0);
    Own(kTarget, c.target_owner);
    fs::create_directory("shared");
    fs::create_symlink("../" + std::string(kTarget), kFile);
    Own(kFile, c.link_owner);
    Own("shared", c.directory_owner);
    ASSERT_EQ(chmod("shared", c.directory_mode), 0);

    EXPECT_EQ(RunAs(c.runner, Load), c.followed ? kRead : kNotRead);
    EXPECT_EQ(RunAs(c.runner, Save), c.followed ? kReplaced : kRefusedLink);

    EXPECT_TRUE(fs::is_symlink(kFile));
    EXPECT_EQ(ReadBytes(kTarget), c.followed ? NewBytes() : old);
    EXPECT_EQ(FilesIn("shared"), std::vector<std::string>{"private_ssh.xml"});
    EXPECT_EQ(FilesIn("targets"), std::vector<std::string>{"accounts.xml"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkInPlaceOfTheFile,
    testing::Values(
        // The user's link in the user's directory, or root's in root's: followed.
        LinkCase{"UsersOwnLink", kNobody, 0755, kNobody, kNobody, kNobody, true},
        LinkCase{"RootsLinkInRootsDirectory", 0, 0777, 0, kNobody, kNobody, true},
        // Root saving in a user's directory must not write the passwords into a root-only file.
        LinkCase{"RootInAUsersDirectory", kNobody, 0755, kNobody, 0, 0, false},
        // A shared sticky directory: another user's link to this user's own file.
        LinkCase{"AnotherUsersLinkInAStickyDirectory", 0, 01777, kOtherUser, kNobody, kNobody, false},
        // Even in that user's own directory, which the kernel's rule for sticky ones would allow.
        LinkCase{"AnotherUsersLinkInThatUsersDirectory", kOtherUser, 0777, kOtherUser, kNobody, kNobody, false}),
    CaseName());

// A link that leads nowhere the file could be: the save says why, and nothing is written.
// A link to itself used to throw from the save.
TEST(OwnLinkThatLeadsNowhere, IsAFileThatCannotBeWrittenOrRead)
{
    struct Case {
        const char* target;
        std::errc why;
    };
    for (const Case& c : {Case{"private_ssh.xml", std::errc::too_many_symbolic_link_levels},
                          Case{"../missing/accounts.xml", std::errc::no_such_file_or_directory}}) {
        SCOPED_TRACE(c.target);
        ScratchDir dir;
        fs::create_directory("shared");
        fs::create_symlink(c.target, kFile);
        const ReplaceResult result = ReplaceFileContents(kFile, NewBytes());
        EXPECT_FALSE(result.replaced);
        EXPECT_EQ(result.error, c.why) << result.error.message();
        EXPECT_FALSE(Readable(kFile));
        EXPECT_EQ(FilesIn("shared"), std::vector<std::string>{"private_ssh.xml"});
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"shared"});
    }
}

// Another user's file, writable by all, would hold this user's passwords where its owner reads
// them: refused, in a sticky directory (where it cannot be renamed over) and elsewhere.
TEST(FileOfAnotherUser, IsNeitherReplacedNorRewrittenInPlace)
{
    for (const unsigned mode : {01777u, 0777u}) {
        SCOPED_TRACE(mode);
        ScratchDir dir;
        fs::create_directory("shared");
        ASSERT_EQ(chmod("shared", mode), 0);
        const std::string old = Fixture("three.xml");
        WriteBytes(kFile, old);
        ASSERT_EQ(chmod(kFile, 0666), 0);
        Own(kFile, kOtherUser);

        EXPECT_EQ(RunAs(kNobody, Save), kRefusedFile);

        EXPECT_EQ(ReadBytes(kFile), old);
        struct stat st;
        ASSERT_EQ(stat(kFile, &st), 0);
        EXPECT_EQ(st.st_uid, kOtherUser);
        EXPECT_EQ(FilesIn("shared"), std::vector<std::string>{"private_ssh.xml"});
    }
}

// A pipe swapped in between the look at the file and its opening blocked the save for good.
// A second process swaps a regular file and a pipe back and forth while the saves and loads
// run (on a tmpfs, so that many of them meet the swap); every one of them must come back.
TEST(PipeSwappedIn, NeitherLoadNorSaveBlocks)
{
    TmpfsMount disk("16m");
    const std::string file = disk.path() + "/private_ssh.xml", pipe = disk.path() + "/pipe";
    WriteBytes(file, Fixture("three.xml"));
    ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);

    std::fflush(nullptr);
    const pid_t swapper = fork();
    ASSERT_GE(swapper, 0);
    if (swapper == 0) {
        alarm(60);
        // Ahead of the savers on a busy machine, so that the swaps really fall between their steps.
        if (setpriority(PRIO_PROCESS, 0, -5) != 0)
            _exit(2);
        for (long i = 0; i < 100000000; ++i)
            if (renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, pipe.c_str(), RENAME_EXCHANGE) != 0)
                _exit(1);
        _exit(0);
    }

    const int worker = RunAs(
        0,
        [&] {
            int saved = 0, refused = 0;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            for (int i = 0; i < 200000 && std::chrono::steady_clock::now() < deadline; ++i) {
                Readable(file);
                if (ReplaceFileContents(file, NewBytes()).replaced)
                    ++saved;
                else
                    ++refused;
            }
            std::printf("%d saved, %d refused\n", saved, refused);
            return 0;
        },
        30);

    kill(swapper, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(swapper, &status, 0), swapper);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the swapper stopped early";
    EXPECT_EQ(worker, 0) << "128 + 14 is a save or load that blocked until the alarm";
}

} // namespace
