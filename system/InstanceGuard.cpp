#include "InstanceGuard.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <unistd.h>

#include "LogonSession.h"
#include "NameLock.h"
#include "RuntimeDir.h"

namespace {

// A name that can become a file name and a socket address.
bool UsableName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find('\0') == std::string::npos &&
           name.size() < 128;
}

NameLock LockName(const std::string& key)
{
    std::string why;
    const int dir = OpenUserRuntimeDir(why);
    if (dir < 0) {
        NameLock lock = BindAbstractName(key);
        if (lock.state == NameLock::State::Unusable || lock.state == NameLock::State::Silent)
            lock.why = "no usable runtime directory (" + why + "), and " + lock.why;
        return lock;
    }
    NameLock lock = LockFileIn(dir, key);
    if (::close(dir) != 0)
        std::fprintf(stderr, "marrowfeld: closing the runtime directory: %s\n", std::strerror(errno));
    return lock;
}

} // namespace

InstanceGuard InstanceGuard::Acquire(const std::string& name)
{
    if (!UsableName(name))
        throw std::invalid_argument("\"" + name + "\" cannot name a single-instance guard");
    NameLock lock = LockName(name + "@" + LogonSessionKey());
    switch (lock.state) {
    case NameLock::State::Held:
        return InstanceGuard(State::Acquired, lock.fd, {});
    case NameLock::State::HeldElsewhere:
        return InstanceGuard(State::AlreadyRunning, -1, std::move(lock.why));
    case NameLock::State::Silent:
    case NameLock::State::Unusable:
        break;
    }
    return InstanceGuard(State::Unavailable, -1, std::move(lock.why));
}

InstanceGuard::InstanceGuard(State state, int fd, std::string why) : state_(state), fd_(fd), why_(std::move(why)) {}

InstanceGuard::InstanceGuard(InstanceGuard&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)), why_(std::move(other.why_))
{
}

InstanceGuard::~InstanceGuard()
{
    if (fd_ >= 0 && ::close(fd_) != 0)
        std::fprintf(stderr, "marrowfeld: letting go of the single-instance guard: %s\n", std::strerror(errno));
}
