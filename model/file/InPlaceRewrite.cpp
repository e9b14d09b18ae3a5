#include "InPlaceRewrite.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ThrowErrno.h"
#include "WriteAt.h"

namespace {

// Cuts the file back to its old length after a failed growth, then throws failure.
[[noreturn]] void GiveBackTail(int fd, off_t old_size, const std::system_error& failure)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || (st.st_size != old_size && ::ftruncate(fd, old_size) != 0))
        throw std::system_error(failure.code(), std::string(failure.what()) + "; the file could not be cut back");
    throw failure;
}

// Grows the file to new_size: the room is reserved at once where the file system can, else
// the new tail is written before anything old is touched. Either way a full disk stops here.
void Grow(int fd, off_t old_size, std::string_view bytes, const std::string& what)
{
    const off_t new_size = static_cast<off_t>(bytes.size());
    if (::fallocate(fd, 0, 0, new_size) != 0 && errno != EOPNOTSUPP)
        GiveBackTail(fd, old_size, std::system_error(errno, std::generic_category(), "reserve space for " + what));
    try {
        WriteAt(fd, bytes.data() + old_size, bytes.size() - static_cast<std::size_t>(old_size), old_size, what);
    } catch (const std::system_error& e) {
        GiveBackTail(fd, old_size, e);
    }
}

} // namespace

void RewriteInPlace(int fd, off_t old_size, std::string_view bytes, const std::string& what)
{
    const off_t new_size = static_cast<off_t>(bytes.size());
    if (new_size > old_size)
        Grow(fd, old_size, bytes, what);
    WriteAt(fd, bytes.data(), static_cast<std::size_t>(std::min(old_size, new_size)), 0, what);
    if (new_size < old_size && ::ftruncate(fd, new_size) != 0)
        ThrowErrno("truncate " + what);
    if (::fsync(fd) != 0)
        ThrowErrno("fsync " + what);
}
