#pragma once

#include <string>

// Whether a server address is written as digits and dots only: every byte '0' to '9' or
// '.'. Nothing else is checked (neither the number of dots nor the size of the numbers),
// and the empty text passes.
bool IsNumericAddress(const std::string& text);
