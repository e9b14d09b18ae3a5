#include "HostXmlIArchive.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_archive_exception.hpp>

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_xml_iarchive.ipp>
#include <boost/archive/impl/xml_iarchive_impl.ipp>

#include "SSHHostInfo.h"

// A derived archive needs the library's archive templates instantiated for it.
template class boost::archive::detail::archive_serializer_map<HostXmlIArchive>;
template class boost::archive::basic_xml_iarchive<HostXmlIArchive>;
template class boost::archive::xml_iarchive_impl<HostXmlIArchive>;

namespace {

using boost::archive::archive_exception;
using boost::archive::xml_archive_exception;

// The library reports a file that ends where more is expected as a stream error and appends
// strerror(errno) to it. The archive reads bytes already in memory, where no system call
// fails, so that text never names the cause: the failure is raised as the format names it.
template <class Read, class Failure>
void ReadUntilEnd(Read read, const Failure& atEnd)
{
    try {
        read();
    } catch (const archive_exception& e) {
        if (e.code != archive_exception::input_stream_error)
            throw;
        boost::serialization::throw_exception(atEnd);
    }
}

const archive_exception kStreamError(archive_exception::input_stream_error);
const xml_archive_exception kSyntaxError(xml_archive_exception::xml_archive_parsing_error);

// A character reference's number, "&#" digits ";" or "&#x" hexadecimal digits ";", read as the
// library's grammar reads it: at least one digit, no sign, a number above UINT_MAX is no
// number, and the character stored is the number's lowest byte. Returns the length of the
// reference from "&#", or 0 where there is none.
std::size_t ReadCharacterReference(std::string_view at, char& c)
{
    const unsigned radix = at.size() > 2 && at[2] == 'x' ? 16 : 10;
    const std::size_t first = radix == 16 ? 3 : 2;
    unsigned value = 0;
    std::size_t i = first;
    for (; i < at.size(); ++i) {
        const char d = at[i];
        unsigned digit;
        if (d >= '0' && d <= '9')
            digit = static_cast<unsigned>(d - '0');
        else if (radix == 16 && d >= 'a' && d <= 'f')
            digit = static_cast<unsigned>(d - 'a' + 10);
        else if (radix == 16 && d >= 'A' && d <= 'F')
            digit = static_cast<unsigned>(d - 'A' + 10);
        else
            break;
        if (value > (UINT_MAX - digit) / radix)
            return 0;
        value = value * radix + digit;
    }
    if (i == first || i == at.size() || at[i] != ';')
        return 0;
    c = static_cast<char>(value);
    return i + 1;
}

// The length of the reference that at starts with, and its character in c; 0 where "&" starts
// none of the five named references nor a character reference.
std::size_t ReadReference(std::string_view at, char& c)
{
    struct Named {
        std::string_view text;
        char c;
    };
    static constexpr Named kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};
    for (const Named& named : kNamed) {
        if (at.substr(0, named.text.size()) == named.text) {
            c = named.c;
            return named.text.size();
        }
    }
    if (at.substr(0, 2) != "&#")
        return 0;
    return ReadCharacterReference(at, c);
}

// Passes the characters of a text value's bytes to out in runs, in order; false where an "&"
// starts no reference.
template <class Out>
bool DecodeText(std::string_view raw, Out out)
{
    while (!raw.empty()) {
        const std::size_t amp = raw.find('&');
        if (amp == std::string_view::npos) {
            out(raw);
            return true;
        }
        out(raw.substr(0, amp));
        raw.remove_prefix(amp);
        char c = 0;
        const std::size_t length = ReadReference(raw, c);
        if (length == 0)
            return false;
        out(std::string_view(&c, 1));
        raw.remove_prefix(length);
    }
    return true;
}

// The library's end tag: blanks, "</", a name, blanks, ">". A name starts with a letter, "_"
// or ":"; its letters are those of Latin-1, and "." "-", digits and the middle dot follow.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0xC0 && u != 0xD7 && u != 0xF7) || c == '_' ||
           c == ':';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-' || static_cast<unsigned char>(c) == 0xB7;
}

// The name in an end tag's bytes up to its ">"; false where they are no end tag.
bool ReadEndTag(std::string_view tag, std::string_view& name)
{
    while (!tag.empty() && IsBlank(tag.front()))
        tag.remove_prefix(1);
    while (!tag.empty() && IsBlank(tag.back()))
        tag.remove_suffix(1);
    if (tag.substr(0, 2) != "</" || tag.size() == 2 || !IsNameStart(tag[2]))
        return false;
    name = tag.substr(2);
    return std::all_of(name.begin(), name.end(), IsNameChar);
}

} // namespace

HostXmlInput::HostXmlInput(std::string_view bytes) : bytes_(bytes), stream_(&bytes_) {}

HostXmlInput::HostXmlInput(std::istream& is)
    : copy_(std::istreambuf_iterator<char>(is), std::istreambuf_iterator<char>()), bytes_(copy_), stream_(&bytes_)
{
}

HostXmlIArchive::HostXmlIArchive(std::string_view bytes) : HostXmlInput(bytes), base(stream_, 0)
{
    ReadHeader();
}

HostXmlIArchive::HostXmlIArchive(std::istream& is) : HostXmlInput(is), base(stream_, 0)
{
    ReadHeader();
}

void HostXmlIArchive::ReadHeader()
{
    // A file that ends before its header does is a header that does not match.
    ReadUntilEnd([this] { init(); }, kSyntaxError);
}

HostXmlIArchive::~HostXmlIArchive()
{
    // Nothing after the list is needed, and the library reads the closing root tag in its
    // destructor, where a file cut inside that tag throws and ends the process. A failed
    // stream makes it skip that read.
    get_is().setstate(std::ios::failbit);
}

void HostXmlIArchive::load_start(const char* name)
{
    ReadUntilEnd([this, name] { base::load_start(name); }, kStreamError);
    if (name != nullptr)
        ++depth_;
}

// The library's end-tag check, with the lengths compared before the names. The tag is read
// from the bytes in place: the library reads it through the stream one character at a time
// and parses a copy. As there, any failure to read one is a stream error.
void HostXmlIArchive::load_end(const char* name)
{
    if (name == nullptr)
        return;
    const std::string_view unread = bytes_.Unread();
    const std::size_t close = unread.find('>');
    std::string_view read;
    if (get_is().fail() || close == std::string_view::npos || !ReadEndTag(unread.substr(0, close), read))
        boost::serialization::throw_exception(kStreamError);
    bytes_.Consume(close + 1);
    // The outermost element's end tag is not compared, as the library does not compare it.
    if (--depth_ == 0)
        return;
    if (read != name)
        boost::serialization::throw_exception(
            xml_archive_exception(xml_archive_exception::xml_archive_tag_mismatch, name));
}

// The library reads a text value through the stream into a string of its own, one character
// at a time, parses that into another and assigns it to the value: three copies of it at once
// besides the file's. Here it is decoded from the bytes straight into the value, as the
// library's grammar decodes it: the value runs to the next "<", which is left for the end tag,
// and every "&" starts a reference. The value is measured first, so that a long value is
// allocated once and a damaged one not at all.
void HostXmlIArchive::load(std::string& text)
{
    const std::string_view unread = bytes_.Unread();
    const std::size_t end = unread.find('<');
    // A file that ends before the "<" ends inside the value.
    if (get_is().fail() || end == std::string_view::npos)
        boost::serialization::throw_exception(kSyntaxError);
    const std::string_view raw = unread.substr(0, end);
    std::size_t size = 0;
    if (!DecodeText(raw, [&size](std::string_view run) { size += run.size(); }))
        boost::serialization::throw_exception(kSyntaxError);
    text.clear();
    text.reserve(size);
    DecodeText(raw, [&text](std::string_view run) { text.append(run); });
    bytes_.Consume(end);
}

// White space may stand before a number as it may after it; the library reads numbers
// without skipping any.
void HostXmlIArchive::SkipBlanks()
{
    get_is() >> std::ws;
}

// Every stored item ends with its own end tag, "</item>", so a count beyond what the bytes
// left can hold cannot be read to the end; failing here keeps the library from reserving
// room for it. A count no list could hold is left to the list's own length check.
void HostXmlIArchive::load(boost::serialization::collection_size_type& count)
{
    SkipBlanks();
    base::load(count);
    const std::size_t n = count;
    const std::size_t item_end_tag = sizeof("</item>") - 1;
    if (n > bytes_.Unread().size() / item_end_tag && n <= std::vector<SSHHostInfo>().max_size())
        boost::serialization::throw_exception(kStreamError);
}
