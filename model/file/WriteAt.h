#pragma once

#include <cstddef>
#include <string>

#include <sys/types.h>

// Writes size bytes from data at offset of the file open on fd, however many calls it takes;
// throws std::system_error naming what.
void WriteAt(int fd, const char* data, std::size_t size, off_t offset, const std::string& what);
