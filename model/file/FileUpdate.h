#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "FileRead.h"
#include "FindFile.h"
#include "SaveLock.h"
#include "StagedFile.h"

// Puts new bytes in place of the file at a path, in steps between which the caller checks that
// the file is still the one it knows:
//   Begin   finds the file (every link on the way under the link rule) and takes this user's
//           save lock for the directory that holds it (SaveLock.h), held until the update ends;
//   Look    opens what is there now for reading: no file, a file that may not be read (and
//           why), or a file, whose bytes the caller compares (Digest) or reads (Read);
//   Stage   writes the bytes to a new file beside the one the last look found (StagedFile.h)
//           with that file's owner, permissions and extended attributes, and syncs them; where
//           the directory takes no new file (or the group cannot be kept), it only decides to
//           rewrite that file in place;
//   Look    once more, just before
//   Commit  renames the new file over the old one, or rewrites the old one in place.
// The old file is opened for writing only to rewrite it in place: an open for writing breaks
// the leases that file servers and sync tools hold on it. Readers see the old content or the
// new, never a mix, but for a rewrite in place (InPlaceRewrite.h). A new file is its owner's
// alone to read and write, whatever the umask. A save killed on the way leaves the old file
// whole and, but for the instant between the new file's link and its rename, no other file.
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
    // Whether the last look found a file.
    bool Exists() const { return now_.file.valid(); }
    // The ContentDigest (FileRead.h) of the file the last look found, read for it once.
    std::uint64_t Digest();
    // The file the last look found, read whole.
    FileContents Read(const StartCheck& check_start);

    // Returns why the bytes may not take the place of the file the last look found: another
    // user's file (FileError::kFileOfAnotherUser: one whose owner does not own its directory,
    // even for root, since it would then hold root's passwords where that user reads them), a
    // file of this user's it made read-only, a directory that takes no new file where there is
    // no file to rewrite, or a file with other names to rewrite in place
    // (FileError::kHardLinked). Throws std::system_error when writing fails; nothing is left
    // behind then.
    std::error_code Stage(std::string_view bytes);
    // Whether the last look found what Stage was made for: the same file, or none again.
    bool FoundStaged() const;
    // Puts the staged bytes in place of the file the last look found. False when nothing was
    // written because another file took its name in the instant since (in place only). Throws
    // std::system_error: FileError::kReplacedWhileRewritten when another file took the name
    // while the bytes were written in place, which then did not land.
    bool Commit(std::string_view bytes);
    // The ContentDigest of the staged bytes.
    std::uint64_t staged_digest() const { return staged_digest_; }

private:
    std::error_code RewriteInPlaceInstead(std::error_code no_new_file);
    bool RewriteLookedAtFile(std::string_view bytes);

    std::string path_;
    FoundFile place_;               // where Begin found the file
    std::optional<SaveLock> lock_;
    FoundFile now_;                 // what the last look found, open for reading
    std::optional<std::uint64_t> now_digest_;
    std::optional<struct stat> staged_for_; // the file Stage was made for; none when there was none
    std::unique_ptr<StagedFile> staged_;
    std::uint64_t staged_digest_ = 0;
    bool in_place_ = false;
};
