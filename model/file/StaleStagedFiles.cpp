#include "StaleStagedFiles.h"

#include <cerrno>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FindFile.h"
#include "SameFile.h"
#include "StagedFile.h"
#include "StillNamed.h"
#include "ThrowErrno.h"
#include "UniqueFd.h"

namespace {

// The directory takes no change: its leftovers stay, and the save or load goes on without.
bool NoChange(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

void RemoveIfStale(int directory, const std::string& name)
{
    struct stat seen;
    if (::fstatat(directory, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) ||
        seen.st_uid != ::geteuid())
        return; // gone meanwhile, or no file of this program's
    UniqueFd file(::openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        return; // gone or changed meanwhile, or unreadable: not one of ours to judge
    struct stat opened;
    if (::fstat(file.get(), &opened) != 0)
        ThrowErrno("fstat " + name);
    if (!SameFile(opened, seen))
        return;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return; // a running save is writing it
        ThrowErrno("lock " + name);
    }
    if (!StillNamed(file.get(), directory, name))
        return;
    if (::unlinkat(directory, name.c_str(), 0) != 0 && errno != ENOENT && !NoChange(errno))
        ThrowErrno("remove " + name);
}

} // namespace

void RemoveStaleStagedFiles(int directory, const std::string& target)
{
    const int fd = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        return; // may not be listed (mode 0300): its leftovers cannot even be found
    if (fd < 0)
        ThrowErrno("open the directory of " + target);
    const std::unique_ptr<DIR, int (*)(DIR*)> list(::fdopendir(fd), &::closedir);
    if (!list) {
        UniqueFd owned(fd);
        ThrowErrno("list the directory of " + target);
    }
    std::vector<std::string> stale;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(list.get());
        if (entry == nullptr) {
            if (errno != 0)
                ThrowErrno("list the directory of " + target);
            break;
        }
        if (IsStagedName(entry->d_name, target))
            stale.emplace_back(entry->d_name);
    }
    for (const std::string& name : stale)
        RemoveIfStale(directory, name);
}

void RemoveStaleStagedFilesOf(const std::string& path)
{
    FoundFile found;
    if (FindFile(path, found))
        return; // the load that follows says why
    RemoveStaleStagedFiles(found.directory.get(), found.name);
}
