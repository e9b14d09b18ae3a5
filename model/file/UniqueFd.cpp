/*
 * Closes the owned descriptor on destruction or move assignment; Release hands it out and leaves
 * -1, meaning none.
 */
#include "UniqueFd.h"

#include <cerrno>
#include <system_error>

#include <unistd.h>

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_); // replaced on a path that only reads or already failed
        fd_ = other.Release();
    }
    return *this;
}

UniqueFd::~UniqueFd()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int UniqueFd::Release() noexcept
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void UniqueFd::Close(const std::string& what)
{
    // The descriptor is released before closing, so the destructor never closes it again, even
    // when close fails.
    if (::close(Release()) != 0)
        throw std::system_error(errno, std::generic_category(), "close " + what);
}
