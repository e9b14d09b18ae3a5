#include "CommandLine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "ArgumentQuoting.h"
#include "ByteCodec.h"

namespace {

// Quotes one argument so that the Windows rules split it back out unchanged.
void AppendQuoted(std::wstring& line, const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote is escaped.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\'); // before the closing quote
    line += L'"';
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Argument 0 knows no escapes: between quotes it ends at the next quote, without them at the
// next blank. A program path holding a quote is written without quotes when it holds no blank
// and does not begin with a quote, and then splits back unchanged. One that can be written
// neither way loses its quotes, so that it still splits into one argument and the arguments
// after it keep their places.
void AppendProgram(std::wstring& line, const std::wstring& program)
{
    if (program.find(L'"') == std::wstring::npos) {
        line += L'"' + program + L'"';
    } else if (program.front() != L'"' && std::none_of(program.begin(), program.end(), IsBlank)) {
        line += program;
    } else {
        line += L'"';
        std::copy_if(program.begin(), program.end(), std::back_inserter(line), [](wchar_t c) { return c != L'"'; });
        line += L'"';
    }
}

// The splitting rules of CommandLineToArgvW.
std::vector<std::wstring> Split(const wchar_t* p)
{
    std::vector<std::wstring> arguments;
    // Argument 0, the program: up to the next blank, or between quotes; backslashes are plain.
    std::wstring program;
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"')
            program += *p++;
        if (*p == L'"')
            ++p;
    } else {
        while (*p && !IsBlank(*p))
            program += *p++;
    }
    arguments.push_back(program);
    while (true) {
        while (IsBlank(*p))
            ++p;
        if (*p == L'\0')
            break;
        std::wstring argument;
        bool quoted = false;
        while (*p && (quoted || !IsBlank(*p))) {
            if (*p == L'\\') {
                std::size_t n = 0;
                while (*p == L'\\') {
                    ++n;
                    ++p;
                }
                if (*p == L'"') {
                    argument.append(n / 2, L'\\');
                    if (n % 2 == 1) {
                        argument += L'"';
                        ++p;
                    }
                } else {
                    argument.append(n, L'\\');
                }
            } else if (*p == L'"') {
                ++p;
                if (quoted && *p == L'"') { // "" inside quotes: a quote, still quoted
                    argument += L'"';
                    ++p;
                } else {
                    quoted = !quoted;
                }
            } else {
                argument += *p++;
            }
        }
        arguments.push_back(argument);
    }
    return arguments;
}

} // namespace

namespace platform {

std::wstring JoinArguments(const std::vector<std::string>& arguments)
{
    std::wstring line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i == 0) {
            AppendProgram(line, WideFromBytes(arguments[0]));
        } else {
            line += L' ';
            AppendQuoted(line, WideFromBytes(arguments[i]));
        }
    }
    return line;
}

} // namespace platform

LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* count)
{
    if (commandLine == nullptr || count == nullptr)
        return nullptr;
    std::vector<std::wstring> arguments;
    if (*commandLine == L'\0') {
        arguments.push_back(L""); // Windows gives the program's path; there is none to give here
    } else {
        arguments = Split(commandLine);
    }
    // One block: the pointer array, then the strings.
    std::size_t bytes = (arguments.size() + 1) * sizeof(LPWSTR);
    for (const std::wstring& a : arguments)
        bytes += (a.size() + 1) * sizeof(wchar_t);
    void* block = std::malloc(bytes);
    if (block == nullptr)
        return nullptr;
    LPWSTR* argv = static_cast<LPWSTR*>(block);
    wchar_t* text = reinterpret_cast<wchar_t*>(argv + arguments.size() + 1);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        argv[i] = text;
        std::memcpy(text, arguments[i].c_str(), (arguments[i].size() + 1) * sizeof(wchar_t));
        text += arguments[i].size() + 1;
    }
    argv[arguments.size()] = nullptr;
    *count = static_cast<int>(arguments.size());
    return argv;
}

HLOCAL LocalFree(HLOCAL block)
{
    std::free(block);
    return nullptr;
}
