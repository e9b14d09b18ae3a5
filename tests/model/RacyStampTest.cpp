// A stamp taken within the file system's time step of a change cannot show a rewrite of the
// same size made within that step: a file rewritten so went unseen, and the next save wrote
// over it. Where the stamp cannot tell, the bytes must.
#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "FileRead.h"
#include "FileUpdate.h"
#include "FileVersion.h"
#include "HostArchive.h"
#include "SSHHostStore.h"
#include "TestFiles.h"
#include "WholeSecondMount.h"
#include "WorkingDirectory.h"

namespace {

const char kFile[] = "private_ssh.xml";
constexpr std::int64_t kSecond = 1000000000;

TEST(StampWithinItsStep, IsCheckedByTheBytes)
{
    ScratchDir dir;
    WriteBytes(kFile, "first bytes");
    FileUpdate update(kFile);
    ASSERT_FALSE(update.Begin());
    ASSERT_FALSE(update.Look());
    const FileVersion seen = *update.Found(); // just written: its stamp may hide a change
    ASSERT_TRUE(StampMayHideChange(seen));
    ASSERT_EQ(seen.digest, ContentDigest("first bytes"));
    EXPECT_TRUE(update.Holds(seen));

    // A store that read other bytes of the same size under the same stamp: the file changed.
    FileVersion other = seen;
    other.digest = ContentDigest("other bytes");
    EXPECT_FALSE(update.Holds(other));

    // Taken well after its step, a stamp is trusted alone.
    other.stamped_at_ns += 10 * kSecond;
    EXPECT_FALSE(StampMayHideChange(other));
    EXPECT_TRUE(update.Holds(other));
}

// Times without nanoseconds come from a file system that may count whole seconds, or two.
TEST(StampWithinItsStep, IsLongerForWholeSeconds)
{
    FileVersion version;
    version.stamp.mtime_ns = version.stamp.ctime_ns = 1000 * kSecond;
    version.stamped_at_ns = 1002 * kSecond;
    EXPECT_TRUE(StampMayHideChange(version));
    version.stamp.ctime_ns += 1; // a clock that counts finer
    EXPECT_FALSE(StampMayHideChange(version));
    version.stamp.ctime_ns -= 1;
    version.stamped_at_ns = 1004 * kSecond;
    EXPECT_FALSE(StampMayHideChange(version));
    // A stamp ahead of the clock (another machine's) is no older than its step.
    version.stamp.mtime_ns = 2000 * kSecond;
    EXPECT_TRUE(StampMayHideChange(version));
}

// Another program writes new bytes over the file's old ones, as a program that rewrites in
// place does.
void RewriteInPlace(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(::close(fd), 0);
}

// On a file system of whole seconds, another program's rewrite of the same size within the
// second of the store's last look leaves the stamp as it was. The store must read what the
// file holds now instead of saving over it, whether it knows the file from its own save or
// from a load.
TEST(StampWithinItsStep, SameSizeRewriteInTheSameSecondIsReadNotSavedOver)
{
    const std::vector<SSHHostInfo> ours = {{"10.0.0.1", 22, "aaaa", "pw&1"}};
    const std::vector<SSHHostInfo> theirs = {{"10.0.0.1", 22, "bbbb", "pw&2"}};
    const std::string their_bytes = WriteHostArchive(theirs);
    ASSERT_EQ(their_bytes.size(), WriteHostArchive(ours).size());
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "known from a load" : "known from its own save");
        WholeSecondMount seconds;
        WorkingDirectory here(seconds.path());
        // A new second may begin between the save and the rewrite: then the stamp tells, and
        // the rewrite is tried again.
        bool same_stamp = false;
        for (int attempt = 0; attempt < 10 && !same_stamp; ++attempt) {
            SSHHostStore store;
            if (loaded) {
                WriteBytes(kFile, WriteHostArchive(ours));
                ASSERT_TRUE(store.LoadHosts());
            } else {
                ASSERT_EQ(store.ReplaceHosts(ours).outcome, SaveResult::Outcome::kSaved);
            }
            const std::optional<FileStamp> known = StatFile(kFile);
            RewriteInPlace(kFile, their_bytes);
            same_stamp = StatFile(kFile) == known;
            if (!same_stamp)
                continue;
            EXPECT_EQ(store.ReplaceHosts({{"10.0.0.9", 22, "new", "entry"}}).outcome, SaveResult::Outcome::kReloaded);
            EXPECT_EQ(store.host_list_, theirs);
            EXPECT_EQ(ReadBytes(kFile), their_bytes);
        }
        EXPECT_TRUE(same_stamp) << "no rewrite fell within the second of the last look in 10 tries";
    }
}

} // namespace
