#pragma once

#include <system_error>

// Why a file was refused although the system would have allowed its use, or a save did not
// land. These codes compare equal to std::errc::permission_denied (the links and files of other
// users, a file with other names), std::errc::invalid_argument (anything but a regular file),
// std::errc::device_or_resource_busy (the save lock, a file replaced while it was rewritten) and
// std::errc::no_such_file_or_directory (the directory moved), so a caller may test either.
enum class FileError {
    kLinkOfAnotherUser = 1, // a symbolic link on the way that belongs to neither this user nor root
    kFileOfAnotherUser,     // a file of another user, where this user's passwords would be theirs
    kNotRegularFile,        // a directory, pipe, socket or device
    kLockedElsewhere,       // another instance of this user's holds the save lock, and kept it too long
    kHardLinked,            // a file with other names, which a rewrite in place would change too
    kDirectoryMoved,        // the directory the program was started on is no longer where it was
    kReplacedWhileRewritten, // another file took the name while the file was rewritten in place
};

const std::error_category& FileErrorCategory();
std::error_code make_error_code(FileError e);

namespace std {
template <>
struct is_error_code_enum<FileError> : true_type {};
} // namespace std
