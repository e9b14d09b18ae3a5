#pragma once

#include <cstddef>

// Element names as the library's writer accepts them: every byte an ASCII letter, a digit, "_",
// "-" or ".", or above 127. Any other name throws the library's own failure,
// xml_archive_exception with xml_archive_tag_name_error ("Invalid XML tag name").

// The length of a name that passes.
std::size_t CheckedXmlTagName(const char* name);
