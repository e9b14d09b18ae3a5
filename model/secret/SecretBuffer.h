#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// Bytes that hold passwords, written in order through a cursor into room made ahead. The room
// is not zeroed first (a string's resize would write every byte twice); instead the buffer
// remembers how far it was ever written, and wipes that much whenever it gives memory back.
class SecretBuffer {
public:
    SecretBuffer() = default;
    SecretBuffer(const SecretBuffer&) = delete;
    SecretBuffer& operator=(const SecretBuffer&) = delete;
    ~SecretBuffer();

    // Room for at least n bytes in all, made now so that the writing does not move them.
    void Reserve(std::size_t n);

    // Room for n more bytes: write them from the pointer returned, then pass their end to
    // Advance().
    char* Room(std::size_t n)
    {
        if (static_cast<std::size_t>(end_ - cur_) < n)
            Grow(n);
        if (written_ < cur_ + n)
            written_ = cur_ + n;
        return cur_;
    }
    void Advance(char* to) { cur_ = to; }

    void Append(const char* s, std::size_t n)
    {
        char* to = Room(n);
        std::memcpy(to, s, n);
        cur_ = to + n;
    }
    void Append(char c) { *Room(1) = c; ++cur_; }

    // Forgets the last n bytes written (they are wiped with the rest).
    void DropLast(std::size_t n) { cur_ -= n; }

    std::string_view view() const { return {begin_, static_cast<std::size_t>(cur_ - begin_)}; }
    std::size_t size() const { return static_cast<std::size_t>(cur_ - begin_); }

private:
    void Grow(std::size_t n);
    void Release() noexcept;

    char* begin_ = nullptr;
    char* cur_ = nullptr;
    char* end_ = nullptr;
    char* written_ = nullptr; // the end of all that may have been written
};
