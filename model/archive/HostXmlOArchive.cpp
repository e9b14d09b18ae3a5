#include "HostXmlOArchive.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_xml_oarchive.ipp>
#include <boost/archive/impl/xml_oarchive_impl.ipp>

#include "XmlEscape.h"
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

namespace {

// Room for a line end and the tabs of a depth, written eight at a time.
std::size_t LineBreakRoom(unsigned depth)
{
    return 2 + std::max(depth, 8u);
}

inline char* LineBreak(char* to, unsigned depth)
{
    *to++ = '\r';
    *to++ = '\n';
    if (depth > 8)
        return std::fill_n(to, depth, '\t');
    std::memcpy(to, "\t\t\t\t\t\t\t\t", 8);
    return to + depth;
}

// Names are short: two overlapping words, not a call to memcpy. A valid name holds nothing that
// the library's escaping of it would change.
inline char* CopyName(const char* name, std::size_t length, char* to)
{
    if (length >= 8 && length <= 16) {
        std::memcpy(to, name, 8);
        std::memcpy(to + length - 8, name + length - 8, 8);
    } else if (length >= 4 && length < 8) {
        std::memcpy(to, name, 4);
        std::memcpy(to + length - 4, name + length - 4, 4);
    } else {
        std::memcpy(to, name, length);
    }
    return to + length;
}

} // namespace

void HostXmlOArchive::save_start(const char* name)
{
    if (name == nullptr)
        return;
    const std::size_t length = CheckedXmlTagName(name);
    char* to = out.Room(1 + LineBreakRoom(depth_) + 1 + length);
    if (tag_open_)
        *to++ = '>';
    if (depth_ > 0)
        to = LineBreak(to, depth_);
    *to++ = '<';
    out.Advance(CopyName(name, length, to));
    ++depth_;
    tag_open_ = true;
    end_own_line_ = false;
}

void HostXmlOArchive::save_end(const char* name)
{
    if (name == nullptr)
        return;
    const std::size_t length = CheckedXmlTagName(name);
    --depth_;
    char* to = out.Room(1 + LineBreakRoom(depth_) + 2 + length + 1 + LineBreakRoom(0));
    if (tag_open_)
        *to++ = '>';
    if (end_own_line_)
        to = LineBreak(to, depth_);
    *to++ = '<';
    *to++ = '/';
    to = CopyName(name, length, to);
    *to++ = '>';
    if (depth_ == 0)
        to = LineBreak(to, 0);
    out.Advance(to);
    tag_open_ = false;
    end_own_line_ = true;
}

void HostXmlOArchive::save(const char* s)
{
    SaveEscaped(s, std::strlen(s));
}

void HostXmlOArchive::save(const std::string& s)
{
    SaveEscaped(s.data(), s.size());
}

void HostXmlOArchive::SaveEscaped(const char* s, std::size_t n)
{
    constexpr std::size_t kBlock = 64 * 1024;
    if (n <= kBlock) {
        out.Advance(EscapeXmlText(s, n, out.Room(n * 6 + 8)));
        return;
    }
    const char* const end = s + n;
    do {
        // A block at a time, with room for the longest escape of each of its bytes.
        const std::size_t block = std::min(static_cast<std::size_t>(end - s), kBlock);
        out.Advance(EscapeXmlText(s, block, out.Room(block * 6 + 8)));
        s += block;
    } while (s != end);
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
