#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "FileRead.h"
#include "FileVersion.h"
#include "FindFile.h"
#include "SaveLock.h"
#include "StagedFile.h"

// Puts new bytes in place of the file at a path, in steps between which the caller checks that
// the file is still the one it knows:
//   Begin   finds the file (every link on the way under the link rule) and takes the save lock
//           on the directory that holds it (SaveLock.h), held until the update ends;
//   Look    sees what is there now: no file, a file that may not be read (and why), or a file,
//           which Holds compares with a version known before and Read reads;
//   Stage   writes the bytes to a new file beside it (StagedFile.h) with the old file's owner,
//           permissions and extended attributes, and syncs them; where the directory takes no
//           new file (or the group cannot be kept), it only decides to rewrite the old one in place;
//   Look and Holds once more: whether the file is still what it was before Stage;
//   Commit  renames the new file over the old one, or rewrites the old one in place.
// Readers see the old content or the new, never a mix, but for a rewrite in place
// (InPlaceRewrite.h). A new file is its owner's alone to read and write, whatever the umask.
// A save killed on the way leaves the old file whole and, but for the instant between the new
// file's link and its rename, no other file.
class FileUpdate {
public:
    explicit FileUpdate(std::string path);
    FileUpdate(const FileUpdate&) = delete;
    FileUpdate& operator=(const FileUpdate&) = delete;
    ~FileUpdate();

    // Returns why the path cannot be followed (FindFile.h) or the lock not had (SaveLock.h).
    std::error_code Begin();

    // Looks at the file at the path now; returns why, when one is there that may not be read.
    std::error_code Look();
    // Whether the last look found expected: no file (nullopt), or that version, told by its
    // stamp, or by its bytes where the stamp cannot tell (StampMayHideChange).
    bool Holds(const std::optional<FileVersion>& expected);
    // Whether the last look found a file with the stamp of expected; its bytes are not read.
    bool HasStampOf(const FileVersion& expected) const;
    // The version the last look found (nullopt: no file), with its bytes' digest where its stamp
    // could not tell a later change.
    std::optional<FileVersion> Found();
    // The file the last look found, read whole (FileRead.h); nullopt when there was none.
    std::optional<FileContents> Read(const StartCheck& check_start);

    // Returns why the bytes may not take the file's place: another user's file
    // (FileError::kFileOfAnotherUser: one whose owner does not own its directory, even for root,
    // since it would then hold root's passwords where that user reads them), a file of this
    // user's it made read-only, a directory that takes no new file where there is no file to
    // rewrite, or a file with other names to rewrite in place (FileError::kHardLinked). Throws
    // std::system_error when writing fails; nothing is left behind then.
    std::error_code Stage(std::string_view bytes);
    // Puts the staged bytes in place; returns the version in place now, with their digest.
    // Throws std::system_error.
    FileVersion Commit(std::string_view bytes);

private:
    std::error_code RewriteInPlaceInstead(std::error_code no_new_file);

    std::string path_;
    FoundFile place_;                 // where Begin found the file, and locked
    std::unique_ptr<SaveLock> lock_;
    FoundFile now_;                   // what the last look found, open for reading
    std::optional<FileVersion> now_version_;
    std::unique_ptr<StagedFile> staged_;
    std::uint64_t staged_digest_ = 0; // of the bytes written to it
    UniqueFd writable_;               // the old file, open for writing
    bool in_place_ = false;
};
