#pragma once

#include <string>
#include <system_error>

#include "FileStamp.h"

// Puts bytes in place of the file at path so that readers see the old content or the new,
// never a mix: the bytes go to a new file in the same directory, are flushed to disk, and
// the new file is renamed over the old one. A symbolic link at path stays a link; the file
// it points to is replaced. A new file is readable and writable by its owner only; an
// existing one keeps its permissions and owner. Where the directory takes no new file (or
// the owner cannot be kept) but the file itself is writable, it is rewritten in place.
//
// Throws std::system_error when writing fails; the old file is then left whole (except when
// it had to be rewritten in place) and no other file is left behind.
struct ReplaceResult {
    bool replaced = false; // false: the file could not be opened for writing; nothing was written
    std::error_code error; // why not, when not replaced
    FileStamp stamp;       // of the file now in place, when replaced
};
ReplaceResult ReplaceFileContents(const std::string& path, const std::string& bytes);
