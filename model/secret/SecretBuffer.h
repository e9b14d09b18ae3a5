#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// Memory that holds passwords: the file's bytes, read or about to be written. It is the one
// kind of memory the program wipes: every block it gives back, the ones left behind as it grew
// included, is overwritten with zeros first, in a way the compiler may not leave out. (The
// records and the dialog's list hold their own copies of the texts, which nothing wipes.)
//
// Bytes are written in order through a cursor into room made ahead. The room is not zeroed
// first (a string's resize would write every byte twice); instead the buffer remembers how far
// it was ever written, and wipes that much.
class SecretBuffer {
public:
    SecretBuffer() = default;
    SecretBuffer(SecretBuffer&& other) noexcept;
    SecretBuffer& operator=(SecretBuffer&& other) noexcept;
    SecretBuffer(const SecretBuffer&) = delete;
    SecretBuffer& operator=(const SecretBuffer&) = delete;
    ~SecretBuffer();

    // Room for at least n bytes in all, made now so that the writing does not move them.
    void Reserve(std::size_t n);

    // Room for n more bytes, not yet counted as written: write up to n bytes from the pointer
    // returned, then pass the end of what was written to Advance().
    char* Spare(std::size_t n)
    {
        if (static_cast<std::size_t>(end_ - cur_) < n)
            Grow(n);
        return cur_;
    }
    // The same room, all of it counted as written, for writers that write a little past the
    // end of what they keep.
    char* Room(std::size_t n)
    {
        char* const to = Spare(n);
        if (written_ < to + n)
            written_ = to + n;
        return to;
    }
    void Advance(char* to)
    {
        cur_ = to;
        if (written_ < to)
            written_ = to;
    }

    void Append(const char* s, std::size_t n)
    {
        if (n == 0)
            return; // an empty buffer has no room to copy nothing into
        char* to = Room(n);
        std::memcpy(to, s, n);
        cur_ = to + n;
    }
    void Append(char c) { *Room(1) = c; ++cur_; }

    // Forgets the last n bytes written (they are wiped with the rest).
    void DropLast(std::size_t n) { cur_ -= n; }

    char* data() { return begin_; }
    std::string_view view() const { return {begin_, size()}; }
    std::size_t size() const { return static_cast<std::size_t>(cur_ - begin_); }

private:
    void Grow(std::size_t n);
    void Release() noexcept;

    char* begin_ = nullptr;
    char* cur_ = nullptr;
    char* end_ = nullptr;
    char* written_ = nullptr; // the end of all that may have been written
};
