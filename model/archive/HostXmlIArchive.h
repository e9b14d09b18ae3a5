#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <type_traits>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>

#include "ByteStreamBuf.h"

// The stream that the library's archive reads, over the bytes of a file in memory. It is a base
// of the archive so that it exists before the library's archive takes it, and after it ends.
class HostXmlInput {
protected:
    explicit HostXmlInput(std::string_view bytes);
    explicit HostXmlInput(std::istream& is);

    std::string copy_; // the rest of a stream given in place of bytes
    ByteStreamBuf bytes_;
    std::istream stream_;
};

// The library's XML input archive, mended where a damaged file could crash the process:
// - an end tag longer than the expected name made the library read past that name;
// - a list count far beyond what the file can hold made it reserve room for all of it;
// - a file cut inside the closing root tag made it throw from its destructor.
// It also reads a number after blanks, which the library refuses, and names the failures of
// a file that ends too early as the format does, without the library's errno text.
// Text values are decoded straight from the bytes, not copied character by character through
// the stream and twice more as the library does.
class HostXmlIArchive : private HostXmlInput, public boost::archive::xml_iarchive_impl<HostXmlIArchive> {
    using base = boost::archive::xml_iarchive_impl<HostXmlIArchive>;
    friend class boost::archive::detail::interface_iarchive<HostXmlIArchive>;
    friend class boost::archive::basic_xml_iarchive<HostXmlIArchive>;
    friend class boost::archive::load_access;

public:
    // Reads the bytes in place; they must outlive the archive.
    explicit HostXmlIArchive(std::string_view bytes);
    // Reads a copy of the rest of the stream.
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
    void ReadHeader();
    bool ReadPlainStartTag();
    void SkipBlanks();
    bool TagsAhead(int n) const;

    unsigned depth_ = 0;
};

BOOST_SERIALIZATION_REGISTER_ARCHIVE(HostXmlIArchive)
