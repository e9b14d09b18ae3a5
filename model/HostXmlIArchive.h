#pragma once

#include <istream>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>

// The library's XML input archive, mended where a damaged file could crash the process:
// - an end tag longer than the expected name made the library read past that name;
// - a list count far beyond what the file can hold made it reserve room for all of it;
// - a file cut inside the closing root tag made it throw from its destructor.
class HostXmlIArchive : public boost::archive::xml_iarchive_impl<HostXmlIArchive> {
    using base = boost::archive::xml_iarchive_impl<HostXmlIArchive>;
    friend class boost::archive::detail::interface_iarchive<HostXmlIArchive>;
    friend class boost::archive::basic_xml_iarchive<HostXmlIArchive>;
    friend class boost::archive::load_access;

public:
    explicit HostXmlIArchive(std::istream& is);
    ~HostXmlIArchive() override;

protected:
    void load_start(const char* name);
    void load_end(const char* name);

    template <class T>
    void load(T& t)
    {
        base::load(t);
    }
    void load(boost::serialization::collection_size_type& count);

private:
    unsigned depth_ = 0;
};

BOOST_SERIALIZATION_REGISTER_ARCHIVE(HostXmlIArchive)
