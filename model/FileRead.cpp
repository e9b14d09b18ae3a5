/*
 * Reads the account file and its stamp through one descriptor that ScopedFd closes on every path,
 * so the stamp and the bytes describe the same open file. Both functions return nothing when the
 * name cannot be opened or is not a regular file, and throw std::system_error when fstat or read
 * fails.
 */
#include "FileRead.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ScopedFd {
public:
    explicit ScopedFd(int fd) : fd_(fd) {}
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;
    ~ScopedFd()
    {
        if (fd_ >= 0)
            ::close(fd_); // read-only: nothing to lose on close
    }
    int get() const { return fd_; }

private:
    int fd_;
};

bool IsRegular(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        throw std::system_error(errno, std::generic_category(), "fstat");
    return S_ISREG(st.st_mode);
}

} // namespace

std::optional<FileContents> ReadFileContents(const std::string& name)
{
    // Non-blocking, so that a pipe put in the file's place cannot stop the program.
    const ScopedFd fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0 || !IsRegular(fd.get()))
        return std::nullopt;
    FileContents contents;
    contents.stamp = StampOfDescriptor(fd.get());
    // The buffer is sized from this descriptor's stamp; a file that grows meanwhile is read only
    // up to that size, and one that shrinks ends at read's 0.
    contents.bytes.resize(static_cast<std::size_t>(contents.stamp.size));
    std::size_t got = 0;
    while (got < contents.bytes.size()) {
        const ssize_t n = ::read(fd.get(), contents.bytes.data() + got, contents.bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw std::system_error(errno, std::generic_category(), "read " + name);
        if (n == 0)
            break; // another writer cut it meanwhile
        got += static_cast<std::size_t>(n);
    }
    contents.bytes.resize(got);
    return contents;
}

std::optional<FileStamp> StatFile(const std::string& name)
{
    const ScopedFd fd(::open(name.c_str(), O_PATH | O_CLOEXEC));
    if (fd.get() < 0 || !IsRegular(fd.get()))
        return std::nullopt;
    return StampOfDescriptor(fd.get());
}
