#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "FileStamp.h"

// One version of a file as a reader or writer knew it: its stamp, when the stamp was taken, and
// a digest of its bytes where they were at hand.
struct FileVersion {
    FileStamp stamp;
    std::int64_t stamped_at_ns = 0;     // the real-time clock when the stamp was taken
    std::optional<std::uint64_t> digest; // of the bytes read or written
};

// The stamp of the file open on fd, and now. Throws std::system_error.
FileVersion VersionOfDescriptor(int fd);

// Whether a change made after the stamp was taken could have left the stamp as it was: a file
// system keeps times in steps (clock ticks of a few milliseconds, whole seconds on some), and a
// rewrite of the same size within the step of the stamp shows the same times. The bytes must
// then be compared instead, as version-control tools do for their "racily clean" entries.
bool StampMayHideChange(const FileVersion& version);

// A fast digest of bytes, to tell whether a file still holds what was read or written.
std::uint64_t ContentDigest(std::string_view bytes);
