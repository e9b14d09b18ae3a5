#pragma once

#include <string>

// Opens the user's runtime directory, the one place that only this user can enter and that
// the system removes at logout: $XDG_RUNTIME_DIR, else /run/user/<uid>. A candidate counts
// only as a real directory (not a symbolic link) owned by the real user id with mode 0700.
// Returns the directory's descriptor (close-on-exec) and its path in path, or -1 with the
// reasons in why.
int OpenUserRuntimeDir(std::string& why, std::string& path);
