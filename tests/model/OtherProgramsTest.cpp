// The store breaks nothing of the user's other programs and follows them where they take the
// directory: a lease a file server or sync tool holds on the file, and a directory moved or
// removed while the program has it open.
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "FileError.h"
#include "HostArchive.h"
#include "Holder.h"
#include "SSHHostStore.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

const char kFile[] = "private_ssh.xml";

// Every save failed with "Resource temporarily unavailable" while another program held a read
// lease on the file: the old file was opened for writing only to ask whether it could be. The
// save replaces the file, and the lease is never broken (its holder would get SIGIO, which
// ends it).
TEST(ReadLease, OfAnotherProgramNeitherFailsASaveNorIsBroken)
{
    ScratchDir dir;
    WriteBytes(kFile, Fixture("three.xml"));
    Holder program(geteuid(), [] {
        const int fd = open(kFile, O_RDONLY | O_CLOEXEC);
        return fd >= 0 && fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    });
    SSHHostStore store;
    ASSERT_TRUE(store.LoadHosts());
    const SaveResult result = store.ChangeHosts(HostListChange::Append(kNew));
    EXPECT_EQ(result.outcome, SaveResult::Outcome::kSaved) << result.text;
    EXPECT_EQ(ReadBytes(kFile), WriteHostArchive(WithNew(ThreeRecords())));
    EXPECT_EQ(program.End(), 128 + SIGKILL) << "the lease was broken";
}

enum class Move { Renamed, RenamedAndReplaced, Removed };

// The directory the store was given is moved, or removed, while the store works in it: saves
// went into the moved directory and were reported saved, or failed for want of permission.
// Now the save fails with its own reason and writes nowhere; once the name leads to the working
// directory again, it saves.
TEST(StartDirectory, MovedOrRemovedFailsTheSaveAndNothingIsWritten)
{
    for (const Move move : {Move::Renamed, Move::RenamedAndReplaced, Move::Removed}) {
        SCOPED_TRACE(move == Move::Renamed ? "renamed" : move == Move::Removed ? "removed" : "renamed, another made");
        ScratchDir parent;
        fs::create_directory("accounts");
        WriteBytes("accounts/private_ssh.xml", Fixture("three.xml"));
        SSHHostStore store("accounts"); // named relatively, before it is entered
        const WorkingDirectory inside("accounts");
        ASSERT_TRUE(store.LoadHosts());
        const std::string named = parent.File("accounts"), moved = parent.File("moved");
        fs::rename(named, moved);
        if (move == Move::RenamedAndReplaced)
            fs::create_directory(named);
        if (move == Move::Removed)
            fs::remove_all(moved);

        const SaveResult result = store.ChangeHosts(HostListChange::Append(kNew));
        EXPECT_EQ(result.outcome, SaveResult::Outcome::kFailed);
        EXPECT_EQ(result.reason, FileError::kDirectoryMoved) << result.text;
        EXPECT_EQ(store.host_list_, ThreeRecords());
        if (move != Move::Removed) {
            EXPECT_EQ(FilesIn(moved), std::vector<std::string>{kFile});
            EXPECT_EQ(ReadBytes(moved + "/" + kFile), Fixture("three.xml"));
        }
        if (move == Move::RenamedAndReplaced) {
            EXPECT_TRUE(FilesIn(named).empty());
            fs::remove(named);
        }

        if (move != Move::Removed) {
            fs::rename(moved, named);
            EXPECT_EQ(store.ChangeHosts(HostListChange::Append(kNew)).outcome, SaveResult::Outcome::kSaved);
            EXPECT_EQ(ReadBytes(named + "/" + kFile), WriteHostArchive(WithNew(ThreeRecords())));
        }
    }
}

} // namespace
