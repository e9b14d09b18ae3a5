/*
 * Grow moves the written bytes into a bigger block and frees the old one through Release, which
 * wipes only up to written_, the furthest point bytes may have reached.
 */
#include "SecretBuffer.h"

#include <algorithm>
#include <new>
#include <utility>

#include <string.h>

SecretBuffer::SecretBuffer(SecretBuffer&& other) noexcept
    : begin_(std::exchange(other.begin_, nullptr)), cur_(std::exchange(other.cur_, nullptr)),
      end_(std::exchange(other.end_, nullptr)), written_(std::exchange(other.written_, nullptr))
{
}

SecretBuffer& SecretBuffer::operator=(SecretBuffer&& other) noexcept
{
    if (this != &other) {
        Release();
        begin_ = std::exchange(other.begin_, nullptr);
        cur_ = std::exchange(other.cur_, nullptr);
        end_ = std::exchange(other.end_, nullptr);
        written_ = std::exchange(other.written_, nullptr);
    }
    return *this;
}

SecretBuffer::~SecretBuffer()
{
    Release();
}

void SecretBuffer::Reserve(std::size_t n)
{
    if (static_cast<std::size_t>(end_ - begin_) < n)
        Grow(n - size());
}

void SecretBuffer::Grow(std::size_t n)
{
    const std::size_t used = size();
    // Capacity doubles, or takes exactly what is asked when that is more: capacity 8, used 6 and
    // Grow(5) give 16.
    const std::size_t capacity = std::max(2 * static_cast<std::size_t>(end_ - begin_), used + n);
    char* const bigger = static_cast<char*>(::operator new(capacity));
    if (used != 0)
        std::memcpy(bigger, begin_, used);
    Release();
    begin_ = bigger;
    // Only the copied bytes count as written in the new block.
    cur_ = written_ = bigger + used;
    end_ = bigger + capacity;
}

void SecretBuffer::Release() noexcept
{
    if (begin_ == nullptr)
        return;
    explicit_bzero(begin_, static_cast<std::size_t>(written_ - begin_));
    ::operator delete(begin_);
    begin_ = cur_ = end_ = written_ = nullptr;
}
