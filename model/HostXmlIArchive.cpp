#include "HostXmlIArchive.h"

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

} // namespace

HostXmlIArchive::HostXmlIArchive(std::istream& is) : base(is, 0)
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

// The library's own end-tag check, with the lengths compared before the names.
void HostXmlIArchive::load_end(const char* name)
{
    if (name == nullptr)
        return;
    ReadUntilEnd(
        [this] {
            if (!gimpl->parse_end_tag(get_is()))
                boost::serialization::throw_exception(kStreamError);
        },
        kStreamError);
    // The outermost element's end tag is not compared, as the library does not compare it.
    if (--depth_ == 0)
        return;
    if (gimpl->rv.object_name != name)
        boost::serialization::throw_exception(
            xml_archive_exception(xml_archive_exception::xml_archive_tag_mismatch, name));
}

// Every stored item ends with its own end tag, "</item>", so a count beyond what the bytes
// left can hold cannot be read to the end; failing here keeps the library from reserving
// room for it. A count no list could hold is left to the list's own length check.
// A text value runs to the next "<"; a file that ends before one ends inside the value.
void HostXmlIArchive::load(std::string& text)
{
    ReadUntilEnd([this, &text] { base::load(text); }, kSyntaxError);
}

// White space may stand before a number as it may after it; the library reads numbers
// without skipping any.
void HostXmlIArchive::SkipBlanks()
{
    get_is() >> std::ws;
}

void HostXmlIArchive::load(boost::serialization::collection_size_type& count)
{
    SkipBlanks();
    base::load(count);
    std::istream& is = get_is();
    const std::streampos here = is.tellg();
    if (here < 0)
        return;
    is.seekg(0, std::ios::end);
    const std::streamoff left = is.tellg() - here;
    is.seekg(here);
    if (!is)
        boost::serialization::throw_exception(kStreamError);
    const std::size_t n = count;
    const std::size_t item_end_tag = sizeof("</item>") - 1;
    if (n > static_cast<std::size_t>(left) / item_end_tag && n <= std::vector<SSHHostInfo>().max_size())
        boost::serialization::throw_exception(kStreamError);
}
