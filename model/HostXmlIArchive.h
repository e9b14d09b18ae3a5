#pragma once

#include <istream>
#include <string>
#include <type_traits>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>

// The library's XML input archive, mended where a damaged file could crash the process:
// - an end tag longer than the expected name made the library read past that name;
// - a list count far beyond what the file can hold made it reserve room for all of it;
// - a file cut inside the closing root tag made it throw from its destructor.
// It also reads a number after blanks, which the library refuses, and names the failures of
// a file that ends too early as the format does, without the library's errno text.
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

    // Every other value the file holds is a number.
    template <class T>
    void load(T& t)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, boost::serialization::item_version_type>,
                      "a value of the file is a text or a number");
        SkipBlanks();
        base::load(t);
    }
    void load(boost::serialization::collection_size_type& count);
    void load(std::string& text);

private:
    void SkipBlanks();

    unsigned depth_ = 0;
};

BOOST_SERIALIZATION_REGISTER_ARCHIVE(HostXmlIArchive)
