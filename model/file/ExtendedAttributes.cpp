/*
 * Makes one open file's extended attributes match another's: each attribute readable on the source
 * is written to the target unless the target already holds the same value, then any target
 * attribute whose name the source did not list is removed. Lists and values are sized first, then
 * read. A filesystem without attribute support reads as having none.
 */
#include "ExtendedAttributes.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include <sys/xattr.h>

#include "ThrowErrno.h"

namespace {

// Each list or value is asked for its size first; it may grow meanwhile, so a few rounds.
constexpr int kRounds = 8;

bool Unsupported(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP;
}

std::vector<std::string> Names(int fd)
{
    for (int round = 0; round < kRounds; ++round) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0 && Unsupported(errno))
            return {};
        if (size < 0)
            ThrowErrno("list the extended attributes");
        std::string list(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        // ERANGE means the list grew after it was sized, so size it again.
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            ThrowErrno("list the extended attributes");
        list.resize(static_cast<std::size_t>(got));
        std::vector<std::string> names;
        // For the list "a\0b\0": at 0 finds the zero at 1 and takes "a", at 2 finds the zero at 3
        // and takes "b", then at 4 ends the loop.
        for (std::size_t at = 0; at < list.size();) {
            const std::size_t end = list.find('\0', at);
            names.push_back(list.substr(at, end - at));
            at = end + 1;
        }
        return names;
    }
    // Reached only when every round met ERANGE.
    throw std::system_error(ERANGE, std::generic_category(), "list the extended attributes");
}

// The value of name, or false when this process may not read it or it is gone.
bool Value(int fd, const std::string& name, std::string& value)
{
    for (int round = 0; round < kRounds; ++round) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0 && (errno == ENODATA || errno == EACCES || errno == EPERM || Unsupported(errno)))
            return false;
        if (size < 0)
            ThrowErrno("read the extended attribute " + name);
        value.assign(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE)
            continue;
        // The attribute was removed between the two calls.
        if (got < 0 && errno == ENODATA)
            return false;
        if (got < 0)
            ThrowErrno("read the extended attribute " + name);
        value.resize(static_cast<std::size_t>(got));
        return true;
    }
    throw std::system_error(ERANGE, std::generic_category(), "read the extended attribute " + name);
}

} // namespace

void CarryExtendedAttributes(int from, int to)
{
    const std::vector<std::string> wanted = Names(from);
    for (const std::string& name : wanted) {
        std::string value, held;
        if (!Value(from, name, value))
            continue;
        // An equal value is left alone, so it is not rewritten.
        if (Value(to, name, held) && held == value)
            continue;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            ThrowErrno("carry the extended attribute " + name + " over to the new file");
    }
    for (const std::string& name : Names(to)) {
        if (std::find(wanted.begin(), wanted.end(), name) != wanted.end())
            continue;
        // ENODATA means the attribute went away after it was listed, which is the wanted end
        // state.
        if (::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA)
            ThrowErrno("remove the extended attribute " + name + " from the new file");
    }
}
