#pragma once

// Values too long for an edit field. A field lays out its whole text, and for a value of
// megabytes that takes seconds and tens of times the value's size in memory, while the window
// stops answering; a row holding one is not copied into the fields.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The longest value, in bytes, that goes into a field: four fields this full still take well
// under a second to fill and draw.
inline constexpr std::size_t kLongestFieldValue = 256 * 1024;

inline bool FitsField(std::string_view value) { return value.size() <= kLongestFieldValue; }

// What the user is told about a row whose values in these fields (their labels, "服务器" ...)
// are too long: that the fields were emptied instead, and why.
std::string TooLongText(const std::vector<std::string>& fields);
