#include "HostArchive.h"

#include <cerrno>
#include <sstream>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/vector.hpp>

#include "HostXmlIArchive.h"

namespace {

const char kListName[] = "host_list_";

// The file is written and read as a text-mode stream on the platform it comes from would:
// each line feed is stored as CR LF, and CR LF reads back as a line feed, inside values too.
std::string ToCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string FromCrLf(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            out += bytes[i];
    }
    return out;
}

} // namespace

std::string WriteHostArchive(const std::vector<SSHHostInfo>& list)
{
    std::ostringstream os;
    {
        boost::archive::xml_oarchive ar(os);
        ar << boost::serialization::make_nvp(kListName, list);
    }
    if (!os)
        throw boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error);
    std::string text = os.str();
    // The library ends the archive with one line end more than the format has.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0)
        text.pop_back();
    return ToCrLf(text);
}

void ReadHostArchive(const std::string& file, std::vector<SSHHostInfo>& list)
{
    std::istringstream is(FromCrLf(file));
    // The library appends strerror(errno) to some of its read errors; start from a clean
    // errno so that an earlier, unrelated failure is not shown as their cause.
    errno = 0;
    HostXmlIArchive ar(is);
    ar >> boost::serialization::make_nvp(kListName, list);
}
