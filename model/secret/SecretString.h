#pragma once

#include <cstddef>
#include <new>
#include <string>

#include <string.h>

// Gives memory back only after overwriting it with zeros, in a way the compiler may not leave
// out: a string that grows leaves its old buffer behind, passwords and all.
template <class T>
struct WipingAllocator {
    using value_type = T;

    WipingAllocator() = default;
    template <class U>
    WipingAllocator(const WipingAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept
    {
        explicit_bzero(p, n * sizeof(T));
        // Unsized: clang declares the sized form only with -fsized-deallocation.
        ::operator delete(p);
    }

    template <class U>
    friend bool operator==(const WipingAllocator&, const WipingAllocator<U>&) noexcept
    {
        return true;
    }
    template <class U>
    friend bool operator!=(const WipingAllocator&, const WipingAllocator<U>&) noexcept
    {
        return false;
    }
};

// Bytes that hold passwords: the file's text, read or about to be written. Every buffer it
// gives back is wiped, and so is its own at the end, the short-string buffer inside the
// object included.
class SecretString : public std::basic_string<char, std::char_traits<char>, WipingAllocator<char>> {
public:
    using Base = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;
    using Base::Base;
    SecretString() = default;
    SecretString(const SecretString&) = default;
    SecretString(SecretString&&) = default;
    SecretString& operator=(const SecretString&) = default;
    SecretString& operator=(SecretString&&) = default;
    ~SecretString();
};
