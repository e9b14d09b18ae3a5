#include "FileReplace.h"

#include <cerrno>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileError.h"
#include "FileOpen.h"
#include "InPlaceRewrite.h"
#include "ReplacementFile.h"
#include "WriteAt.h"

namespace {

ReplaceResult NotReplaced(std::error_code why)
{
    ReplaceResult result;
    result.error = why;
    return result;
}

ReplaceResult Replaced(const FileStamp& stamp)
{
    ReplaceResult result;
    result.replaced = true;
    result.stamp = stamp;
    return result;
}

// Gives the new file the old one's owner and permissions. False when the owner (in practice
// the group) cannot be kept by this user.
bool KeepOwnerAndMode(int fd, const struct stat& old)
{
    const uid_t uid = old.st_uid != ::geteuid() ? old.st_uid : static_cast<uid_t>(-1);
    const gid_t gid = old.st_gid != ::getegid() ? old.st_gid : static_cast<gid_t>(-1);
    if ((uid != static_cast<uid_t>(-1) || gid != static_cast<gid_t>(-1)) && ::fchown(fd, uid, gid) != 0) {
        if (errno == EPERM)
            return false;
        throw std::system_error(errno, std::generic_category(), "set the owner of the new file");
    }
    // After the owner: a change of owner clears the set-user-ID bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        throw std::system_error(errno, std::generic_category(), "set the permissions of the new file");
    return true;
}

// The only way left where no new file can be made; never for another user's file, which
// would then hold this user's passwords where that user can read them.
ReplaceResult InPlace(OpenedFile& target, const std::string& bytes, std::error_code no_new_file)
{
    if (!target.file.valid())
        return NotReplaced(no_new_file);
    if (target.status.st_uid != ::geteuid())
        return NotReplaced(FileError::kFileOfAnotherUser);
    const FileStamp stamp = RewriteInPlace(target.file.get(), target.status.st_size, bytes, target.name);
    if (::close(target.file.Release()) != 0) {
        // Nothing to report: the bytes are synced, and a failing close cannot take them back.
    }
    return Replaced(stamp);
}

} // namespace

ReplaceResult ReplaceFileContents(const std::string& path, const std::string& bytes)
{
    OpenedFile target;
    if (const std::error_code why = OpenFile(path, O_WRONLY, target))
        return NotReplaced(why);
    const bool exists = target.file.valid();
    // Root keeps another user's file that user's; anybody else could only rewrite it in place.
    if (exists && target.status.st_uid != ::geteuid() && ::geteuid() != 0)
        return NotReplaced(FileError::kFileOfAnotherUser);

    RemoveStaleReplacementFiles(target.directory.get(), target.name);
    ReplacementFile replacement;
    if (const std::error_code why = replacement.Create(target.directory.get(), target.name))
        return InPlace(target, bytes, why);
    if (exists && !KeepOwnerAndMode(replacement.fd(), target.status)) {
        replacement.Abandon();
        return InPlace(target, bytes, std::error_code(EPERM, std::generic_category()));
    }

    try {
        WriteAt(replacement.fd(), bytes.data(), bytes.size(), 0, "the new " + target.name);
        if (::fsync(replacement.fd()) != 0)
            throw std::system_error(errno, std::generic_category(), "fsync the new " + target.name);
        replacement.PutInPlace();
    } catch (const std::system_error& e) {
        replacement.Discard(e);
    }
    // Taken after the rename, which changes the status-change time.
    const FileStamp stamp = StampOfDescriptor(replacement.fd());
    // The save has landed once the rename is done. Syncing the directory only hurries the
    // rename to disk, and a directory that may not be read (mode 0300) cannot be synced at all.
    if (target.directory_readable && ::fsync(target.directory.get()) != 0) {
        // Left to the file system's own write-back; the new file is in place either way.
    }
    replacement.CloseLanded();
    return Replaced(stamp);
}
