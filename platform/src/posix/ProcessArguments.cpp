// The process's own arguments and working directory, on the system's calls.

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "CommandLine.h"
#include "portable/ArgumentQuoting.h"
#include "portable/ByteCodec.h"

namespace {

// Empty until SetProcessArguments or the first GetCommandLineW call. Only while it is empty does
// GetCommandLineW read /proc.
std::optional<std::vector<std::string>>& Arguments()
{
    static std::optional<std::vector<std::string>> arguments;
    return arguments;
}

std::vector<std::string> ReadProcCmdline()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    // The file holds each argument followed by a NUL, so "a\0\0b\0" splits into "a", "" and "b".
    // The trailing NUL adds no empty argument, because the loop stops once start reaches the size.
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::string::size_type start = 0;
    while (start < all.size()) {
        const std::string::size_type end = all.find('\0', start);
        arguments.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // A last argument with no NUL after it is still kept whole.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return arguments;
}

} // namespace

namespace platform {
void SetProcessArguments(std::vector<std::string> arguments) { Arguments() = std::move(arguments); }
} // namespace platform

LPWSTR GetCommandLineW()
{
    static std::wstring line; // like Windows' buffer: valid until the next call changes it
    if (!Arguments())
        Arguments() = ReadProcCmdline();
    // The line is rebuilt on every call, so text behind an earlier returned pointer is
    // overwritten.
    line = platform::JoinArguments(*Arguments());
    return line.data();
}

BOOL SetCurrentDirectoryW(LPCWSTR path)
{
    if (path == nullptr)
        return FALSE;
    // The path goes through the byte codec, so escaped code points become their original bytes
    // again in the name passed to chdir.
    return ::chdir(platform::BytesFromWide(path).c_str()) == 0 ? TRUE : FALSE;
}
