#include "ByteText.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace {

bool IsEscape(char32_t c) { return c >= kByteEscapeBase + 0x80 && c <= kByteEscapeBase + 0xFF; }

// Length of the valid UTF-8 sequence at bytes[i] and its code point; 0 when it is not one.
std::size_t ValidSequence(std::string_view bytes, std::size_t i, char32_t* out)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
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
    if (i + length > bytes.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80)
            return 0;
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

QString QStringFromBytes(std::string_view bytes)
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
        return QString::fromLatin1(QByteArrayView(bytes));
    std::u32string text;
    text.reserve(bytes.size());
    bool utf8 = true;
    std::size_t i = 0;
    while (i < bytes.size()) {
        char32_t c = 0;
        const std::size_t length = ValidSequence(bytes, i, &c);
        if (length == 0) {
            // Escape only the first byte: the next ones may start a valid sequence.
            text += kByteEscapeBase + static_cast<unsigned char>(bytes[i]);
            utf8 = false;
            ++i;
        } else if (IsEscape(c)) {
            // Valid, but read back it would stand for bytes: escaped byte by byte.
            for (std::size_t k = 0; k < length; ++k)
                text += kByteEscapeBase + static_cast<unsigned char>(bytes[i + k]);
            i += length;
        } else {
            text += c;
            i += length;
        }
    }
    if (!utf8) {
        // A file written on a Chinese Windows system holds its texts in the code page of that
        // system, whose characters GB18030 has all.
        QStringDecoder chinese("GB18030", QStringDecoder::Flag::Stateless);
        if (chinese.isValid()) {
            QString decoded = chinese.decode(QByteArrayView(bytes));
            if (!chinese.hasError())
                return decoded;
        }
    }
    return QString::fromUcs4(text.c_str(), static_cast<qsizetype>(text.size()));
}

std::string BytesFromQString(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        char32_t point;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            point = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            point = 0xFFFD;
        } else {
            point = c.unicode();
        }
        if (IsEscape(point))
            bytes += static_cast<char>(point - kByteEscapeBase);
        else
            AppendUtf8(bytes, point);
    }
    return bytes;
}
