/*
 * Gives FileError its own std::error_category, named "file". message turns each code into words
 * that follow a file's name, and default_error_condition maps each code onto a generic std::errc
 * condition, so an error_code from make_error_code compares equal to that condition. The category
 * is one function-local static object, made on first use and shared by every code.
 */
#include "FileError.h"

#include <string>

namespace {

class Category : public std::error_category {
public:
    const char* name() const noexcept override { return "file"; }

    std::string message(int code) const override
    {
        switch (static_cast<FileError>(code)) {
        case FileError::kLinkOfAnotherUser:
            return "is a symbolic link that belongs to another user";
        case FileError::kFileOfAnotherUser:
            return "belongs to another user";
        case FileError::kNotRegularFile:
            return "is not a regular file";
        case FileError::kLockedElsewhere:
            return "is being saved by another copy of this program, which did not finish in time";
        case FileError::kHardLinked:
            return "has other names (hard links), which a rewrite in place would change as well";
        case FileError::kDirectoryMoved:
            return "is in a directory that was moved, renamed or removed since the program was started on it";
        case FileError::kReplacedWhileRewritten:
            return "was replaced by another file while it was being rewritten";
        }
        // Reached only by a value outside the enum, such as 0 or an int cast to FileError.
        return "unknown file error";
    }

    std::error_condition default_error_condition(int code) const noexcept override
    {
        switch (static_cast<FileError>(code)) {
        case FileError::kNotRegularFile:
            return std::errc::invalid_argument;
        case FileError::kLockedElsewhere:
        case FileError::kReplacedWhileRewritten:
            return std::errc::device_or_resource_busy;
        case FileError::kDirectoryMoved:
            return std::errc::no_such_file_or_directory;
        case FileError::kLinkOfAnotherUser:
        case FileError::kFileOfAnotherUser:
        case FileError::kHardLinked:
            // These three, and any value outside the enum, reach the final return.
            break;
        }
        return std::errc::permission_denied;
    }
};

} // namespace

const std::error_category& FileErrorCategory()
{
    // error_code compares categories by address, so every code must share this one object.
    static const Category category;
    return category;
}

std::error_code make_error_code(FileError e)
{
    return {static_cast<int>(e), FileErrorCategory()};
}
