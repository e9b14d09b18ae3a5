#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "HostListChange.h"
#include "SSHHostInfo.h"
#include "SaveResult.h"

class FileUpdate;
struct FileContents;

// The ordered account list and its file, "private_ssh.xml" in the current working directory.
// No file is held open between calls, and the file itself is never locked: other programs read
// and write it as they like. The store remembers the bytes of the file it last read or wrote
// (their digest), and never writes over others it has not seen: another program's save is read
// instead.
class SSHHostStore {
public:
    // directory: the directory the program was started on and made its working directory, as
    // the user named it; it is made absolute now, before the program enters it. Every save then
    // checks that the name still leads to the working directory, and saves nowhere else. None:
    // nothing to check (the program was started without one).
    explicit SSHHostStore(std::optional<std::string> directory = std::nullopt);

    // Replaces host_list_ with the file's list. Returns whether the list then holds a record.
    // No file is the normal empty start. A file that is there but cannot be read (no
    // permission, another user's link on the way, a pipe or a link loop) leaves the list as it
    // is, and LoadError() says why; a damaged one throws an exception derived from
    // std::exception (the archive's own, or std::length_error for a count no list can hold).
    // Staged files that a killed save left behind are removed.
    bool LoadHosts();

    // The whole change, from the check to the save, with one result: saves host_list_ with the
    // change made, and makes the change in host_list_ once that has landed. Nothing is saved
    // when the file was saved elsewhere since this store read or wrote it (host_list_ is then
    // what it holds now), when it is there but cannot be read (it is never replaced then), or
    // when the save fails; host_list_ keeps the change only when it was saved. This user's
    // instances of the program take turns for it (SaveLock.h). Failures the user can act on
    // come back in the result; only std::bad_alloc and the like are thrown.
    SaveResult ChangeHosts(HostListChange change);
    // ChangeHosts with the list as it is: true only when it was saved.
    bool SaveHosts();

    // Why the file that the last LoadHosts found could not be read; empty when it was read or
    // when there was none.
    std::error_code LoadError() const { return load_error_; }

    std::vector<SSHHostInfo> host_list_;

private:
    // What the store last found at its file. A store that has looked at nothing has no version
    // of its own to keep, and writes.
    enum class Seen { kNothing, kNoFile, kUnreadable, kBytes };

    SaveResult Save(const HostListChange& change);
    // Remembers what a read found: its bytes (their digest), or no file.
    void Remember(const std::optional<FileContents>& file);
    bool StillAsSeen(FileUpdate& update, bool compare_bytes);
    std::optional<SaveResult> ReadAgain(FileUpdate& update);

    std::optional<std::string> directory_;
    Seen seen_ = Seen::kNothing;
    std::uint64_t seen_digest_ = 0;
    std::error_code load_error_;
};
