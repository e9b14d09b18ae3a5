/*
 * Saves the current directory on construction, optionally changes to a new one, and returns to the
 * saved one on destruction, reporting a failure through gtest instead of throwing.
 */
#include "WorkingDirectory.h"

#include <filesystem>
#include <system_error>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

WorkingDirectory::WorkingDirectory() : previous_(fs::current_path().string()) {}

WorkingDirectory::WorkingDirectory(const std::string& path) : WorkingDirectory()
{
    fs::current_path(path);
}

WorkingDirectory::~WorkingDirectory()
{
    std::error_code ec;
    fs::current_path(previous_, ec);
    if (ec)
        ADD_FAILURE() << "cannot go back to the working directory " << previous_ << ": " << ec.message();
}
