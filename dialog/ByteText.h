#pragma once

// The records' texts are bytes: UTF-8 on Linux, but a file made on a Chinese Windows system
// holds its texts in that system's code page (GBK). Qt's strings are Unicode. A value is
// shown as what its bytes say: valid UTF-8 as such; else, where the bytes are valid GB18030
// (which GBK is part of), as those characters; else without loss: a byte that is not part of
// valid UTF-8 becomes the private-use character U+10FE00 + byte, and that character becomes
// the byte again (a valid sequence that encodes a character of that range is escaped byte by
// byte too). So BytesFromQString(QStringFromBytes(b)) == b for every value but one shown from
// the Windows code page, whose text comes back as UTF-8: where such a value must keep its
// bytes, its holder keeps them beside the text (FieldText.h).

#include <string>
#include <string_view>

#include <QString>

constexpr char32_t kByteEscapeBase = 0x10FE00; // + byte (0x80 to 0xFF)

QString QStringFromBytes(std::string_view bytes);
// Typed text as UTF-8, escaped bytes as themselves. A lone surrogate, which no byte string
// decodes to, becomes U+FFFD.
std::string BytesFromQString(const QString& text);
