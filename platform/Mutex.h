#pragma once

// Named mutexes of the logon session. Only what a single-instance guard needs: a name taken
// by one process at a time. It is a Unix socket bound in the abstract namespace, so it
// leaves no file behind and is gone when the process that holds it ends. Its abstract
// address is the name followed by the logon session: "@session:" and XDG_SESSION_ID when
// that is set, else "@audit:" and /proc/self/sessionid when that is valid, else "@uid:" and
// the user id (for example "trelvanish_marrowfeld_mutex@session:7"). A test isolates itself
// by setting its own XDG_SESSION_ID.

#include "WinTypes.h"

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_ALREADY_EXISTS = 183; // CreateMutexA: another process holds the name
constexpr DWORD ERROR_NOT_OWNER = 288;      // ReleaseMutex: not owned

struct SECURITY_ATTRIBUTES;

// Creates the mutex name (owned when initialOwner), or opens it when another process holds
// it: then it returns a handle that owns nothing and GetLastError gives ERROR_ALREADY_EXISTS.
// Null on failure. The handle stays valid until the process ends.
HANDLE CreateMutexA(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCSTR name);
// Gives up the ownership taken at creation; FALSE when the handle owns nothing.
BOOL ReleaseMutex(HANDLE mutex);
// The error code of this thread's last failed (or CreateMutexA's last) call.
DWORD GetLastError();
