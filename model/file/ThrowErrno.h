#pragma once

#include <string>
#include <system_error>

// errno as an error code, of the generic category.
std::error_code ErrnoCode();

// Throws std::system_error with errno, naming what failed.
[[noreturn]] void ThrowErrno(const std::string& what);
