// A stamp taken within the file system's time step of a change cannot show a rewrite of the
// same size made within that step: a file rewritten so went unseen, and the next save wrote
// over it. Where the stamp cannot tell, the bytes must.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "FileUpdate.h"
#include "FileVersion.h"
#include "TestFiles.h"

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

} // namespace
