#pragma once

// The records' texts are bytes (UTF-8 on Linux, but a file made on Windows in code page 936
// holds other bytes), and edit fields, list cells and the file hold the same bytes. Qt's
// strings are Unicode; this codec carries bytes through them without loss: a byte that is not
// part of valid UTF-8 becomes the private-use character U+10FE00 + byte, and that character
// becomes the byte again. A valid sequence that encodes a character of that range is escaped
// byte by byte too, so BytesFromQString(QStringFromBytes(b)) == b for every byte string b.

#include <string>
#include <string_view>

#include <QString>

constexpr char32_t kByteEscapeBase = 0x10FE00; // + byte (0x80 to 0xFF)

QString QStringFromBytes(std::string_view bytes);
// A lone surrogate, which no byte string decodes to, becomes U+FFFD.
std::string BytesFromQString(const QString& text);
