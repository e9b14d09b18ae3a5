#include "RuntimeDir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Octal(unsigned mode)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04o", mode);
    return text;
}

// The descriptor of path when it passes the checks, else -1 and the reason.
int OpenChecked(const std::string& path, std::string& reason)
{
    if (path.empty() || path[0] != '/') {
        reason = "\"" + path + "\" is not an absolute path";
        return -1;
    }
    // O_NOFOLLOW: a symbolic link in place of the directory fails here, and the checks below
    // look at the very directory that stays open, not at a name that could change meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        reason = path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        reason = path + ": " + std::strerror(errno);
    else if (st.st_uid != ::getuid())
        reason = path + " belongs to user id " + std::to_string(st.st_uid);
    else if ((st.st_mode & 0777) != 0700)
        reason = path + " has mode " + Octal(st.st_mode & 0777) + ", not 0700";
    else
        return fd;
    if (::close(fd) != 0)
        reason += "; closing it: " + std::string(std::strerror(errno));
    return -1;
}

} // namespace

int OpenUserRuntimeDir(std::string& why, std::string& path)
{
    why.clear();
    std::string reason;
    if (const char* env = std::getenv("XDG_RUNTIME_DIR"); env && *env) {
        if (const int fd = OpenChecked(env, reason); fd >= 0) {
            path = env;
            return fd;
        }
        why = reason + "; ";
    }
    const std::string fallback = "/run/user/" + std::to_string(::getuid());
    if (const int fd = OpenChecked(fallback, reason); fd >= 0) {
        path = fallback;
        return fd;
    }
    why += reason;
    return -1;
}
