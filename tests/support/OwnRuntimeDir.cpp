/*
 * Points XDG_RUNTIME_DIR at a new private directory while the object lives, then restores the
 * earlier value, or unsets the variable when it had none. hadPrevious_ tells an unset variable
 * apart from one set to an empty string.
 */
#include "OwnRuntimeDir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

OwnRuntimeDir::OwnRuntimeDir()
{
    std::string pattern = (fs::temp_directory_path() / "marrowfeld-runtime-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) // mode 0700
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
        // The value is copied now, because the setenv below may invalidate the pointer that getenv
        // returned.
        previous_ = old;
        hadPrevious_ = true;
    }
    if (::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1) != 0)
        throw std::system_error(errno, std::generic_category(), "setenv XDG_RUNTIME_DIR");
}

OwnRuntimeDir::~OwnRuntimeDir()
{
    const int restored = hadPrevious_ ? ::setenv("XDG_RUNTIME_DIR", previous_.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR");
    if (restored != 0)
        std::perror("restoring XDG_RUNTIME_DIR");
    std::error_code removed;
    fs::remove_all(path_, removed);
    if (removed)
        std::fprintf(stderr, "cannot remove %s: %s\n", path_.c_str(), removed.message().c_str());
}
