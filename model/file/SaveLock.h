#pragma once

#include <system_error>

#include <sys/stat.h>

#include "UniqueFd.h"

// The lock that this user's instances of the program take around a save of the file in one
// directory, from the check of the file to its rename, so that their saves cannot interleave.
// Other programs go on reading and writing the file unlocked, and only this user's instances
// ever save over this user's file, so the lock is the user's own, in no place another user can
// reach: an flock on "marrowfeld-save@<device>:<inode>" (the directory's) in the user's
// runtime directory, else an abstract socket name that carries the user id besides
// (RuntimeDir.h, NameLock.h). A name that another user's process holds is no lock of ours, and
// where no lock can be had at all the save goes on without one: the look at the file's bytes
// just before the rename still guards it. The kernel lets go of the lock when its holder ends.
//
// Held by another instance, it is waited for about a second only, polling, so that the window
// never freezes for longer; then the save fails with FileError::kLockedElsewhere.
class SaveLock {
public:
    // Takes the lock for the directory with this status; returns FileError::kLockedElsewhere
    // when another instance kept it too long.
    std::error_code Acquire(const struct stat& directory);

private:
    UniqueFd held_; // invalid when the save goes on without the lock
};
