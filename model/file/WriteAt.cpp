/*
 * Writes a buffer at a file offset through repeated pwrite calls, and writes bytes from offset
 * zero while hashing them with XXH3 in the same pass.
 */
#include "WriteAt.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <system_error>

#include <unistd.h>
#include <xxhash.h>

void WriteAt(int fd, const char* data, std::size_t size, off_t offset, const std::string& what)
{
    while (size > 0) {
        // pwrite may write fewer bytes than asked, so data, size and offset move on by what was
        // written; an interrupted call is retried.
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "write " + what);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
}

std::uint64_t WriteDigested(int fd, std::string_view bytes, const std::string& what)
{
    // Small enough to stay in the processor's cache between the digest and the write.
    constexpr std::size_t kPiece = 256 * 1024;
    const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(XXH3_createState(), &XXH3_freeState);
    if (!state || XXH3_64bits_reset(state.get()) != XXH_OK)
        throw std::bad_alloc();
    // Each piece goes to the file offset equal to its place in bytes: 600 KiB goes as 256, 256 and
    // 88 KiB, and empty bytes write nothing.
    for (std::size_t offset = 0; offset < bytes.size(); offset += kPiece) {
        const std::size_t size = std::min(kPiece, bytes.size() - offset);
        XXH3_64bits_update(state.get(), bytes.data() + offset, size);
        WriteAt(fd, bytes.data() + offset, size, static_cast<off_t>(offset), what);
    }
    return XXH3_64bits_digest(state.get());
}
