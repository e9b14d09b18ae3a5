#include "HostXmlIArchive.h"

#include <iterator>
#include <vector>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_archive_exception.hpp>

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_xml_iarchive.ipp>
#include <boost/archive/impl/xml_iarchive_impl.ipp>

#include "HostXmlText.h"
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

// The library reads each tag into a string of its own up to its ">": a file that holds none
// where one is due (a hole of zeros behind a true header, say) would be copied whole first.
bool HostXmlIArchive::TagsAhead(int n) const
{
    std::string_view unread = bytes_.Unread();
    for (; n > 0; --n) {
        const std::size_t close = unread.find('>');
        if (close == std::string_view::npos)
            return false;
        unread.remove_prefix(close + 1);
    }
    return true;
}

void HostXmlIArchive::ReadHeader()
{
    // A file that ends before its header does is a header that does not match. The header is
    // three pieces, each up to its ">".
    if (!TagsAhead(3))
        boost::serialization::throw_exception(kSyntaxError);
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
    if (name != nullptr && !TagsAhead(1))
        boost::serialization::throw_exception(kStreamError);
    if (name != nullptr && ReadPlainStartTag()) {
        ++depth_;
        return;
    }
    ReadUntilEnd([this, name] { base::load_start(name); }, kStreamError);
    if (name != nullptr)
        ++depth_;
}

// A start tag of the plainest form, blanks, "<", an ASCII name and ">", as every member's is,
// read from the bytes in place: the library copies each tag through the stream and parses the
// copy with its whole grammar, the largest part of reading a file. Whatever else a start tag
// holds (attributes, which carry a class's version, another letter in its name, a blank before
// its ">", a damaged tag) is left where it is for the library. The library compares no start
// tag's name; it only forgets a class name that an earlier tag gave, as this does.
bool HostXmlIArchive::ReadPlainStartTag()
{
    if (get_is().fail())
        return false;
    const std::string_view unread = bytes_.Unread();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; };
    const auto nameChar = [&letter](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; };
    std::size_t i = 0;
    while (i < unread.size() && blank(unread[i]))
        ++i;
    if (i + 2 >= unread.size() || unread[i] != '<' || !letter(unread[i + 1]))
        return false;
    i += 2;
    while (i < unread.size() && nameChar(unread[i]))
        ++i;
    if (i == unread.size() || unread[i] != '>')
        return false;
    bytes_.Consume(i + 1);
    gimpl->rv.class_name.resize(0);
    return true;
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
    if (get_is().fail() || close == std::string_view::npos || !ReadXmlEndTag(unread.substr(0, close), read))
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
    if (!DecodeXmlText(raw, text))
        boost::serialization::throw_exception(kSyntaxError);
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
