#include "FileUpdate.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ExtendedAttributes.h"
#include "FileError.h"
#include "InPlaceRewrite.h"
#include "SameFile.h"
#include "StaleStagedFiles.h"
#include "StillNamed.h"
#include "ThrowErrno.h"
#include "WriteAt.h"

namespace {

// A link on the way that changed between the finding and the locking is found again, a few times.
constexpr int kMaxFinds = 3;

std::error_code Errno(int e)
{
    return {e, std::generic_category()};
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
        ThrowErrno("set the owner of the new file");
    }
    // After the owner: a change of owner clears the set-user-ID bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        ThrowErrno("set the permissions of the new file");
    return true;
}

} // namespace

FileUpdate::FileUpdate(std::string path) : path_(std::move(path)) {}

FileUpdate::~FileUpdate() = default;

std::error_code FileUpdate::Begin()
{
    for (int round = 0; round < kMaxFinds; ++round) {
        FoundFile found;
        if (const std::error_code why = FindFile(path_, found))
            return why;
        lock_.emplace();
        if (const std::error_code why = lock_->Acquire(found.directory_status))
            return why;
        // The lock guards the directory found before it was had: the path must still lead there.
        FoundFile again;
        if (const std::error_code why = FindFile(path_, again))
            return why;
        if (SamePlace(found, again)) {
            place_ = std::move(again);
            return {};
        }
        lock_.reset();
    }
    return Errno(EBUSY);
}

std::error_code FileUpdate::Look()
{
    now_digest_.reset();
    if (const std::error_code why = OpenFile(path_, O_RDONLY, now_))
        return why;
    if (!SamePlace(place_, now_))
        return Errno(EBUSY); // a link on the way now leads elsewhere than the lock guards
    return {};
}

std::uint64_t FileUpdate::Digest()
{
    if (!now_digest_)
        now_digest_ = DigestOfFile(now_.file.get(), now_.name);
    return *now_digest_;
}

FileContents FileUpdate::Read(const StartCheck& check_start)
{
    return ReadAll(now_.file.get(), check_start, now_.name);
}

std::error_code FileUpdate::Stage(std::string_view bytes)
{
    staged_.reset();
    in_place_ = false;
    staged_for_.reset();
    const bool exists = Exists();
    if (exists)
        staged_for_ = now_.status;
    const struct stat& old = now_.status;
    if (exists && old.st_uid != ::geteuid() && !(::geteuid() == 0 && old.st_uid == place_.directory_status.st_uid))
        return FileError::kFileOfAnotherUser;
    // A file of this user's that it made read-only is not written over. Asked of the file looked
    // at, without opening it for writing.
    if (exists && ::faccessat(now_.file.get(), "", W_OK, AT_EACCESS | AT_EMPTY_PATH) != 0)
        return ErrnoCode();

    RemoveStaleStagedFiles(place_.directory.get(), place_.name);
    staged_ = std::make_unique<StagedFile>();
    if (const std::error_code why = staged_->Create(place_.directory.get(), place_.name)) {
        staged_.reset();
        return RewriteInPlaceInstead(why);
    }
    try {
        if (exists) {
            if (!KeepOwnerAndMode(staged_->fd(), old)) {
                staged_->Abandon();
                staged_.reset();
                return RewriteInPlaceInstead(Errno(EPERM));
            }
            CarryExtendedAttributes(now_.file.get(), staged_->fd());
        }
        staged_digest_ = WriteDigested(staged_->fd(), bytes, "the new " + place_.name);
        if (::fsync(staged_->fd()) != 0)
            ThrowErrno("fsync the new " + place_.name);
    } catch (const std::system_error& e) {
        staged_->Discard(e);
    }
    return {};
}

// The only way left where no new file can be made; never for another user's file, which
// would then hold this user's passwords where that user can read them, nor for one with other
// names, which would all change with it.
std::error_code FileUpdate::RewriteInPlaceInstead(std::error_code no_new_file)
{
    if (!Exists())
        return no_new_file;
    if (now_.status.st_uid != ::geteuid())
        return FileError::kFileOfAnotherUser;
    if (now_.status.st_nlink > 1)
        return FileError::kHardLinked;
    in_place_ = true;
    return {};
}

bool FileUpdate::FoundStaged() const
{
    if (!staged_for_ || !Exists())
        return !staged_for_ && !Exists();
    return SameFile(*staged_for_, now_.status);
}

bool FileUpdate::Commit(std::string_view bytes)
{
    if (in_place_)
        return RewriteLookedAtFile(bytes);
    staged_->PutInPlace();
    // The save has landed once the rename is done. Syncing the directory only hurries the
    // rename to disk, and a directory that may not be read (mode 0300) cannot be synced.
    const UniqueFd directory = OpenDirectoryForReading(place_);
    if (directory.valid() && ::fsync(directory.get()) != 0) {
        // Left to the file system's own write-back; the new file is in place either way.
    }
    staged_->CloseLanded();
    return true;
}

// Opened by its name, which is all a rewrite has, and written only when that is still the
// file the last look checked: another user who may swap files in the directory would else
// receive the passwords in a file of hers. The name must still lead to it once written.
bool FileUpdate::RewriteLookedAtFile(std::string_view bytes)
{
    UniqueFd file(::openat(now_.directory.get(), now_.name.c_str(),
                           O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid() && (errno == ENOENT || errno == ELOOP))
        return false;
    if (!file.valid())
        ThrowErrno("open " + now_.name + " for writing");
    struct stat opened;
    if (::fstat(file.get(), &opened) != 0)
        ThrowErrno("fstat " + now_.name);
    if (!SameFile(opened, now_.status))
        return false;
    RewriteInPlace(file.get(), opened.st_size, bytes, now_.name);
    staged_digest_ = ContentDigest(bytes);
    if (!StillNamed(file.get(), now_.directory.get(), now_.name))
        throw std::system_error(FileError::kReplacedWhileRewritten, "rewrite " + now_.name);
    return true;
}
