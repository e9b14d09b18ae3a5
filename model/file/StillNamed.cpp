/*
 * Compares the open file with what the name now points at, using their stat results.
 */
#include "StillNamed.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

#include "SameFile.h"
#include "ThrowErrno.h"

bool StillNamed(int fd, int directory, const std::string& name)
{
    struct stat opened;
    if (::fstat(fd, &opened) != 0)
        ThrowErrno("fstat " + name);
    struct stat named;
    // Links are not followed here, so a link put under the name counts as another file.
    if (::fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return false;
        ThrowErrno("fstatat " + name);
    }
    return SameFile(named, opened);
}
