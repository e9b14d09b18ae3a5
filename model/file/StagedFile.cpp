#include "StagedFile.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "StillNamed.h"
#include "ThrowErrno.h"

namespace {

// The program's own mark, so that only its staged files are ever taken for stale ones: a sync
// tool copying the file may name its own ".<target>.XXXXXX".
std::string Prefix(const std::string& target)
{
    return "." + target + ".marrowfeld-";
}

constexpr int kMaxNameTries = 100;
constexpr std::size_t kSuffixLength = 8;
const char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The directory forbids new files: not a failure of writing, but a place that cannot take them.
bool NoNewFile(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// File systems without unnamed files refuse O_TMPFILE with one of these.
bool NoUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Links the open, unnamed file as name; false when name is taken.
bool LinkUnnamed(int fd, int directory, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), directory, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    const int error = errno;
    // Without /proc, a caller with the capability may link the descriptor itself.
    if (error == ENOENT && ::linkat(fd, "", directory, name.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    throw std::system_error(error, std::generic_category(), "link the new file as " + name);
}

} // namespace

std::string StagedName(const std::string& target)
{
    unsigned char random[kSuffixLength];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        ThrowErrno("getrandom");
    std::string name = Prefix(target);
    for (const unsigned char r : random)
        name += kNameLetters[r % (sizeof kNameLetters - 1)];
    return name;
}

bool IsStagedName(const std::string& name, const std::string& target)
{
    const std::string prefix = Prefix(target);
    if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

std::error_code StagedFile::Create(int directory, const std::string& target)
{
    directory_ = directory;
    target_ = target;
    const int unnamed = ::openat(directory, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        file_ = UniqueFd(unnamed);
        if (::flock(file_.get(), LOCK_EX) != 0)
            ThrowErrno("lock the new file");
    } else if (NoNewFile(errno)) {
        return {errno, std::generic_category()};
    } else if (!NoUnnamedFiles(errno)) {
        ThrowErrno("create a file next to " + target);
    } else {
        for (int tries = 0; !file_.valid(); ++tries) {
            if (tries == kMaxNameTries)
                throw std::system_error(EEXIST, std::generic_category(), "create a file next to " + target);
            const std::string name = StagedName(target);
            const int fd = ::openat(directory, name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd < 0 && NoNewFile(errno))
                return {errno, std::generic_category()};
            if (fd < 0)
                ThrowErrno("create " + name);
            file_ = UniqueFd(fd);
            name_ = name;
            // Between its creation and this lock another run may take it for a stale one: it
            // then holds the lock, or has removed the name already. Either way, another name.
            if (::flock(file_.get(), LOCK_EX | LOCK_NB) != 0) {
                if (errno != EWOULDBLOCK)
                    ThrowErrno("lock " + name);
                Abandon();
                file_ = UniqueFd();
            } else if (!StillNamed(file_.get(), directory, name)) {
                name_.clear();
                file_ = UniqueFd();
            }
        }
    }
    // The umask may have taken the owner's own rights away.
    if (::fchmod(file_.get(), 0600) != 0)
        ThrowErrno("set the permissions of the new file");
    return {};
}

void StagedFile::LinkAsNewName()
{
    for (int tries = 0; tries < kMaxNameTries; ++tries) {
        const std::string name = StagedName(target_);
        if (LinkUnnamed(file_.get(), directory_, name)) {
            name_ = name;
            return;
        }
    }
    throw std::system_error(EEXIST, std::generic_category(), "link the new file next to " + target_);
}

void StagedFile::PutInPlace()
{
    if (name_.empty()) {
        // Where no file has the name yet, the complete file gets it at once.
        if (LinkUnnamed(file_.get(), directory_, target_)) {
            landed_ = true;
            return;
        }
        LinkAsNewName();
    }
    if (::renameat(directory_, name_.c_str(), directory_, target_.c_str()) != 0) {
        const std::system_error failed(errno, std::generic_category(), "rename " + name_ + " to " + target_);
        Discard(failed);
    }
    name_.clear();
    landed_ = true;
}

void StagedFile::Discard(const std::system_error& failure)
{
    if (!name_.empty() && ::unlinkat(directory_, name_.c_str(), 0) != 0 && errno != ENOENT)
        throw std::system_error(failure.code(), std::string(failure.what()) + "; " + name_ + " is left behind");
    name_.clear();
    throw failure;
}

void StagedFile::Abandon()
{
    if (!name_.empty() && ::unlinkat(directory_, name_.c_str(), 0) != 0 && errno != ENOENT)
        ThrowErrno("remove " + name_);
    name_.clear();
}

void StagedFile::CloseLanded()
{
    // Its result is not the save's: the bytes were synced before the rename, and a failing
    // close cannot take back a save that has landed.
    static_cast<void>(::close(file_.Release()));
}

StagedFile::~StagedFile()
{
    // Reached with a name only when something other than a system error (no memory) is
    // already on its way out; the file is removed as well as it can be then.
    if (!name_.empty() && !landed_ && ::unlinkat(directory_, name_.c_str(), 0) != 0 && errno != ENOENT)
        std::perror(("remove " + name_).c_str());
}
