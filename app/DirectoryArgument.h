#pragma once

#include <optional>
#include <string>

// The directory the browser names when it starts the program: its only argument, as given.
// None when there is no argument or more than one (a path with a blank, not quoted).
std::optional<std::string> DirectoryArgument(int argc, const char* const* argv);
