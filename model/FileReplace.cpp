#include "FileReplace.h"

#include "FileRead.h"

#include <cerrno>
#include <climits>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowErrno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

std::string DirectoryOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links to the file that really gets the content; the last link may point
// to a file that does not exist yet.
std::string ResolveLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            ThrowErrno("readlink " + path);
        if (static_cast<std::size_t>(n) == target.size()) {
            errno = ENAMETOOLONG;
            ThrowErrno("readlink " + path);
        }
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : DirectoryOf(path) + "/" + target;
    }
    errno = ELOOP;
    ThrowErrno(path);
}

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_); // only reached on an error path that is already being reported
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes the descriptor, reporting a failure (a delayed write error shows up here).
    void Close(const std::string& what)
    {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            ThrowErrno(what);
    }

private:
    int fd_;
};

void WriteAll(int fd, const std::string& bytes, const std::string& what)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno("write " + what);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void SyncDirectory(const std::string& dir)
{
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        ThrowErrno("open " + dir);
    if (::fsync(fd.get()) != 0)
        ThrowErrno("fsync " + dir);
    fd.Close("close " + dir);
}

// The old way, kept for where no new file can be made: cut the file and write it again.
bool RewriteInPlace(Fd& file, const std::string& path, const std::string& bytes)
{
    if (::ftruncate(file.get(), 0) != 0)
        ThrowErrno("truncate " + path);
    WriteAll(file.get(), bytes, path);
    if (::fsync(file.get()) != 0)
        ThrowErrno("fsync " + path);
    file.Close("close " + path);
    return true;
}

// Writes the new file and renames it over path; removes it again on any failure.
void WriteAndRename(Fd& temp, const std::string& temp_path, const std::string& path, const std::string& bytes)
{
    try {
        WriteAll(temp.get(), bytes, temp_path);
        if (::fsync(temp.get()) != 0)
            ThrowErrno("fsync " + temp_path);
        temp.Close("close " + temp_path);
        if (::rename(temp_path.c_str(), path.c_str()) != 0)
            ThrowErrno("rename " + temp_path + " to " + path);
    } catch (const std::system_error& e) {
        if (::unlink(temp_path.c_str()) != 0 && errno != ENOENT)
            throw std::system_error(e.code(), std::string(e.what()) + "; " + temp_path + " is left behind");
        throw;
    }
}

} // namespace

namespace {

bool Replace(const std::string& link_path, const std::string& bytes)
{
    const std::string path = ResolveLinks(link_path);

    struct stat old;
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return false;
    if (exists && !S_ISREG(old.st_mode))
        return false; // a directory, pipe or device is no file to replace (a pipe would block)
    // Opened (not cut) only to learn whether it may be written, and for writing in place.
    Fd existing(exists ? ::open(path.c_str(), O_WRONLY | O_CLOEXEC) : -1);
    if (exists && !existing.valid())
        return false;

    const std::string dir = DirectoryOf(path);
    const std::string base = path.substr(path.rfind('/') + 1);
    std::string temp_path = dir + "/." + base + ".XXXXXX";
    Fd temp(::mkstemp(temp_path.data())); // mode 0600
    if (!temp.valid()) {
        if (errno != EACCES && errno != EPERM && errno != EROFS)
            ThrowErrno("create a file in " + dir);
        return exists && RewriteInPlace(existing, path, bytes);
    }

    if (exists) {
        bool keep_owner = true;
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(temp.get(), old.st_uid, old.st_gid) != 0)
            keep_owner = false;
        if (!keep_owner || ::fchmod(temp.get(), old.st_mode & 07777) != 0) {
            const int error = errno;
            if (::unlink(temp_path.c_str()) != 0)
                ThrowErrno("remove " + temp_path);
            if (error != EPERM)
                throw std::system_error(error, std::generic_category(), "set the permissions of " + temp_path);
            return RewriteInPlace(existing, path, bytes);
        }
    }

    WriteAndRename(temp, temp_path, path, bytes);
    SyncDirectory(dir);
    if (exists)
        existing.Close("close " + path);
    return true;
}

} // namespace

ReplaceResult ReplaceFileContents(const std::string& path, const std::string& bytes)
{
    ReplaceResult result;
    errno = 0;
    result.replaced = Replace(path, bytes);
    if (!result.replaced) {
        result.error = std::error_code(errno != 0 ? errno : EACCES, std::generic_category());
        return result;
    }
    if (const auto stamp = StatFile(path))
        result.stamp = *stamp;
    return result;
}
