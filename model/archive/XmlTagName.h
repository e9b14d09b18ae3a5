#pragma once

#include <cstddef>

// The length of an element name that the library's writer accepts: every byte an ASCII
// letter, a digit, "_", "-" or ".", or above 127. Any other name throws the library's own
// failure, xml_archive_exception with xml_archive_tag_name_error ("Invalid XML tag name").
std::size_t CheckedXmlTagName(const char* name);
