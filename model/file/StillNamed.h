#pragma once

#include <string>

// Whether name in directory is still the file open on fd (not removed, nor replaced by another).
// Throws std::system_error.
bool StillNamed(int fd, int directory, const std::string& name);
