#pragma once

#include <vector>

#include "SSHHostInfo.h"

// The ordered account list and its file, "private_ssh.xml" in the current working directory.
// No file is held open between calls, and the file is never locked.
class SSHHostStore {
public:
    // Replaces host_list_ with the file's list. Returns whether the list then holds a record.
    // A file that cannot be opened leaves the list as it is; a damaged one throws an
    // exception derived from std::exception (the archive's own, or std::length_error).
    bool LoadHosts();

    // Writes host_list_ as a complete new archive. Returns false, writing nothing, when the
    // file cannot be written; throws boost::archive::archive_exception (output stream error)
    // when writing fails part-way. Either way the old file stays whole.
    bool SaveHosts();

    std::vector<SSHHostInfo> host_list_;
};
