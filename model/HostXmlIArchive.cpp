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

HostXmlIArchive::HostXmlIArchive(std::istream& is) : base(is, 0)
{
    init();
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
    base::load_start(name);
    if (name != nullptr)
        ++depth_;
}

// The library's own end-tag check, with the lengths compared before the names.
void HostXmlIArchive::load_end(const char* name)
{
    using boost::archive::archive_exception;
    using boost::archive::xml_archive_exception;
    if (name == nullptr)
        return;
    if (!gimpl->parse_end_tag(get_is()))
        boost::serialization::throw_exception(archive_exception(archive_exception::input_stream_error));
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
void HostXmlIArchive::load(boost::serialization::collection_size_type& count)
{
    base::load(count);
    std::istream& is = get_is();
    const std::streampos here = is.tellg();
    if (here < 0)
        return;
    is.seekg(0, std::ios::end);
    const std::streamoff left = is.tellg() - here;
    is.seekg(here);
    if (!is)
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
    const std::size_t n = count;
    const std::size_t item_end_tag = sizeof("</item>") - 1;
    if (n > static_cast<std::size_t>(left) / item_end_tag && n <= std::vector<SSHHostInfo>().max_size())
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
}
