#include "LogonSession.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>

#include <systemd/sd-login.h>
#include <unistd.h>

namespace {

// logind's session ids are short words of letters and digits ("3", "c2"); anything else is
// not taken, so that the key stays a plain file name of bounded length.
bool UsableSessionId(const std::string& id)
{
    if (id.empty() || id.size() > 32)
        return false;
    for (const char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string LoginManagerSession()
{
    char* session = nullptr;
    // Fails (ENODATA, ENXIO, ENOENT) for a process that logind put in no session.
    if (sd_pid_get_session(0, &session) < 0 || session == nullptr)
        return {};
    std::string id(session);
    std::free(session);
    return UsableSessionId(id) ? id : std::string();
}

std::string AuditSession()
{
    std::ifstream file("/proc/self/sessionid");
    unsigned long long id = 0;
    if (!(file >> id))
        return {};
    // 4294967295 (-1) marks a process that no login has given a session.
    if (id == 0 || id >= 4294967295ULL)
        return {};
    return std::to_string(id);
}

} // namespace

std::string LogonSessionKey()
{
    const std::string user = std::to_string(::getuid());
    if (const std::string id = LoginManagerSession(); !id.empty())
        return user + "@session." + id;
    if (const std::string id = AuditSession(); !id.empty())
        return user + "@audit." + id;
    return user + "@user";
}
