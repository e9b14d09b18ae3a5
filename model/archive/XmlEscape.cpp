#include "XmlEscape.h"

#include <cstdint>
#include <cstring>

namespace {

char* EscapeByte(char c, char* to)
{
    switch (c) {
    case '<': std::memcpy(to, "&lt;", 4); return to + 4;
    case '>': std::memcpy(to, "&gt;", 4); return to + 4;
    case '&': std::memcpy(to, "&amp;", 5); return to + 5;
    case '"': std::memcpy(to, "&quot;", 6); return to + 6;
    case '\'': std::memcpy(to, "&apos;", 6); return to + 6;
    case '\n': std::memcpy(to, "\r\n", 2); return to + 2;
    default: *to = c; return to + 1;
    }
}

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

constexpr std::uint64_t Repeated(char c)
{
    return kOnes * static_cast<unsigned char>(c);
}

// The high bit of each zero byte of v; of the bytes after the first zero one (higher in the
// word) some may be marked too, so only the lowest mark is sure.
constexpr std::uint64_t ZeroBytes(std::uint64_t v)
{
    return (v - kOnes) & ~v & kHighs;
}

// The bytes of w that need escaping, the first of them surely. "&" and "'" differ only in their
// lowest bit, "<" and ">" only in their second, so four comparisons cover the six bytes.
constexpr std::uint64_t SpecialBytes(std::uint64_t w)
{
    return ZeroBytes(w ^ Repeated('\n')) | ZeroBytes(w ^ Repeated('"')) | ZeroBytes((w | kOnes) ^ Repeated('\'')) |
           ZeroBytes((w | 2 * kOnes) ^ Repeated('>'));
}

// The n < 8 bytes at s, the rest of the word zero (which needs no escaping).
std::uint64_t LoadShort(const char* s, std::size_t n)
{
    if (n >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, s, 4);
        std::memcpy(&last, s + n - 4, 4);
        return first | static_cast<std::uint64_t>(last) << 8 * (n - 4);
    }
    if (n >= 2) {
        std::uint16_t first, last;
        std::memcpy(&first, s, 2);
        std::memcpy(&last, s + n - 2, 2);
        return first | static_cast<std::uint64_t>(last) << 8 * (n - 2);
    }
    return n == 1 ? static_cast<unsigned char>(*s) : 0;
}

#endif

} // namespace

// Eight bytes at a time: each word is stored whole, and where it holds a byte to escape, the
// output goes on after the bytes before it, with its escape, and the input after it.
char* EscapeXmlText(const char* s, std::size_t n, char* to)
{
    const char* const end = s + n;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint64_t w;
    while (end - s >= 8) {
        std::memcpy(&w, s, 8);
        std::memcpy(to, &w, 8);
        const std::uint64_t special = SpecialBytes(w);
        if (special == 0) {
            s += 8;
            to += 8;
            continue;
        }
        const auto before = static_cast<std::size_t>(__builtin_ctzll(special) / 8);
        to = EscapeByte(s[before], to + before);
        s += before + 1;
    }
    while (s != end) {
        // The last eight bytes of the text with those done shifted out, where the text is that long.
        const auto rest = static_cast<std::size_t>(end - s);
        if (n >= 8) {
            std::memcpy(&w, end - 8, 8);
            w >>= 8 * (8 - rest);
        } else {
            w = LoadShort(s, rest);
        }
        std::memcpy(to, &w, 8);
        const std::uint64_t special = SpecialBytes(w);
        if (special == 0)
            return to + rest;
        const auto before = static_cast<std::size_t>(__builtin_ctzll(special) / 8);
        to = EscapeByte(s[before], to + before);
        s += before + 1;
    }
    return to;
#else
    for (; s != end; ++s)
        to = EscapeByte(*s, to);
    return to;
#endif
}
