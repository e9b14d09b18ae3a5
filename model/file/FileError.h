#pragma once

#include <system_error>

// Why a file was refused although the system would have allowed its use. These codes compare
// equal to std::errc::permission_denied (the links and files of other users) and
// std::errc::invalid_argument (anything but a regular file), so a caller may test either.
enum class FileError {
    kLinkOfAnotherUser = 1, // a symbolic link that belongs to neither this user nor root
    kFileOfAnotherUser,     // a file of another user, which would have to be rewritten in place
    kNotRegularFile,        // a directory, pipe, socket or device
};

const std::error_category& FileErrorCategory();
std::error_code make_error_code(FileError e);

namespace std {
template <>
struct is_error_code_enum<FileError> : true_type {};
} // namespace std
