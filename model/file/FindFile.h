#pragma once

#include <string>
#include <system_error>

#include <sys/stat.h>

#include "UniqueFd.h"

// The file at a path, found one name at a time, so that every symbolic link on the way is
// followed under the link rule (LinkRule.h), those inside the targets of other links too,
// at most 40 in all as the kernel allows.
struct FoundFile {
    UniqueFd directory;               // O_PATH: the directory that really holds the file
    struct stat directory_status {};  // of directory
    std::string name;                 // the file's name in it
    UniqueFd file;                    // O_PATH, or opened as asked; invalid when there is none
    struct stat status {};            // of file, when valid
};

// Finds path without opening anything that could block or following a link the rule forbids.
// A missing last name is no error (out.file stays invalid); a missing directory on the way is
// (ENOENT). Returns why the path cannot be followed: errno (generic category) or
// FileError::kLinkOfAnotherUser. Throws std::system_error only when fstat or readlink fail on
// what is already open.
std::error_code FindFile(const std::string& path, FoundFile& out);

// Finds path as FindFile does and opens the file found for access (O_RDONLY or O_WRONLY), never
// following its last name and never blocking: anything but a regular file is refused with
// FileError::kNotRegularFile before it is opened. A file swapped meanwhile is found again.
std::error_code OpenFile(const std::string& path, int access, FoundFile& out);

// Opens the directory that holds a found file for reading (to sync it); an invalid descriptor
// when this user may not read it (mode 0300, say). Throws std::system_error.
UniqueFd OpenDirectoryForReading(const FoundFile& found);

// Whether two found files are the same directory and name.
bool SamePlace(const FoundFile& a, const FoundFile& b);
