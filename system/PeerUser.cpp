/*
 * Checks, through the credentials the kernel recorded for a connected Unix socket, that its peer
 * runs as this process's real user id.
 */
#include "PeerUser.h"

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

bool PeerIsThisUser(int fd, std::string& why)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) {
        why = std::string("asking who is at the other end: ") + std::strerror(errno);
        return false;
    }
    if (peer.uid != ::getuid()) {
        why = "user id " + std::to_string(peer.uid);
        return false;
    }
    // Cleared on success, so a reused why never carries an earlier reason.
    why.clear();
    return true;
}
