/*
 * Builds an InstanceGuard from a lock on name@LogonSessionKey(): LockName flocks a file in the
 * user's runtime directory, or binds an abstract socket name where there is none, and records the
 * socket address the holder listens on. Acquire maps the lock's state onto the guard's and keeps
 * the descriptor only when Acquired; the move constructor takes that descriptor over, so only one
 * destructor closes it.
 */
#include "InstanceGuard.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <sys/un.h>
#include <unistd.h>

#include "LogonSession.h"
#include "NameLock.h"
#include "RuntimeDir.h"

namespace {

// A name that can become a file name and a socket address.
bool UsableName(const std::string& name)
{
    // Rejects empty names, slashes and NULs, and keeps the length to 127 bytes at most.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\0') == std::string::npos &&
           name.size() < 128;
}

// A Unix socket address holds 108 bytes: a path and its NUL, or a NUL and an abstract name.
constexpr std::size_t kSocketAddressSize = sizeof(sockaddr_un::sun_path);

InstanceGuard::Rendezvous RendezvousAt(std::string name, bool abstract)
{
    InstanceGuard::Rendezvous rendezvous;
    rendezvous.abstract = abstract;
    // The name and its trailing or leading NUL must fit: a 110-byte path gives an empty name and a
    // reason, a 107-byte one fits.
    if (name.size() + 1 > kSocketAddressSize)
        rendezvous.why = (abstract ? "the socket name @" : "the socket path ") + name + " is longer than a socket address allows (" +
                         std::to_string(kSocketAddressSize - 1) + " bytes)";
    else
        rendezvous.name = std::move(name);
    return rendezvous;
}

// The guard for key and, beside it, the place where its holder listens.
NameLock LockName(const std::string& key, InstanceGuard::Rendezvous& rendezvous)
{
    std::string why, path;
    const int dir = OpenUserRuntimeDir(why, path);
    if (dir < 0) {
        // The key itself becomes the abstract name; the reason is widened only for the states that
        // end as Unavailable.
        NameLock lock = BindAbstractName(key);
        if (lock.state == NameLock::State::Unusable || lock.state == NameLock::State::Silent)
            lock.why = "no usable runtime directory (" + why + "), and " + lock.why;
        rendezvous = RendezvousAt(key + ".socket", true);
        return lock;
    }
    NameLock lock = LockFileIn(dir, key);
    // The directory was needed only for openat; a failed close is reported but leaves the outcome
    // as it is.
    if (::close(dir) != 0)
        std::fprintf(stderr, "marrowfeld: closing the runtime directory: %s\n", std::strerror(errno));
    rendezvous = RendezvousAt(path + "/" + key + ".socket", false);
    return lock;
}

} // namespace

InstanceGuard InstanceGuard::Acquire(const std::string& name)
{
    if (!UsableName(name))
        throw std::invalid_argument("\"" + name + "\" cannot name a single-instance guard");
    Rendezvous rendezvous;
    NameLock lock = LockName(name + "@" + LogonSessionKey(), rendezvous);
    switch (lock.state) {
    case NameLock::State::Held:
        return InstanceGuard(State::Acquired, lock.fd, {}, std::move(rendezvous));
    case NameLock::State::HeldElsewhere:
        return InstanceGuard(State::AlreadyRunning, -1, std::move(lock.why), std::move(rendezvous));
    case NameLock::State::Silent:
    case NameLock::State::Unusable:
        break;
    }
    // Silent and Unusable both end here, with no descriptor and a rendezvous that has an empty
    // name and a reason.
    return InstanceGuard(State::Unavailable, -1, std::move(lock.why), {{}, false, "there is no single-instance guard"});
}

InstanceGuard::InstanceGuard(State state, int fd, std::string why, Rendezvous rendezvous)
    : state_(state), fd_(fd), why_(std::move(why)), rendezvous_(std::move(rendezvous))
{
}

InstanceGuard::InstanceGuard(InstanceGuard&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)), why_(std::move(other.why_)),
      rendezvous_(std::move(other.rendezvous_))
{
}

InstanceGuard::~InstanceGuard()
{
    if (fd_ >= 0 && ::close(fd_) != 0)
        std::fprintf(stderr, "marrowfeld: letting go of the single-instance guard: %s\n", std::strerror(errno));
}
