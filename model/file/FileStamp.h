#pragma once

#include <cstdint>

// What tells one version of a file from another: a replacement brings a new inode, and a
// write changes the size or the modification and status-change times, to the nanosecond. An
// ordinary user can set a file's modification time back, but not its status-change time, so a
// rewrite that hides behind the old modification time still shows.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtime_ns = 0;
    std::int64_t ctime_ns = 0;

    friend bool operator==(const FileStamp& a, const FileStamp& b)
    {
        return a.device == b.device && a.inode == b.inode && a.size == b.size && a.mtime_ns == b.mtime_ns &&
               a.ctime_ns == b.ctime_ns;
    }
    friend bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }
};

// The stamp of the file open on fd; throws std::system_error when fstat fails.
FileStamp StampOfDescriptor(int fd);
