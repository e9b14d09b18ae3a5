#include "SaveLock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileError.h"
#include "StillNamed.h"
#include "ThrowErrno.h"

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for another instance's save, whose sync may take seconds; bounded in count too.
constexpr auto kPatience = std::chrono::seconds(10);
constexpr int kMaxTries = 500;

// Polls for the lock until it is had or the patience is spent, since a blocking flock would
// wait for ever on a lock that another user keeps. False when it was held too long.
bool LockWithin(int fd, Clock::time_point deadline, int& tries, const std::string& what)
{
    auto pause = std::chrono::milliseconds(1);
    for (; tries < kMaxTries; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            ThrowErrno("lock " + what);
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace

std::error_code SaveLock::Acquire(const FoundFile& found)
{
    const Clock::time_point deadline = Clock::now() + kPatience;
    int tries = 0;
    directory_ = OpenDirectoryForReading(found);
    if (directory_.valid()) {
        if (!LockWithin(directory_.get(), deadline, tries, "the directory of " + found.name))
            return FileError::kLockedElsewhere;
        return {};
    }

    place_ = UniqueFd(::fcntl(found.directory.get(), F_DUPFD_CLOEXEC, 0));
    if (!place_.valid())
        ThrowErrno("duplicate a descriptor");
    lock_name_ = "." + found.name + ".lock";
    while (tries < kMaxTries) {
        UniqueFd file(::openat(place_.get(), lock_name_.c_str(),
                               O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
        struct stat st;
        if (!file.valid()) {
            // A link in its place, or a file that may not be opened: somebody else's.
            const int error = errno;
            if (error == ELOOP ||
                (error == EACCES && ::fstatat(place_.get(), lock_name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0))
                return FileError::kLockedElsewhere;
            return {error, std::generic_category()};
        }
        if (::fstat(file.get(), &st) != 0)
            ThrowErrno("fstat " + lock_name_);
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            return FileError::kLockedElsewhere;
        if (!LockWithin(file.get(), deadline, tries, lock_name_))
            return FileError::kLockedElsewhere;
        // The one who held it may have removed it meanwhile: then the lock is on a file of no name.
        if (StillNamed(file.get(), place_.get(), lock_name_)) {
            lock_file_ = std::move(file);
            return {};
        }
        ++tries;
    }
    return FileError::kLockedElsewhere;
}

SaveLock::~SaveLock()
{
    // Removed before it is let go, so that whoever waits for it sees that it has no name and
    // makes a new one. One that stays is harmless: the next save takes it and removes it then.
    if (lock_file_.valid() && ::unlinkat(place_.get(), lock_name_.c_str(), 0) != 0 && errno != ENOENT)
        std::perror(("remove " + lock_name_).c_str());
}
