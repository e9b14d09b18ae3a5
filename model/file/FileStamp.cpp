/*
 * Fills a FileStamp from fstat of an open descriptor, with each time folded into nanoseconds.
 */
#include "FileStamp.h"

#include <cerrno>
#include <system_error>

#include <sys/stat.h>

FileStamp StampOfDescriptor(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        throw std::system_error(errno, std::generic_category(), "fstat");
    FileStamp stamp;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    // For example, tv_sec 2 and tv_nsec 5 give 2000000005.
    stamp.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.ctime_ns = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}
