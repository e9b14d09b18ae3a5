#pragma once

#include <ostream>
#include <streambuf>
#include <cstring>
#include <string>
#include <type_traits>

#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>

#include "SecretString.h"

namespace host_xml_detail {

// The file's bytes, appended to a string through a cursor into room made ahead, so that an
// append is a copy, not a call. Whatever the library writes through its stream lands in the
// same place, in order (the stream has no buffer of its own), with each line feed as CR LF.
// The string is cut to what was written when the buffer ends.
class CrLfStringBuf : public std::streambuf {
public:
    explicit CrLfStringBuf(SecretString& out);
    ~CrLfStringBuf() override;

    void Append(const char* s, std::size_t n)
    {
        if (static_cast<std::size_t>(end_ - cur_) < n)
            Grow(n);
        std::memcpy(cur_, s, n);
        cur_ += n;
    }
    void Append(char c)
    {
        if (cur_ == end_)
            Grow(1);
        *cur_++ = c;
    }
    void AppendCrLf(const char* s, std::size_t n); // each line feed as CR LF
    // Room for n more bytes: write them from the pointer returned, then pass their end to Advance().
    char* Room(std::size_t n)
    {
        if (static_cast<std::size_t>(end_ - cur_) < n)
            Grow(n);
        return cur_;
    }
    void Advance(char* to) { cur_ = to; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    void Grow(std::size_t n);

    SecretString& out_;
    char* cur_;
    char* end_;
};

// Built before the library's archive base, which keeps a reference to the stream and writes
// to it until its own destructor has run.
struct CrLfStringStream {
    explicit CrLfStringStream(SecretString& out) : buf(out), stream(&buf) {}
    CrLfStringBuf buf;
    std::ostream stream;
};

} // namespace host_xml_detail

// The library's XML output archive, writing into a string whose every old buffer is wiped. The library still decides every
// tag, attribute, count and line; the primitives it calls through the most derived archive
// (characters, tag names, escaped text values and numbers) append whole runs to the string
// instead of passing each character through the stream, and each line feed becomes CR LF as
// it is written. The closing root tag is written by Finish(), not by the destructor.
class HostXmlOArchive : private host_xml_detail::CrLfStringStream,
                        public boost::archive::xml_oarchive_impl<HostXmlOArchive> {
    using base = boost::archive::xml_oarchive_impl<HostXmlOArchive>;
    friend class boost::archive::detail::interface_oarchive<HostXmlOArchive>;
    friend class boost::archive::basic_xml_oarchive<HostXmlOArchive>;
    friend class boost::archive::save_access;

public:
    // Appends the header to out; the rest follows as objects are written.
    explicit HostXmlOArchive(SecretString& out);
    ~HostXmlOArchive() override;

    // Writes the closing root tag: the archive is then complete.
    void Finish();

    void put(char c);
    void put(const char* s);

protected:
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
};

BOOST_SERIALIZATION_REGISTER_ARCHIVE(HostXmlOArchive)
