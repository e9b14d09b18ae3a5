#include "HostXmlOArchive.h"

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

namespace {

// Appends [s, s + n) to out with each line feed as CR LF, whole runs between line feeds at
// a time.
void AppendCrLf(std::string& out, const char* s, std::size_t n)
{
    const char* const end = s + n;
    while (s != end) {
        const char* lf = static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(end - s)));
        if (lf == nullptr) {
            out.append(s, static_cast<std::size_t>(end - s));
            return;
        }
        out.append(s, static_cast<std::size_t>(lf - s));
        out += "\r\n";
        s = lf + 1;
    }
}

} // namespace

CrLfStringBuf::int_type CrLfStringBuf::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    AppendCrLf(out_, &ch, 1);
    return c;
}

std::streamsize CrLfStringBuf::xsputn(const char* s, std::streamsize n)
{
    AppendCrLf(out_, s, static_cast<std::size_t>(n));
    return n;
}

} // namespace host_xml_detail

// no_header: the header and the closing root tag are written here and in Finish(), since the
// library's destructor would write the closing tag through this class after it is gone.
HostXmlOArchive::HostXmlOArchive(std::string& out)
    : CrLfStringStream(out), base(stream, boost::archive::no_header), out_(out)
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
        out_ += "\r\n";
    else
        out_ += c;
}

void HostXmlOArchive::put(const char* s)
{
    host_xml_detail::AppendCrLf(out_, s, std::strlen(s));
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
    const char* run = s;
    const char* const end = s + n;
    for (const char* p = s; p != end; ++p) {
        if (!special[static_cast<unsigned char>(*p)])
            continue;
        out_.append(run, static_cast<std::size_t>(p - run));
        switch (*p) {
        case '<': out_ += "&lt;"; break;
        case '>': out_ += "&gt;"; break;
        case '&': out_ += "&amp;"; break;
        case '"': out_ += "&quot;"; break;
        case '\'': out_ += "&apos;"; break;
        default: out_ += "\r\n"; break;
        }
        run = p + 1;
    }
    out_.append(run, static_cast<std::size_t>(end - run));
}

// Decimal digits as the library's classic-locale stream writes them: a minus sign when
// negative, no plus sign, no grouping.
void HostXmlOArchive::SaveNumber(long long v)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    out_.append(digits, r.ptr);
}

void HostXmlOArchive::SaveNumber(unsigned long long v)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    out_.append(digits, r.ptr);
}
