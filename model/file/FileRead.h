#pragma once

#include <optional>
#include <string>

#include "FileStamp.h"

struct FileContents {
    std::string bytes;
    FileStamp stamp; // of the file the bytes were read from
};

// Reads the whole regular file at name. Empty when there is no such file that may be opened:
// none at all, a directory, pipe or device in its place, no permission, or a symbolic link
// that belongs to another user (only this user's links, or root's in root's directory, are
// followed). Throws std::system_error when reading fails.
std::optional<FileContents> ReadFileContents(const std::string& name);

// The stamp of the file now at name, under the same rules as ReadFileContents but without
// needing read permission; empty when there is none.
std::optional<FileStamp> StatFile(const std::string& name);
