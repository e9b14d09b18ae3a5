#pragma once

// Named mutexes of the logon session. Only what a single-instance guard needs: a name taken
// by one process of one user in one logon session at a time, given up by the kernel when that
// process ends, and out of reach of every other user.
//
// The session is the one the system tracks for the process (see src/LogonSession.h: logind's
// session, else the audit session, else the user), always together with the real user id.
// The guard is an exclusive flock on "<name>@<uid>@<session>" in the user's runtime directory
// ($XDG_RUNTIME_DIR, else /run/user/<uid>; only a 0700 directory of the user counts), which
// the system removes at logout. Without such a directory it is a Unix socket bound to that
// same name in the abstract namespace, whose holder counts only when it runs as this user.
//
// When no guard can be had for a reason of the system's own (no usable place, the name bound
// by another user), CreateMutexA says so on standard error and returns a handle that guards
// nothing, with ERROR_SUCCESS: such a reason is no running instance, and must not keep the
// user from the program.
//
// A test gives an instance a guard of its own by giving it a runtime directory of its own:
// XDG_RUNTIME_DIR naming a fresh directory with mode 0700 that the test's user owns.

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
