#pragma once

#include <string>

// The port typed into the port field as a signed 32-bit number: leading white space
// (blank, tab, line feed, vertical tab, form feed, carriage return) skipped, an optional
// sign, then the decimal digits up to the first byte that is not one; 0 without digits;
// clamped to -2147483648 .. 2147483647. "22x" gives 22, "abc" 0.
int PortFromText(const std::string& text);
