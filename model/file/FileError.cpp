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
        }
        return "unknown file error";
    }

    std::error_condition default_error_condition(int code) const noexcept override
    {
        if (static_cast<FileError>(code) == FileError::kNotRegularFile)
            return std::errc::invalid_argument;
        return std::errc::permission_denied;
    }
};

} // namespace

const std::error_category& FileErrorCategory()
{
    static const Category category;
    return category;
}

std::error_code make_error_code(FileError e)
{
    return {static_cast<int>(e), FileErrorCategory()};
}
