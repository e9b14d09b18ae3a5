#pragma once

#include <optional>
#include <system_error>
#include <vector>

#include "FileVersion.h"
#include "HostListChange.h"
#include "SSHHostInfo.h"
#include "SaveResult.h"

class FileUpdate;

// The ordered account list and its file, "private_ssh.xml" in the current working directory.
// No file is held open between calls, and the file itself is never locked: other programs read
// and write it as they like. The store remembers which version of the file it last read or
// wrote, and never writes over one it has not seen: another program's save is read instead.
class SSHHostStore {
public:
    // Replaces host_list_ with the file's list. Returns whether the list then holds a record.
    // No file is the normal empty start. A file that is there but cannot be read (no
    // permission, another user's link on the way, a pipe or a link loop) leaves the list as it
    // is, and LoadError() says why; a damaged one throws an exception derived from
    // std::exception (the archive's own, or std::length_error for a count no list can hold).
    // Staged files that a killed save left behind are removed.
    bool LoadHosts();

    // The whole change, from the check to the save, with one result: makes the change in
    // host_list_ and saves it, unless the file was saved elsewhere since this store read or
    // wrote it (it is then read again instead), or it is there but cannot be read (it is never
    // replaced then), or the save fails (the list then stays as it was, also when an exception
    // is thrown). Instances of the program take turns for it (a lock on the file's directory),
    // waiting a bounded time. Failures the user can act on come back in the result; only
    // std::bad_alloc and the like are thrown.
    SaveResult ChangeHosts(HostListChange change);
    // ChangeHosts with hosts in the place of the whole list.
    SaveResult ReplaceHosts(std::vector<SSHHostInfo> hosts);
    // ChangeHosts with the list as it is: true only when it was saved.
    bool SaveHosts();

    // Why the file that the last LoadHosts found could not be read; empty when it was read or
    // when there was none.
    std::error_code LoadError() const { return load_error_; }

    std::vector<SSHHostInfo> host_list_;

private:
    // What the store last found at its file. A store that has looked at nothing has no version
    // of its own to keep, and writes.
    enum class Seen { kNothing, kNoFile, kUnreadable, kVersion };

    SaveResult Save(HostListChange& change);
    bool StillAsSeen(FileUpdate& update);
    std::optional<SaveResult> ReadAgain(FileUpdate& update, HostListChange& change);
    void Remember(const std::optional<FileVersion>& version);

    Seen seen_ = Seen::kNothing;
    FileVersion seen_version_;
    std::error_code load_error_;
};
