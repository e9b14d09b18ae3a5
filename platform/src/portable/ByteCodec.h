#pragma once

// Narrow text (bytes, UTF-8 on Linux) to code points and back, without loss: a byte that is
// not part of valid UTF-8 (for example from a file made on Windows in code page 936) becomes
// the private-use character U+10FE00 + byte, and that character becomes the byte again.
// A valid sequence that encodes a character of that range is escaped byte by byte too, so
// EncodeCodePoints(DecodeBytes(b)) == b for every byte string b.

#include <string>

namespace platform {

constexpr char32_t kByteEscapeBase = 0x10FE00; // + byte (0x80 to 0xFF)

std::u32string DecodeBytes(const std::string& bytes);
std::string EncodeCodePoints(const std::u32string& text); // a surrogate or too large a value becomes U+FFFD

// The same, for wide strings (one UTF-32 code point per unit on Linux).
std::wstring WideFromBytes(const std::string& bytes);
std::string BytesFromWide(const std::wstring& text);

} // namespace platform
