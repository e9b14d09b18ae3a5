#include "WriteAt.h"

#include <cerrno>
#include <system_error>

#include <unistd.h>

void WriteAt(int fd, const char* data, std::size_t size, off_t offset, const std::string& what)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "write " + what);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
}
