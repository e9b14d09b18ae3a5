#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "SecretBuffer.h"

// Sees the first bytes of a file as they are read, one piece at a time, until it returns true;
// it throws to refuse a file whose start shows it is not what the reader wants, before the
// rest is read.
using StartCheck = std::function<bool(std::string_view piece)>;

struct FileContents {
    SecretBuffer bytes;
    std::uint64_t digest = 0; // ContentDigest of the bytes
};

// Reads the whole regular file at path, found under the link rule (FindFile.h). Empty, with
// no reason, when there is no file of that name. When one is there but may not be read (no
// permission, another user's link on the way, a pipe, device or directory, a link loop), empty
// with the reason in why. Throws std::system_error when reading fails, and whatever
// check_start throws.
std::optional<FileContents> ReadFileContents(const std::string& path, std::error_code& why,
                                             const StartCheck& check_start = {});

// Reads the whole of the file open on fd from its start, in pieces that grow with what was
// read (never sized from the file's own size, which a sparse file can make huge), so that
// what is held stays within about twice what was really read. Throws std::system_error.
FileContents ReadAll(int fd, const StartCheck& check_start, const std::string& what);

// A fast digest of bytes, to tell whether a file still holds what was read or written.
std::uint64_t ContentDigest(std::string_view bytes);
// The same digest of the whole file open on fd, read from its start a piece at a time.
std::uint64_t DigestOfFile(int fd, const std::string& what);
