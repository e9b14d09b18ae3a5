#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <type_traits>

#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>

#include "SecretBuffer.h"

namespace host_xml_detail {

// Whatever the library writes through its stream lands in the same buffer as what the archive
// appends itself, in order (the stream has no buffer of its own), with each line feed as CR LF.
class CrLfStreamBuf : public std::streambuf {
public:
    explicit CrLfStreamBuf(SecretBuffer& out) : out_(out) {}

    void AppendCrLf(const char* s, std::size_t n); // each line feed as CR LF

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    SecretBuffer& out_;
};

// Built before the library's archive base, which keeps a reference to the stream and writes
// to it until its own destructor has run.
struct CrLfStream {
    explicit CrLfStream(SecretBuffer& out) : out(out), buf(out), stream(&buf) {}
    SecretBuffer& out;
    CrLfStreamBuf buf;
    std::ostream stream;
};

} // namespace host_xml_detail

// The library's XML output archive, writing into a buffer that is wiped when it is let go. The
// library still decides every element, attribute and count, and when each element starts and
// ends; the primitives it calls through the most derived archive (characters, escaped text
// values and numbers, and the start and end of an element, with the library's breaks, tabs and
// name check) append whole runs to the buffer instead of passing each character through the
// stream, and each line feed becomes CR LF as it is written. The closing root tag is written by
// Finish(), not by the destructor.
class HostXmlOArchive : private host_xml_detail::CrLfStream,
                        public boost::archive::xml_oarchive_impl<HostXmlOArchive> {
    using base = boost::archive::xml_oarchive_impl<HostXmlOArchive>;
    friend class boost::archive::detail::interface_oarchive<HostXmlOArchive>;
    friend class boost::archive::basic_xml_oarchive<HostXmlOArchive>;
    friend class boost::archive::save_access;

public:
    // Appends the header to out; the rest follows as objects are written.
    explicit HostXmlOArchive(SecretBuffer& out);
    ~HostXmlOArchive() override;

    // Writes the closing root tag: the archive is then complete.
    void Finish();

    void put(char c);
    void put(const char* s);

    // The format holds no binary values; the library's way of writing them would not see the
    // start tag that save_start leaves open.
    void save_binary(const void* address, std::size_t count) = delete;

protected:
    // The library's start and end of an element, with its name check, line breaks and
    // indentation, and the closing of a start tag before what the element holds. They keep
    // their own depth and open-tag state: the library's is out of reach. The name check costs
    // a table lookup per character here, where the library builds its table anew for each one.
    void save_start(const char* name);
    void save_end(const char* name);
    void end_preamble()
    {
        if (tag_open_) {
            out.Append('>');
            tag_open_ = false;
        }
    }

    template <class T>
    void save(const T& t)
    {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                      !std::is_same_v<T, signed char> && !std::is_same_v<T, unsigned char> &&
                      !std::is_same_v<T, wchar_t>)
            SaveNumber(t);
        else
            base::save(t);
    }
    void save(const boost::archive::version_type& t) { SaveNumber(static_cast<unsigned int>(t)); }
    void save(const boost::serialization::item_version_type& t) { SaveNumber(static_cast<unsigned int>(t)); }
    void save(const boost::serialization::collection_size_type& t) { SaveNumber(static_cast<std::size_t>(t)); }
    void save(const char* s);
    void save(const std::string& s);

private:
    void SaveNumber(long long v);
    void SaveNumber(unsigned long long v);
    void SaveNumber(int v) { SaveNumber(static_cast<long long>(v)); }
    void SaveNumber(long v) { SaveNumber(static_cast<long long>(v)); }
    void SaveNumber(short v) { SaveNumber(static_cast<long long>(v)); }
    void SaveNumber(unsigned int v) { SaveNumber(static_cast<unsigned long long>(v)); }
    void SaveNumber(unsigned long v) { SaveNumber(static_cast<unsigned long long>(v)); }
    void SaveNumber(unsigned short v) { SaveNumber(static_cast<unsigned long long>(v)); }
    void SaveEscaped(const char* s, std::size_t n);

    unsigned depth_ = 0;
    bool tag_open_ = false;     // a start tag written without its ">"
    bool end_own_line_ = false; // the next end tag goes on a line of its own
};

BOOST_SERIALIZATION_REGISTER_ARCHIVE(HostXmlOArchive)
