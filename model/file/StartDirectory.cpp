/*
 * Makes the start directory's name absolute, and later checks, by comparing stat results with
 * SameFile, that the name still leads to the working directory.
 */
#include "StartDirectory.h"

#include <cerrno>
#include <filesystem>

#include <sys/stat.h>

#include "FileError.h"
#include "SameFile.h"
#include "ThrowErrno.h"

std::string AbsoluteDirectory(const std::string& named)
{
    return (std::filesystem::current_path() / named).string();
}

std::error_code StillTheWorkingDirectory(const std::string& named)
{
    struct stat here;
    if (::stat(".", &here) != 0)
        return ErrnoCode();
    struct stat there;
    if (::stat(named.c_str(), &there) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileError::kDirectoryMoved : ErrnoCode();
    if (!SameFile(there, here))
        return FileError::kDirectoryMoved;
    return {};
}
