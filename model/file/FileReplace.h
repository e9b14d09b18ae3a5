#pragma once

#include <string>
#include <system_error>

#include "FileError.h"
#include "FileStamp.h"

// Puts bytes in place of the file at path so that readers see the old content or the new,
// never a mix: the bytes go to a new, unnamed file in the same directory, are flushed to disk,
// and the file is then named and renamed over the old one; a save killed on the way leaves no
// other file. A symbolic link at path stays a link and the file it points to is replaced, but
// only a link of this user's (or root's, in root's directory) is followed. Anything but a
// regular file is refused, and so is another user's file unless root saves it. A new file is
// readable and writable by its owner only, whatever the umask; an existing one keeps its
// permissions and owner. Where the directory takes no new file (or the group cannot be kept)
// but the user's own file may be written, it is rewritten in place: room for the new size is
// reserved first, so a full disk leaves it whole, but a crash (or an I/O error) part-way can
// leave old and new bytes mixed; it is never shorter than the shorter of the two contents.
//
// Throws std::system_error when writing fails; the old file is then left whole (but for the
// mix above) and no other file is left behind. Once the new file is in place the save is a
// success, even where the directory cannot be synced.
struct ReplaceResult {
    bool replaced = false; // false: the file could not be opened for writing; nothing was written
    std::error_code error; // why not, when not replaced (a FileError for the refusals above)
    FileStamp stamp;       // of the file now in place, when replaced
};
ReplaceResult ReplaceFileContents(const std::string& path, const std::string& bytes);
