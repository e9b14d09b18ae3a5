#pragma once

// The command line, the way the program is given it on Windows: one wide string, split
// into arguments by the system's rules. Each argument's bytes are decoded as UTF-8 into
// wide characters, a byte that is not valid UTF-8 into a private-use character that
// SetCurrentDirectoryW turns back into the same byte.

#include <string>
#include <vector>

#include "WinTypes.h"

// The whole command line, each argument quoted so that CommandLineToArgvW gives it back.
LPWSTR GetCommandLineW();
// Splits a command line; the array is one block for LocalFree, null on failure.
LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* count);
// Frees a block that CommandLineToArgvW returned; null.
HLOCAL LocalFree(HLOCAL block);
// Makes path the working directory; non-zero on success.
BOOL SetCurrentDirectoryW(LPCWSTR path);

namespace platform {
// The arguments GetCommandLineW reports, argument 0 the program. The entry code sets them
// from main's; a test sets its own. Until set, they are read from /proc/self/cmdline.
void SetProcessArguments(std::vector<std::string> arguments);
} // namespace platform
