/*
 * Walks a path one name at a time, opening each with O_PATH and O_NOFOLLOW from the directory
 * reached so far, with a deque of the names still to visit. A symbolic link is checked with
 * MayFollow, read, and its target's names are put in front of the rest; an absolute target starts
 * again from "/". OpenFile runs FindFile, then opens the last name again with the access asked for
 * and retries while that open lands on another inode. SamePlace compares the holding directory by
 * inode, and the name.
 */
#include "FindFile.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "FileError.h"
#include "LinkRule.h"
#include "SameFile.h"
#include "ThrowErrno.h"

namespace {

// The kernel's own bound on links in one path.
constexpr int kMaxLinks = 40;
// A name that leads to another file each time it is opened is given up on after this many.
constexpr int kMaxSwaps = 40;

std::error_code Errno(int e)
{
    return {e, std::generic_category()};
}

void Stat(int fd, struct stat& st)
{
    if (::fstat(fd, &st) != 0)
        ThrowErrno("fstat");
}

// Puts the names of path in front of names, in order. "." is dropped but for a last one, which
// stands for a path that ends in a directory ("dir/", "dir/.").
void PushNames(const std::string& path, std::deque<std::string>& names)
{
    std::deque<std::string> parts;
    std::string::size_type start = 0;
    while (start <= path.size()) {
        std::string::size_type slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(start, slash - start);
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        start = slash + 1;
    }
    if (path.back() == '/' || path == "." || (path.size() >= 2 && path.compare(path.size() - 2, 2, "/.") == 0))
        parts.emplace_back(".");
    names.insert(names.begin(), parts.begin(), parts.end());
}

std::string LinkTarget(int link)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(link, "", target.data(), target.size());
    if (n < 0)
        ThrowErrno("readlink");
    // A result that fills the whole buffer may have been cut short, so it counts as too long
    // rather than as a shorter target.
    if (static_cast<std::size_t>(n) == target.size())
        throw std::system_error(ENAMETOOLONG, std::generic_category(), "readlink");
    target.resize(static_cast<std::size_t>(n));
    return target;
}

// Gives the walk its starting directory: the root for an absolute path or link target, otherwise
// the working directory.
std::error_code Start(bool absolute, FoundFile& out)
{
    UniqueFd start(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!start.valid())
        return ErrnoCode();
    Stat(start.get(), out.directory_status);
    out.directory = std::move(start);
    return {};
}

// Errors of the second open that mean the name now leads elsewhere than the finding saw.
bool Swapped(int error)
{
    return error == ENOENT || error == ELOOP || error == EISDIR || error == ENXIO || error == EWOULDBLOCK ||
           error == ENODEV;
}

} // namespace

std::error_code FindFile(const std::string& path, FoundFile& out)
{
    out = FoundFile();
    if (path.empty())
        return Errno(ENOENT);
    std::deque<std::string> names;
    PushNames(path, names);
    if (const std::error_code e = Start(path.front() == '/', out))
        return e;
    int links = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.front());
        names.pop_front();
        const bool last = names.empty();
        // A "." is skipped in the middle of a path. A last "." or ".." means the path names a
        // directory, which is refused; any other ".." is opened like a name.
        if (name == "." || (name == ".." && last)) {
            if (last)
                return Errno(EISDIR);
            continue;
        }
        UniqueFd next(::openat(out.directory.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) {
            // The directory is kept open and named, so the caller can create the file there.
            if (errno == ENOENT && last) {
                out.name = name;
                return {};
            }
            return ErrnoCode();
        }
        struct stat st;
        Stat(next.get(), st);
        if (S_ISLNK(st.st_mode)) {
            // The rule looks at the directory that holds the link, which is out.directory at this
            // point.
            if (!MayFollow(st, out.directory_status))
                return FileError::kLinkOfAnotherUser;
            if (++links > kMaxLinks)
                return Errno(ELOOP);
            const std::string target = LinkTarget(next.get());
            if (target.empty())
                return Errno(ENOENT);
            PushNames(target, names);
            // A relative target goes on from the link's own directory, which out.directory still
            // holds.
            if (target.front() == '/') {
                if (const std::error_code e = Start(true, out))
                    return e;
            }
            continue;
        }
        if (last) {
            out.name = name;
            out.file = std::move(next);
            out.status = st;
            return {};
        }
        if (!S_ISDIR(st.st_mode))
            return Errno(ENOTDIR);
        out.directory = std::move(next);
        out.directory_status = st;
    }
    return Errno(EISDIR); // no name at all: "/" alone
}

std::error_code OpenFile(const std::string& path, int access, FoundFile& out)
{
    // Each round starts the whole walk again, because a swapped name may sit anywhere on the path.
    for (int round = 0; round < kMaxSwaps; ++round) {
        if (const std::error_code e = FindFile(path, out))
            return e;
        if (!out.file.valid())
            return {};
        if (!S_ISREG(out.status.st_mode))
            return FileError::kNotRegularFile;
        if (access == O_PATH)
            return {};
        // O_NONBLOCK keeps a FIFO or device swapped in from blocking the open, and O_NOFOLLOW
        // makes a link swapped in fail with ELOOP, which counts as a swap.
        UniqueFd file(::openat(out.directory.get(), out.name.c_str(),
                               access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file.valid()) {
            if (Swapped(errno))
                continue;
            return ErrnoCode();
        }
        struct stat st;
        Stat(file.get(), st);
        // The open reached a different inode from the one the walk checked, so the name was
        // replaced in between.
        if (!SameFile(st, out.status))
            continue;
        out.file = std::move(file);
        out.status = st;
        return {};
    }
    return Errno(EBUSY);
}

UniqueFd OpenDirectoryForReading(const FoundFile& found)
{
    UniqueFd readable{::openat(found.directory.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // EACCES gives an invalid descriptor; any other failure throws.
    if (!readable.valid() && errno != EACCES)
        ThrowErrno("open the directory of " + found.name);
    return readable;
}

bool SamePlace(const FoundFile& a, const FoundFile& b)
{
    return SameFile(a.directory_status, b.directory_status) && a.name == b.name;
}
