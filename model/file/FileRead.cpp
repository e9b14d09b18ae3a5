#include "FileRead.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <xxhash.h>

#include "FindFile.h"
#include "ThrowErrno.h"

namespace {

constexpr std::size_t kFirstPiece = 64 * 1024;
constexpr std::size_t kLargestPiece = 16 * 1024 * 1024;

// Room for one piece, left untouched until read() fills it, so that a piece counts only with
// what was read into it; wiped when given back.
class Piece {
public:
    explicit Piece(std::size_t room) : data_(new char[room]) {}
    Piece(Piece&& other) noexcept
        : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)), used_(std::exchange(other.used_, 0))
    {
    }
    Piece& operator=(Piece&&) = delete;
    ~Piece() { Release(); }
    void Release() noexcept
    {
        if (data_)
            explicit_bzero(data_.get(), used_);
        data_.reset();
        size_ = used_ = 0;
    }
    char* data() { return data_.get(); }
    std::string_view bytes() const { return {data_.get(), size_}; }
    void set_size(std::size_t size)
    {
        size_ = size;
        used_ = std::max(used_, size);
    }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t used_ = 0; // the most it ever held, all of which is wiped
};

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

SecretString ReadAll(int fd, const StartCheck& check_start, const std::string& what)
{
    std::vector<Piece> pieces;
    std::size_t total = 0;
    bool checked = !check_start;
    for (;;) {
        const std::size_t room = std::clamp(total, kFirstPiece, kLargestPiece);
        Piece piece(room);
        const std::size_t got = ReadAt(fd, piece.data(), room, static_cast<off_t>(total), what);
        piece.set_size(got);
        if (!checked && got > 0)
            checked = check_start(piece.bytes());
        total += got;
        pieces.push_back(std::move(piece));
        if (got < room)
            break;
    }
    SecretString all;
    all.reserve(total);
    for (Piece& piece : pieces) {
        all.append(piece.bytes());
        piece.Release(); // as soon as it is copied
    }
    return all;
}

std::uint64_t DigestOfFile(int fd, const std::string& what)
{
    const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(XXH3_createState(), &XXH3_freeState);
    if (!state || XXH3_64bits_reset(state.get()) != XXH_OK)
        throw std::bad_alloc();
    Piece piece(kFirstPiece);
    for (off_t offset = 0;;) {
        const std::size_t got = ReadAt(fd, piece.data(), kFirstPiece, offset, what);
        piece.set_size(got);
        XXH3_64bits_update(state.get(), piece.data(), got);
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
    FileContents contents;
    // Taken before the bytes: a write meanwhile then shows as a newer stamp, never an older one.
    contents.version = VersionOfDescriptor(found.file.get());
    contents.bytes = ReadAll(found.file.get(), check_start, found.name);
    contents.version.digest = ContentDigest(contents.bytes);
    return contents;
}

std::optional<FileStamp> StatFile(const std::string& path)
{
    FoundFile found;
    if (OpenFile(path, O_PATH, found) || !found.file.valid())
        return std::nullopt;
    return StampOfDescriptor(found.file.get());
}
