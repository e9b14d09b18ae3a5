#include "FileOpen.h"

#include <cerrno>
#include <climits>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "FileError.h"

namespace {

// The kernel's own bound on links in one path.
constexpr int kMaxLinks = 40;

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

std::string DirectoryPart(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NamePart(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Stat(int fd, struct stat& st)
{
    if (::fstat(fd, &st) != 0)
        throw std::system_error(errno, std::generic_category(), "fstat");
}

// A directory that may not be read (mode 0300, say) can still hold the file: it is then kept
// as a place to work in only.
std::error_code OpenDirectory(int at, const std::string& path, OpenedFile& out)
{
    int fd = ::openat(at, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    out.directory_readable = fd >= 0;
    if (fd < 0 && errno == EACCES)
        fd = ::openat(at, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    out.directory = UniqueFd(fd);
    return {};
}

// The kernel's rule for links in sticky directories, applied in every directory, and narrowed:
// a link of the directory's owner is trusted only when that owner is root, because root saving
// in a user's directory must not follow that user's link to a file only root may write.
bool MayFollow(const struct stat& link, int directory)
{
    if (link.st_uid == ::geteuid())
        return true;
    struct stat dir;
    Stat(directory, dir);
    return link.st_uid == 0 && dir.st_uid == 0;
}

std::string LinkTarget(int link)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(link, "", target.data(), target.size());
    if (n < 0)
        throw std::system_error(errno, std::generic_category(), "readlink");
    if (static_cast<std::size_t>(n) == target.size())
        throw std::system_error(ENAMETOOLONG, std::generic_category(), "readlink");
    target.resize(static_cast<std::size_t>(n));
    return target;
}

// Errors of the second open that mean the name now leads elsewhere than the first one saw.
bool Swapped(int error)
{
    return error == ENOENT || error == ELOOP || error == EISDIR || error == ENXIO || error == EWOULDBLOCK ||
           error == ENODEV;
}

} // namespace

std::error_code OpenFile(const std::string& path, int access, OpenedFile& out)
{
    if (const std::error_code e = OpenDirectory(AT_FDCWD, DirectoryPart(path), out))
        return e;
    out.name = NamePart(path);
    // Each round either follows a link or looks again at a name that changed under it.
    for (int round = 0; round <= kMaxLinks; ++round) {
        if (out.name.empty() || out.name == "." || out.name == "..")
            return std::error_code(EISDIR, std::generic_category());
        UniqueFd place(::openat(out.directory.get(), out.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!place.valid())
            return errno == ENOENT ? std::error_code() : LastError();
        struct stat st;
        Stat(place.get(), st);
        if (S_ISLNK(st.st_mode)) {
            if (!MayFollow(st, out.directory.get()))
                return FileError::kLinkOfAnotherUser;
            const std::string target = LinkTarget(place.get());
            OpenedFile next;
            const int at = !target.empty() && target.front() == '/' ? AT_FDCWD : out.directory.get();
            if (const std::error_code e = OpenDirectory(at, DirectoryPart(target), next))
                return e;
            out.directory = std::move(next.directory);
            out.directory_readable = next.directory_readable;
            out.name = NamePart(target);
            continue;
        }
        if (!S_ISREG(st.st_mode))
            return FileError::kNotRegularFile;
        if (access == O_PATH) {
            out.file = std::move(place);
            out.status = st;
            return {};
        }
        UniqueFd file(::openat(out.directory.get(), out.name.c_str(),
                               access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file.valid()) {
            if (Swapped(errno))
                continue;
            return LastError();
        }
        Stat(file.get(), out.status);
        if (out.status.st_dev != st.st_dev || out.status.st_ino != st.st_ino)
            continue;
        out.file = std::move(file);
        return {};
    }
    return std::error_code(ELOOP, std::generic_category());
}
