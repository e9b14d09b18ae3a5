#pragma once

// Narrow text (bytes, UTF-8 on Linux) to Qt's strings and back, without loss: a byte that is
// not part of valid UTF-8 (for example from a file made on Windows in code page 936) becomes
// the private-use character U+10FE00 + byte, and that character becomes the byte again.
// A valid sequence that encodes a character of that range is escaped byte by byte too, so
// ToBytes(ToQString(b)) == b for every byte string b.

#include <string>

#include <QString>

namespace platform::qt {

constexpr char32_t kByteEscapeBase = 0x10FE00; // + byte (0x80 to 0xFF)

QString ToQString(const std::string& bytes);   // bytes as Qt text
std::string ToBytes(const QString& text);      // Qt text as bytes; a lone surrogate becomes U+FFFD

std::u32string DecodeBytes(const std::string& bytes); // the same decoding, to code points
std::string EncodeCodePoints(const std::u32string& text);

} // namespace platform::qt
