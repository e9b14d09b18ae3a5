#include "FileRead.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <xxhash.h>

#include "FindFile.h"
#include "ThrowErrno.h"

namespace {

constexpr std::size_t kFirstPiece = 64 * 1024;
constexpr std::size_t kLargestPiece = 16 * 1024 * 1024;

// Reads up to size bytes at offset; fewer only at the end of the file.
std::size_t ReadAt(int fd, char* data, std::size_t size, off_t offset, const std::string& what)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, data + got, size - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowErrno("read " + what);
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

} // namespace

FileContents ReadAll(int fd, const StartCheck& check_start, const std::string& what)
{
    // Read in pieces and put together once the size is known: a buffer that grew as it read
    // would hold its old rooms besides (a sanitizer's quarantine keeps them all).
    std::vector<SecretBuffer> pieces;
    std::size_t total = 0;
    bool checked = !check_start;
    for (;;) {
        const std::size_t room = std::clamp(total, kFirstPiece, kLargestPiece);
        SecretBuffer piece;
        char* const to = piece.Spare(room);
        const std::size_t got = ReadAt(fd, to, room, static_cast<off_t>(total), what);
        piece.Advance(to + got); // counted before the check may throw, so that it is wiped
        if (!checked && got > 0)
            checked = check_start(piece.view());
        total += got;
        pieces.push_back(std::move(piece));
        if (got < room)
            break;
    }
    FileContents contents;
    contents.bytes.Reserve(total);
    for (SecretBuffer& piece : pieces) {
        contents.bytes.Append(piece.data(), piece.size());
        piece = SecretBuffer(); // wiped and given back as soon as it is copied
    }
    contents.digest = ContentDigest(contents.bytes.view());
    return contents;
}

std::uint64_t ContentDigest(std::string_view bytes)
{
    return XXH3_64bits(bytes.data(), bytes.size());
}

std::uint64_t DigestOfFile(int fd, const std::string& what)
{
    const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(XXH3_createState(), &XXH3_freeState);
    if (!state || XXH3_64bits_reset(state.get()) != XXH_OK)
        throw std::bad_alloc();
    SecretBuffer piece;
    char* const data = piece.Room(kFirstPiece);
    for (off_t offset = 0;;) {
        const std::size_t got = ReadAt(fd, data, kFirstPiece, offset, what);
        XXH3_64bits_update(state.get(), data, got);
        offset += static_cast<off_t>(got);
        if (got < kFirstPiece)
            break;
    }
    return XXH3_64bits_digest(state.get());
}

std::optional<FileContents> ReadFileContents(const std::string& path, std::error_code& why,
                                             const StartCheck& check_start)
{
    FoundFile found;
    why = OpenFile(path, O_RDONLY, found);
    if (why || !found.file.valid())
        return std::nullopt;
    return ReadAll(found.file.get(), check_start, found.name);
}
