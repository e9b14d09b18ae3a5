/*
 * Turns the current errno into a generic-category error code or a thrown std::system_error.
 */
#include "ThrowErrno.h"

#include <cerrno>

std::error_code ErrnoCode()
{
    return {errno, std::generic_category()};
}

void ThrowErrno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}
