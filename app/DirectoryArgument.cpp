/*
 * Returns argv[1] as given, but only when it is the sole argument.
 */
#include "DirectoryArgument.h"

std::optional<std::string> DirectoryArgument(int argc, const char* const* argv)
{
    if (argc != 2)
        return std::nullopt;
    return std::string(argv[1]);
}
