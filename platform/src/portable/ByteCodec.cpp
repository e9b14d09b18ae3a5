/*
 * DecodeBytes walks the string with ValidSequence, taking each valid UTF-8 sequence as one code
 * point and turning any other byte into an escape. EncodeCodePoints reverses this: escapes become
 * their single byte again and every other code point is written as UTF-8 by AppendUtf8. The wide
 * functions only copy units between char32_t and wchar_t around those two.
 */
#include "ByteCodec.h"

namespace platform {

namespace {

// The range is U+10FE80 to U+10FEFF, 128 code points. Only bytes 0x80 to 0xFF are ever escaped,
// because every ASCII byte is a valid one-byte sequence.
bool IsEscape(char32_t c) { return c >= kByteEscapeBase + 0x80 && c <= kByteEscapeBase + 0xFF; }

// Length of the valid UTF-8 sequence at bytes[i] and its code point; 0 when it is not one.
std::size_t ValidSequence(const std::string& bytes, std::size_t i, char32_t* out)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, and 0xF5 and above would
    // exceed U+10FFFF. Continuation bytes 0x80 to 0xBF start nothing, so all of these return 0.
    const unsigned char b0 = byte(i);
    std::size_t length;
    char32_t c;
    if (b0 < 0x80) {
        *out = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is not valid, so its bytes are escaped one by
    // one.
    if (i + length > bytes.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80)
            return 0;
        // For E4 B8 AD, c starts as 4, becomes (4 << 6) | 0x38 = 0x138, then (0x138 << 6) | 0x2D =
        // 0x4E2D.
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not valid UTF-8.
    if ((length == 3 && c < 0x800) || (length == 4 && c < 0x10000) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    *out = c;
    return length;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::u32string DecodeBytes(const std::string& bytes)
{
    std::u32string text;
    // Each byte yields at most one code point, so this is the largest size the text can reach.
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        char32_t c = 0;
        const std::size_t length = ValidSequence(bytes, i, &c);
        // F4 8F BA 80 is valid UTF-8 for U+10FE80. Kept as one code point, it would encode back to
        // the single byte 0x80, so it is escaped as four code points instead.
        if (length == 0 || IsEscape(c)) {
            // Escape only the first byte: the next ones may start a valid sequence.
            text += kByteEscapeBase + static_cast<unsigned char>(bytes[i]);
            ++i;
        } else {
            text += c;
            i += length;
        }
    }
    return text;
}

std::string EncodeCodePoints(const std::u32string& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (char32_t c : text) {
        // The escape test must come first so that an escape yields its raw byte rather than the
        // UTF-8 form of U+10FExx.
        if (IsEscape(c))
            bytes += static_cast<char>(c - kByteEscapeBase);
        else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            AppendUtf8(bytes, 0xFFFD);
        else
            AppendUtf8(bytes, c);
    }
    return bytes;
}

std::wstring WideFromBytes(const std::string& bytes)
{
    const std::u32string points = DecodeBytes(bytes);
    return std::wstring(points.begin(), points.end());
}

std::string BytesFromWide(const std::wstring& text)
{
    return EncodeCodePoints(std::u32string(text.begin(), text.end()));
}

} // namespace platform
