/*
 * Writes bytes so that a crash leaves either the old file at path or the new one. The bytes go to
 * a unique temporary beside path, which is flushed, closed and renamed over path, and then the
 * current directory is flushed so the rename is on disk too. Any failing call throws
 * std::system_error with errno and the call's name.
 */
#include "DurableWrite.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

void DurableWrite(const std::string& path, const std::string& bytes)
{
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        Fail("mkstemp");
    std::size_t done = 0;
    // A write can be partial or interrupted, so the loop resumes after the bytes already written
    // and retries on EINTR.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR)
            Fail("write");
        if (n > 0)
            done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        Fail("fsync");
    if (::close(fd) != 0)
        Fail("close");
    if (::rename(temp.c_str(), path.c_str()) != 0)
        Fail("rename");
    const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        Fail("open .");
    if (::fsync(dir) != 0)
        Fail("fsync .");
    if (::close(dir) != 0)
        Fail("close .");
}
