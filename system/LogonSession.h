#pragma once

#include <string>

// The logon session of this process as the system tracks it, for keys that must differ from
// one session to the next and from one user to the next. In this order:
//   "<uid>@session.<id>"  the login manager's session of the process (systemd-logind),
//   "<uid>@audit.<n>"     else the kernel's audit session, set at login by PAM,
//   "<uid>@user"          else (a process outside any login: a user service, a container)
//                         one key for all of the user's processes.
// <uid> is the real user id, so two users never share a key, not even after su, where both
// stay in one audit session. The environment (XDG_SESSION_ID) plays no part: programs started
// by a browser or a launcher often run without it.
std::string LogonSessionKey();
