#pragma once

#include <string>
#include <system_error>

// The directory the program was started on, as the user named it, made absolute against the
// working directory of the moment (before the program enters it). Its links are left as they
// are, so that the name is followed later as it was when the program entered it. Throws
// std::system_error when the working directory has no name.
std::string AbsoluteDirectory(const std::string& named);

// Whether the absolute name still leads to the working directory. FileError::kDirectoryMoved
// when it leads nowhere or to another directory (the one entered was moved, renamed or
// removed since); errno when it cannot be followed for another reason.
std::error_code StillTheWorkingDirectory(const std::string& named);
