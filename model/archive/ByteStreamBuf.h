#pragma once

#include <cstddef>
#include <streambuf>
#include <string_view>

// A read-only stream buffer over bytes in memory that shows the bytes not yet read, so that a
// reader can take a long run of them at once instead of one character at a time. The bytes
// are never written: putting back a character only steps back over the same byte.
class ByteStreamBuf : public std::streambuf {
public:
    explicit ByteStreamBuf(std::string_view bytes);
    ByteStreamBuf(const ByteStreamBuf&) = delete;
    ByteStreamBuf& operator=(const ByteStreamBuf&) = delete;

    // The bytes from the read position to the end.
    std::string_view Unread() const
    {
        return {gptr(), static_cast<std::size_t>(egptr() - gptr())};
    }

    // Moves the read position n bytes on; n is at most Unread().size().
    void Consume(std::size_t n)
    {
        setg(eback(), gptr() + n, egptr());
    }
};
