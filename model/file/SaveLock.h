#pragma once

#include <string>
#include <system_error>

#include "FindFile.h"
#include "UniqueFd.h"

// The lock that saves of the file take between instances of this program, from the check of
// the file to its rename, so that they cannot interleave. It is not the file itself, which other
// programs go on reading and writing unlocked: it is an flock on the directory that really holds
// the file, or, where that directory may not be read (mode 0300, say), on ".<file>.lock" beside
// the file, a regular file of this user's made for the purpose and removed again.
//
// Anybody who may read the directory can hold the lock, so it is waited for a bounded time
// only (about ten seconds: another instance's save may take seconds to reach the disk); then
// the save fails with FileError::kLockedElsewhere. The kernel lets go of a lock whose holder
// dies, so a crash leaves none behind.
class SaveLock {
public:
    SaveLock() = default;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    ~SaveLock(); // lets go, removing the lock file it made

    // Takes the lock for the found file. Returns FileError::kLockedElsewhere when it was held too
    // long (or a lock file is there that is not this user's), or errno where no lock file can be
    // made. Throws std::system_error on other failures.
    std::error_code Acquire(const FoundFile& found);

    // The directory opened for reading when that is what is locked; else invalid.
    int directory() const { return directory_.get(); }

private:
    std::error_code LockFile(const FoundFile& found);

    UniqueFd directory_;   // locked itself, when it may be read
    UniqueFd place_;       // O_PATH of the directory, for removing the lock file
    UniqueFd lock_file_;   // locked instead
    std::string lock_name_;
};
