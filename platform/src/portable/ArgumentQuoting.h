#pragma once

// The process's arguments as one command line: each argument quoted so that
// CommandLineToArgvW splits it back out unchanged.

#include <string>
#include <vector>

namespace platform {

std::wstring JoinArguments(const std::vector<std::string>& arguments);

} // namespace platform
