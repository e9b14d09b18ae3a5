#pragma once

#include <optional>
#include <system_error>
#include <vector>

#include "FileStamp.h"
#include "SSHHostInfo.h"
#include "SaveResult.h"

// The ordered account list and its file, "private_ssh.xml" in the current working directory.
// No file is held open between calls, and the file is never locked. The store remembers which
// version of the file it last read or wrote, so that a caller can see whether another program
// has saved it since.
class SSHHostStore {
public:
    // Replaces host_list_ with the file's list. Returns whether the list then holds a record.
    // A file that cannot be opened leaves the list as it is; a damaged one throws an
    // exception derived from std::exception (the archive's own, or std::length_error).
    bool LoadHosts();

    // Writes host_list_ as a complete new archive. Returns false, writing nothing, when the
    // file cannot be written; throws boost::archive::archive_exception (output stream error)
    // when writing fails part-way. Either way the old file stays whole, and SaveError() says why.
    bool SaveHosts();

    // Why the last SaveHosts returned false or threw; empty after one that saved.
    std::error_code SaveError() const { return save_error_; }

    // Reads the file again when it is no longer the one this store last read or wrote (another
    // program saved it, it appeared or disappeared, or its permissions or times changed), so
    // that a save never writes over what someone else stored. The list then becomes what a new
    // start would show: empty when there is no file. Returns whether the list changed by it.
    // Only the file's status is looked at while it stays the same. A damaged file throws as
    // LoadHosts does and leaves the store as it was.
    bool ReloadIfChangedElsewhere();

    // The whole change, from the check to the save: makes hosts the list and saves it, unless the
    // file was saved elsewhere since this store read or wrote it (it is then read again instead),
    // or the save fails (the list then stays as it was). Says which in its result.
    SaveResult ReplaceHosts(std::vector<SSHHostInfo> hosts);

    // Why the file that the last LoadHosts found could not be read; empty when it was read or
    // when there was none.
    std::error_code LoadError() const { return load_error_; }

    std::vector<SSHHostInfo> host_list_;

private:
    std::optional<FileStamp> file_stamp_; // of the file last read or written; none: there was none
    std::error_code save_error_;
    std::error_code load_error_;
};
