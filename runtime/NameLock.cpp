/*
 * Claims a per-user name in one of two ways and reports the outcome as a NameLock: LockFileIn
 * flocks a file in a directory descriptor, and BindAbstractName binds an abstract Unix socket,
 * checking a holder's credentials when the name is taken. Every outcome other than Held closes the
 * descriptors it opened and leaves fd at -1.
 */
#include "NameLock.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

NameLock Unusable(std::string why, int fdToClose = -1)
{
    // A failed close is added to the reason rather than lost.
    if (fdToClose >= 0 && ::close(fdToClose) != 0)
        why += "; closing its descriptor: " + std::string(std::strerror(errno));
    return {NameLock::State::Unusable, -1, std::move(why)};
}

NameLock HeldBy(int fdToClose, const std::string& what)
{
    NameLock result{NameLock::State::HeldElsewhere, -1, what};
    if (::close(fdToClose) != 0)
        return Unusable(what + "; closing its descriptor: " + std::strerror(errno));
    return result;
}

std::string Error(const std::string& what) { return what + ": " + std::strerror(errno); }

} // namespace

NameLock LockFileIn(int dirFd, const std::string& name)
{
    // O_NOFOLLOW refuses a symbolic link at the name, O_NONBLOCK keeps the open from waiting, and
    // 0600 applies only when the file is created.
    const int fd = ::openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return Unusable(Error("opening the lock file " + name));
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Unusable(Error("looking at the lock file " + name), fd);
    if (!S_ISREG(st.st_mode) || st.st_uid != ::getuid())
        return Unusable("the lock file " + name + " is not a plain file of this user", fd);
    // flock is retried only when a signal interrupts it, at most 100 times; any other error, or
    // 100 interrupts, ends as Unusable.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return {NameLock::State::Held, fd, {}};
        if (errno == EWOULDBLOCK)
            return HeldBy(fd, "the lock file " + name + " is locked");
        if (errno != EINTR)
            break;
    }
    return Unusable(Error("locking " + name), fd);
}

NameLock BindAbstractName(const std::string& name)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Abstract namespace: sun_path starts with a NUL byte and the length ends the name.
    if (name.size() + 1 > sizeof(address.sun_path))
        return Unusable("the name " + name + " is too long for a socket address");
    // sun_path[0] stays 0 from the zeroed address; with 108 bytes in sun_path, a 107-byte name is
    // the longest that fits.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    // The length counts the leading NUL and the name but no terminator: for the name ab it is the
    // offset plus 3.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const auto* at = reinterpret_cast<const sockaddr*>(&address);

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Unusable(Error("creating a socket"));
    if (::bind(fd, at, length) == 0) {
        // Listening lets a later instance connect and read whose socket this is.
        if (::listen(fd, SOMAXCONN) != 0)
            return Unusable(Error("listening on @" + name), fd);
        return {NameLock::State::Held, fd, {}};
    }
    if (errno != EADDRINUSE)
        return Unusable(Error("binding @" + name), fd);
    if (::close(fd) != 0)
        return Unusable(Error("closing a socket"));

    // Someone holds the name: ours only if the kernel says the holder runs as this user.
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return Unusable(Error("creating a socket"));
    if (::connect(probe, at, length) != 0) {
        // Refused or would-block means the name is bound but not taking connections; the lock is
        // then Silent rather than Unusable.
        const bool silent = errno == ECONNREFUSED || errno == EAGAIN;
        NameLock lock = Unusable(Error("@" + name + " is bound by a process that does not answer"), probe);
        if (silent)
            lock.state = NameLock::State::Silent;
        return lock;
    }
    ucred holder{};
    socklen_t size = sizeof holder;
    // SO_PEERCRED gives the user and process ids of the holding socket as the kernel recorded
    // them.
    if (::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &holder, &size) != 0)
        return Unusable(Error("asking who holds @" + name), probe);
    if (holder.uid != ::getuid())
        return Unusable("@" + name + " is held by user id " + std::to_string(holder.uid), probe);
    return HeldBy(probe, "@" + name + " is held by process " + std::to_string(holder.pid));
}
