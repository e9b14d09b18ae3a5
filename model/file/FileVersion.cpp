#include "FileVersion.h"

#include <algorithm>
#include <ctime>

#include <xxhash.h>

#include "ThrowErrno.h"

namespace {

constexpr std::int64_t kMillisecond = 1000000;
constexpr std::int64_t kSecond = 1000 * kMillisecond;
// Generous steps: a file system whose times carry no nanoseconds at all may count in whole
// seconds or even two (FAT); one that does still moves in clock ticks of a few milliseconds.
constexpr std::int64_t kCoarseStep = 3 * kSecond;
constexpr std::int64_t kFineStep = 50 * kMillisecond;

std::int64_t Now()
{
    timespec now;
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        ThrowErrno("clock_gettime");
    return static_cast<std::int64_t>(now.tv_sec) * kSecond + now.tv_nsec;
}

} // namespace

FileVersion VersionOfDescriptor(int fd)
{
    FileVersion version;
    // The time first: a stamp taken after it can only be newer, which errs on the safe side.
    version.stamped_at_ns = Now();
    version.stamp = StampOfDescriptor(fd);
    return version;
}

bool StampMayHideChange(const FileVersion& version)
{
    const FileStamp& stamp = version.stamp;
    const bool whole_seconds = stamp.mtime_ns % kSecond == 0 && stamp.ctime_ns % kSecond == 0;
    const std::int64_t step = whole_seconds ? kCoarseStep : kFineStep;
    // Times ahead of the clock (another machine's, say) are no better: they count as recent.
    return version.stamped_at_ns < std::max(stamp.mtime_ns, stamp.ctime_ns) + step;
}

std::uint64_t ContentDigest(std::string_view bytes)
{
    return XXH3_64bits(bytes.data(), bytes.size());
}
