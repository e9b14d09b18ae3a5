#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <sys/types.h>

// Writes size bytes from data at offset of the file open on fd, however many calls it takes;
// throws std::system_error naming what.
void WriteAt(int fd, const char* data, std::size_t size, off_t offset, const std::string& what);

// Writes bytes at the start of the file open on fd as WriteAt does, and returns their
// ContentDigest (FileVersion.h), taken a piece at a time just before the piece is written: the
// bytes are then read from memory once, not once for the digest and once more for the write.
std::uint64_t WriteDigested(int fd, std::string_view bytes, const std::string& what);
