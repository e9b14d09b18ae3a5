/*
 * Lowers the soft file-size limit while the object lives and ignores SIGXFSZ, so an oversized
 * write returns an error instead of ending the process.
 */
#include "FileSizeLimit.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

FileSizeLimit::FileSizeLimit()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    if (::getrlimit(RLIMIT_FSIZE, &previous_) != 0 || ::sigaction(SIGXFSZ, &ignore, &previous_action_) != 0)
        throw std::runtime_error("file size limit: " + std::string(std::strerror(errno)));
    // Only the soft limit changes; the hard limit is kept, so the destructor can raise it back.
    struct rlimit small = previous_;
    small.rlim_cur = 100;
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
        throw std::runtime_error("file size limit: " + std::string(std::strerror(errno)));
}

FileSizeLimit::~FileSizeLimit()
{
    if (::setrlimit(RLIMIT_FSIZE, &previous_) != 0 || ::sigaction(SIGXFSZ, &previous_action_, nullptr) != 0)
        ADD_FAILURE() << "file size limit not restored: " << std::strerror(errno);
}
