#pragma once

// Who is at the other end of a connected Unix socket, as the kernel recorded it when the
// connection was made (SO_PEERCRED): what a process of one user can say to another process
// of the same user must not be said to, or taken from, anyone else.

#include <string>

// Whether the peer of the connected Unix socket fd runs as this process's real user id. False
// with why filled when it does not ("user id N") or when the kernel cannot be asked.
bool PeerIsThisUser(int fd, std::string& why);
