#pragma once

#include <cstddef>

// Writes the n bytes at s to to as the library's writer escapes a text value: "<", ">", "&",
// '"' and "'" as "&lt;", "&gt;", "&amp;", "&quot;" and "&apos;", a line feed as CR LF (the
// file's line end), every other byte as it is. to must have room for 6 * n + 8 bytes: eight
// bytes are written at a time, and up to eight past the end are left over. Returns the end of
// what was written.
char* EscapeXmlText(const char* s, std::size_t n, char* to);
