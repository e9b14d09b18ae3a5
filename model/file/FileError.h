#pragma once

#include <system_error>

// Why a file was refused although the system would have allowed its use. These codes compare
// equal to std::errc::permission_denied (the links and files of other users, a file with other
// names), std::errc::invalid_argument (anything but a regular file) and
// std::errc::device_or_resource_busy (the save lock), so a caller may test either.
enum class FileError {
    kLinkOfAnotherUser = 1, // a symbolic link on the way that belongs to neither this user nor root
    kFileOfAnotherUser,     // a file of another user, where this user's passwords would be theirs
    kNotRegularFile,        // a directory, pipe, socket or device
    kLockedElsewhere,       // another program holds the lock that saves take, and kept it too long
    kHardLinked,            // a file with other names, which a rewrite in place would change too
};

const std::error_category& FileErrorCategory();
std::error_code make_error_code(FileError e);

namespace std {
template <>
struct is_error_code_enum<FileError> : true_type {};
} // namespace std
