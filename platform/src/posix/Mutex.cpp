#include "Mutex.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "InstanceGuard.h"
#include "LogonSession.h"
#include "RuntimeDir.h"

namespace {

thread_local DWORD g_lastError = ERROR_SUCCESS;

struct Mutex {
    int fd;     // holds the guard until the process ends; -1 for a handle that guards nothing
    bool owned; // ownership taken at creation and not yet released
};

// Handles are positions in this list, plus one; entries live until the process ends.
std::vector<Mutex>& Mutexes()
{
    static std::vector<Mutex> mutexes;
    return mutexes;
}

HANDLE NewHandle(int fd, bool owned)
{
    Mutexes().push_back({fd, owned});
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(Mutexes().size()));
}

Mutex* Find(HANDLE handle)
{
    const auto index = reinterpret_cast<std::uintptr_t>(handle);
    return index >= 1 && index <= Mutexes().size() ? &Mutexes()[index - 1] : nullptr;
}

// What this layer can turn into a file name and a socket address.
bool ValidName(LPCSTR name)
{
    return name != nullptr && *name != '\0' && std::strchr(name, '/') == nullptr && std::strlen(name) < 128;
}

platform::GuardResult TakeGuard(const std::string& key)
{
    std::string why;
    const int dir = platform::OpenUserRuntimeDir(why);
    if (dir < 0) {
        platform::GuardResult result = platform::BindAbstractName(key);
        if (result.state == platform::Guard::Unusable)
            result.why = "no usable runtime directory (" + why + "), and " + result.why;
        return result;
    }
    platform::GuardResult result = platform::LockFileIn(dir, key);
    if (::close(dir) != 0)
        std::fprintf(stderr, "marrowfeld: closing the runtime directory: %s\n", std::strerror(errno));
    return result;
}

} // namespace

HANDLE CreateMutexA(SECURITY_ATTRIBUTES* /*attributes*/, BOOL initialOwner, LPCSTR name)
{
    if (!ValidName(name)) {
        g_lastError = ERROR_INVALID_NAME;
        return nullptr;
    }
    const platform::GuardResult guard = TakeGuard(std::string(name) + "@" + platform::LogonSessionKey());
    switch (guard.state) {
    case platform::Guard::Held:
        g_lastError = ERROR_SUCCESS;
        return NewHandle(guard.fd, initialOwner != FALSE);
    case platform::Guard::Taken:
        // Held by another process of this user and session: a handle that owns nothing, as
        // Windows opens the existing mutex.
        g_lastError = ERROR_ALREADY_EXISTS;
        return NewHandle(-1, false);
    case platform::Guard::Unusable:
        break;
    }
    std::fprintf(stderr, "marrowfeld: running without a single-instance guard: %s\n", guard.why.c_str());
    g_lastError = ERROR_SUCCESS;
    return NewHandle(-1, initialOwner != FALSE);
}

BOOL ReleaseMutex(HANDLE handle)
{
    Mutex* mutex = Find(handle);
    if (mutex == nullptr) {
        g_lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    // The guard itself stays until the process ends, as a Windows mutex lives while a handle
    // to it is open.
    if (!mutex->owned) {
        g_lastError = ERROR_NOT_OWNER;
        return FALSE;
    }
    mutex->owned = false;
    return TRUE;
}

DWORD GetLastError() { return g_lastError; }
