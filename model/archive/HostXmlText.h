#pragma once

#include <string>
#include <string_view>

// The library's XML grammar for what the archive reads from the file's bytes in place, so that
// those bytes read exactly as the library's own reader reads them.

// Decodes the bytes of a text value, up to the "<" that ends it, into text: each "&amp;",
// "&lt;", "&gt;", "&apos;", "&quot;", "&#" decimal ";" and "&#x" hexadecimal ";" (a number up to
// UINT_MAX, stored as its lowest byte) as its character, every other byte unchanged. The value
// is measured first and allocated once. False, text untouched, where an "&" starts no reference.
bool DecodeXmlText(std::string_view raw, std::string& text);

// The name in the bytes of an end tag up to its ">": blanks, "</", a name, blanks. False where
// they are no end tag.
bool ReadXmlEndTag(std::string_view tag, std::string_view& name);
