#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

// Rewrites the regular file open for writing on fd (of old_size bytes) with bytes, for where
// its directory takes no new file. No new file means no atomic switch: a crash part-way can
// leave old and new bytes mixed. The order keeps what can be kept: the room for the new size
// is reserved before any old byte is overwritten, so a full disk stops the save with the old
// file whole, and the file is never shorter than the old content or the new one. Throws
// std::system_error.
void RewriteInPlace(int fd, off_t old_size, std::string_view bytes, const std::string& what);
