#include "FileRead.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "FileOpen.h"

std::optional<FileContents> ReadFileContents(const std::string& name)
{
    OpenedFile opened;
    if (OpenFile(name, O_RDONLY, opened) || !opened.file.valid())
        return std::nullopt;
    const int fd = opened.file.get();
    FileContents contents;
    contents.stamp = StampOfDescriptor(fd);
    contents.bytes.resize(static_cast<std::size_t>(contents.stamp.size));
    std::size_t got = 0;
    while (got < contents.bytes.size()) {
        const ssize_t n = ::read(fd, contents.bytes.data() + got, contents.bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw std::system_error(errno, std::generic_category(), "read " + name);
        if (n == 0)
            break; // another writer cut it meanwhile
        got += static_cast<std::size_t>(n);
    }
    contents.bytes.resize(got);
    return contents;
}

std::optional<FileStamp> StatFile(const std::string& name)
{
    OpenedFile opened;
    if (OpenFile(name, O_PATH, opened) || !opened.file.valid())
        return std::nullopt;
    return StampOfDescriptor(opened.file.get());
}
