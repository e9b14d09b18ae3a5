#pragma once

#include <string>
#include <system_error>

#include <sys/stat.h>

#include "UniqueFd.h"

// A file opened the careful way: its last name component is never followed blindly, nothing
// that could block is opened, and the check and the use concern the same file.
struct OpenedFile {
    UniqueFd directory;              // the directory that holds the file, links followed
    bool directory_readable = false; // false: held only as a place (it may be neither listed nor synced)
    std::string name;                // the file's name in that directory
    UniqueFd file;                   // invalid when no file has that name
    struct stat status {};           // of file, when valid
};

// Opens path with access (O_RDONLY, O_WRONLY, or O_PATH to learn only where and what it is).
// A symbolic link is followed only when it belongs to the user running the program, or to root
// in a directory of root's: anybody else's link could lead this user's (or root's) rights to a
// file its owner may not write. Anything but a regular file is refused before it is opened for
// reading or writing, so that a pipe or device swapped in cannot block the program. Returns why
// not when the file may not be used; a missing file is no error (out.file stays invalid). Throws
// std::system_error only when fstat or readlink fail on what is already open.
std::error_code OpenFile(const std::string& path, int access, OpenedFile& out);
