/*
 * Converts between the program's byte strings and QString: all-ASCII bytes map directly, other
 * bytes go through DecodeBytes, and the way back turns UTF-16 units into code points for
 * EncodeCodePoints.
 */
#include "qt/Text.h"

#include "portable/ByteCodec.h"

namespace platform::qt {

QString ToQString(const std::string& bytes)
{
    // Plain ASCII, the usual case, needs no decoding of its own.
    bool ascii = true;
    for (char b : bytes) {
        if (static_cast<unsigned char>(b) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::u32string text = DecodeBytes(bytes);
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToBytes(const QString& text)
{
    std::u32string points;
    points.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high surrogate followed by a low one forms one code point, e.g. U+D83D then U+DE00
        // give U+1F600, and the index skips the pair.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            points += QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            points += 0xFFFD;
        } else {
            points += c.unicode();
        }
    }
    return EncodeCodePoints(points);
}

} // namespace platform::qt
