#include "HostXmlOArchive.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_xml_oarchive.ipp>
#include <boost/archive/impl/xml_oarchive_impl.ipp>

// A derived archive needs the library's archive templates instantiated for it.
template class boost::archive::detail::archive_serializer_map<HostXmlOArchive>;
template class boost::archive::basic_xml_oarchive<HostXmlOArchive>;
template class boost::archive::xml_oarchive_impl<HostXmlOArchive>;

namespace host_xml_detail {

CrLfStringBuf::CrLfStringBuf(SecretString& out) : out_(out)
{
    const std::size_t used = out_.size();
    out_.resize(std::max(out_.capacity(), used + 4096));
    cur_ = out_.data() + used;
    end_ = out_.data() + out_.size();
}

CrLfStringBuf::~CrLfStringBuf()
{
    out_.resize(static_cast<std::size_t>(cur_ - out_.data()));
}

void CrLfStringBuf::Grow(std::size_t n)
{
    const std::size_t used = static_cast<std::size_t>(cur_ - out_.data());
    out_.resize(std::max(out_.size() * 2, used + n));
    cur_ = out_.data() + used;
    end_ = out_.data() + out_.size();
}

// Whole runs between line feeds at a time.
void CrLfStringBuf::AppendCrLf(const char* s, std::size_t n)
{
    const char* const end = s + n;
    while (s != end) {
        const char* lf = static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(end - s)));
        if (lf == nullptr) {
            Append(s, static_cast<std::size_t>(end - s));
            return;
        }
        Append(s, static_cast<std::size_t>(lf - s));
        Append("\r\n", 2);
        s = lf + 1;
    }
}

CrLfStringBuf::int_type CrLfStringBuf::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    AppendCrLf(&ch, 1);
    return c;
}

std::streamsize CrLfStringBuf::xsputn(const char* s, std::streamsize n)
{
    AppendCrLf(s, static_cast<std::size_t>(n));
    return n;
}

} // namespace host_xml_detail

// no_header: the header and the closing root tag are written here and in Finish(), since the
// library's destructor would write the closing tag through this class after it is gone.
HostXmlOArchive::HostXmlOArchive(SecretString& out)
    : CrLfStringStream(out), base(stream, boost::archive::no_header)
{
    init();
}

HostXmlOArchive::~HostXmlOArchive() = default;

void HostXmlOArchive::Finish()
{
    windup();
}

void HostXmlOArchive::put(char c)
{
    if (c == '\n')
        buf.Append("\r\n", 2);
    else
        buf.Append(c);
}

void HostXmlOArchive::put(const char* s)
{
    buf.AppendCrLf(s, std::strlen(s));
}

void HostXmlOArchive::save(const char* s)
{
    SaveEscaped(s, std::strlen(s));
}

void HostXmlOArchive::save(const std::string& s)
{
    SaveEscaped(s.data(), s.size());
}

// The library's escapes for the five XML special characters; every other byte as it is, a
// line feed as CR LF.
void HostXmlOArchive::SaveEscaped(const char* s, std::size_t n)
{
    static const auto special = [] {
        std::array<bool, 256> table{};
        for (unsigned char c : {'<', '>', '&', '"', '\'', '\n'})
            table[c] = true;
        return table;
    }();
    const char* const end = s + n;
    while (s != end) {
        // A block at a time, with room for the longest escape of each of its bytes.
        const std::size_t block = std::min<std::size_t>(static_cast<std::size_t>(end - s), 64 * 1024);
        char* to = buf.Room(block * 6);
        for (const char* const stop = s + block; s != stop; ++s) {
            const char c = *s;
            if (!special[static_cast<unsigned char>(c)]) {
                *to++ = c;
                continue;
            }
            const char* escape;
            std::size_t length;
            switch (c) {
            case '<': escape = "&lt;"; length = 4; break;
            case '>': escape = "&gt;"; length = 4; break;
            case '&': escape = "&amp;"; length = 5; break;
            case '"': escape = "&quot;"; length = 6; break;
            case '\'': escape = "&apos;"; length = 6; break;
            default: escape = "\r\n"; length = 2; break;
            }
            std::memcpy(to, escape, length);
            to += length;
        }
        buf.Advance(to);
    }
}

// Decimal digits as the library's classic-locale stream writes them: a minus sign when
// negative, no plus sign, no grouping.
void HostXmlOArchive::SaveNumber(long long v)
{
    char* to = buf.Room(24);
    buf.Advance(std::to_chars(to, to + 24, v).ptr);
}

void HostXmlOArchive::SaveNumber(unsigned long long v)
{
    char* to = buf.Room(24);
    buf.Advance(std::to_chars(to, to + 24, v).ptr);
}
