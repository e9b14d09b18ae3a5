#pragma once

// Narrow text (bytes, UTF-8 on Linux) to Qt's strings and back, without loss, by the layer's
// byte codec: a byte that is not part of valid UTF-8 becomes a private-use character and
// that character becomes the byte again, so ToBytes(ToQString(b)) == b for every byte
// string b.

#include <string>

#include <QString>

namespace platform::qt {

QString ToQString(const std::string& bytes);   // bytes as Qt text
std::string ToBytes(const QString& text);      // Qt text as bytes; a lone surrogate becomes U+FFFD

} // namespace platform::qt
