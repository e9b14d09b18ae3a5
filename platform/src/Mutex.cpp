#include "Mutex.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <cstddef>
#include <cstdlib>
#include <set>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

thread_local DWORD g_lastError = ERROR_SUCCESS;

// Descriptors whose handle owns its mutex; the descriptor number is the handle's value.
std::set<int>& OwnedDescriptors()
{
    static std::set<int> owned;
    return owned;
}

std::string SessionSuffix()
{
    if (const char* id = std::getenv("XDG_SESSION_ID"); id && *id)
        return std::string("@session:") + id;
    std::ifstream audit("/proc/self/sessionid");
    std::string id;
    if (audit >> id && !id.empty() && id != "4294967295") // the value of a process outside any login
        return "@audit:" + id;
    return "@uid:" + std::to_string(::getuid());
}

HANDLE ToHandle(int fd) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd) + 1); }
int ToDescriptor(HANDLE h) { return static_cast<int>(reinterpret_cast<std::intptr_t>(h) - 1); }

DWORD ErrorOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    default: return ERROR_ACCESS_DENIED;
    }
}

} // namespace

HANDLE CreateMutexA(SECURITY_ATTRIBUTES* /*attributes*/, BOOL initialOwner, LPCSTR name)
{
    if (name == nullptr || *name == '\0') {
        g_lastError = ERROR_INVALID_NAME; // unnamed mutexes are of no use to this program
        return nullptr;
    }
    const std::string address = name + SessionSuffix();
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    if (address.size() + 1 > sizeof(sa.sun_path)) {
        g_lastError = ERROR_INVALID_NAME;
        return nullptr;
    }
    // Abstract namespace: sun_path starts with a NUL byte and the length ends the name.
    std::memcpy(sa.sun_path + 1, address.data(), address.size());
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + address.size());

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        g_lastError = ErrorOf(errno);
        return nullptr;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&sa), length) != 0) {
        if (errno != EADDRINUSE) {
            g_lastError = ErrorOf(errno);
            ::close(fd);
            return nullptr;
        }
        // Held by another process: a handle that owns nothing, as Windows opens the existing mutex.
        g_lastError = ERROR_ALREADY_EXISTS;
        return ToHandle(fd);
    }
    if (initialOwner)
        OwnedDescriptors().insert(fd);
    g_lastError = ERROR_SUCCESS;
    return ToHandle(fd);
}

BOOL ReleaseMutex(HANDLE mutex)
{
    if (mutex == nullptr) {
        g_lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    // The name stays bound until the process ends, as a Windows mutex lives while a handle is open.
    if (OwnedDescriptors().erase(ToDescriptor(mutex)) == 0) {
        g_lastError = ERROR_NOT_OWNER;
        return FALSE;
    }
    return TRUE;
}

DWORD GetLastError() { return g_lastError; }
