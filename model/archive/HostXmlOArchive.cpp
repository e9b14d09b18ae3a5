#include "HostXmlOArchive.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_xml_oarchive.ipp>
#include <boost/archive/impl/xml_oarchive_impl.ipp>

#include "XmlTagName.h"

// A derived archive needs the library's archive templates instantiated for it.
template class boost::archive::detail::archive_serializer_map<HostXmlOArchive>;
template class boost::archive::basic_xml_oarchive<HostXmlOArchive>;
template class boost::archive::xml_oarchive_impl<HostXmlOArchive>;

namespace host_xml_detail {

// Whole runs between line feeds at a time.
void CrLfStreamBuf::AppendCrLf(const char* s, std::size_t n)
{
    const char* const end = s + n;
    while (s != end) {
        const char* lf = static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(end - s)));
        if (lf == nullptr) {
            out_.Append(s, static_cast<std::size_t>(end - s));
            return;
        }
        out_.Append(s, static_cast<std::size_t>(lf - s));
        out_.Append("\r\n", 2);
        s = lf + 1;
    }
}

CrLfStreamBuf::int_type CrLfStreamBuf::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    AppendCrLf(&ch, 1);
    return c;
}

std::streamsize CrLfStreamBuf::xsputn(const char* s, std::streamsize n)
{
    AppendCrLf(s, static_cast<std::size_t>(n));
    return n;
}

} // namespace host_xml_detail

// no_header: the header and the closing root tag are written here and in Finish(), since the
// library's destructor would write the closing tag through this class after it is gone.
HostXmlOArchive::HostXmlOArchive(SecretBuffer& out)
    : CrLfStream(out), base(stream, boost::archive::no_header)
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
        out.Append("\r\n", 2);
    else
        out.Append(c);
}

void HostXmlOArchive::put(const char* s)
{
    buf.AppendCrLf(s, std::strlen(s));
}

char* HostXmlOArchive::LineBreak(char* to, unsigned depth)
{
    *to++ = '\r';
    *to++ = '\n';
    for (; depth != 0; --depth) // a tab or two: no call to memset for them
        *to++ = '\t';
    return to;
}

// A valid name holds nothing that the library's escaping of it would change.
void HostXmlOArchive::save_start(const char* name)
{
    if (name == nullptr)
        return;
    const std::size_t length = CheckedXmlTagName(name);
    end_preamble();
    char* to = out.Room(2 + depth_ + 1 + length);
    if (depth_ > 0)
        to = LineBreak(to, depth_);
    ++depth_;
    *to++ = '<';
    std::memcpy(to, name, length);
    out.Advance(to + length);
    tag_open_ = true;
    end_own_line_ = false;
}

void HostXmlOArchive::save_end(const char* name)
{
    if (name == nullptr)
        return;
    const std::size_t length = CheckedXmlTagName(name);
    end_preamble();
    --depth_;
    char* to = out.Room(2 + depth_ + 2 + length + 1 + 2);
    if (end_own_line_)
        to = LineBreak(to, depth_);
    end_own_line_ = true;
    *to++ = '<';
    *to++ = '/';
    std::memcpy(to, name, length);
    to += length;
    *to++ = '>';
    if (depth_ == 0)
        to = LineBreak(to, 0);
    out.Advance(to);
}

void HostXmlOArchive::end_preamble()
{
    if (tag_open_) {
        out.Append('>');
        tag_open_ = false;
    }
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
        char* to = out.Room(block * 6);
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
        out.Advance(to);
    }
}

// Decimal digits as the library's classic-locale stream writes them: a minus sign when
// negative, no plus sign, no grouping.
void HostXmlOArchive::SaveNumber(long long v)
{
    char* to = out.Room(24);
    out.Advance(std::to_chars(to, to + 24, v).ptr);
}

void HostXmlOArchive::SaveNumber(unsigned long long v)
{
    char* to = out.Room(24);
    out.Advance(std::to_chars(to, to + 24, v).ptr);
}
