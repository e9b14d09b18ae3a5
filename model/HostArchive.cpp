#include "HostArchive.h"

#include <cerrno>
#include <sstream>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/stream.hpp>
#include <boost/serialization/vector.hpp>

#include "HostXmlIArchive.h"
#include "Wipe.h"

namespace {

const char kListName[] = "host_list_";

// The file is written and read as a text-mode stream on the platform it comes from would:
// each line feed is stored as CR LF, and CR LF reads back as a line feed, inside values too.
std::string ToCrLf(const std::string& text)
{
    std::string out;
    // No line the writer makes is shorter than eight bytes ("\t<item>" and its line feed);
    // only line feeds inside values can make the string grow once more.
    out.reserve(text.size() + text.size() / 8);
    // Whole runs between line feeds at a time: a large list is mostly such runs.
    std::size_t from = 0;
    for (std::size_t lf; (lf = text.find('\n', from)) != std::string::npos; from = lf + 1) {
        out.append(text, from, lf - from);
        out += "\r\n";
    }
    out.append(text, from, std::string::npos);
    return out;
}

void DropCrBeforeLf(std::string& bytes)
{
    auto out = bytes.begin();
    for (auto in = bytes.begin(); in != bytes.end(); ++in) {
        if (!(*in == '\r' && in + 1 != bytes.end() && in[1] == '\n'))
            *out++ = *in;
    }
    bytes.erase(out, bytes.end());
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

void ReadHostArchive(std::string file, std::vector<SSHHostInfo>& list)
{
    const WipeOnExit wipe(file); // the text holds every password of the list
    DropCrBeforeLf(file);
    // Read in place: a large file is not copied again into a string stream.
    boost::iostreams::stream<boost::iostreams::array_source> is(file.data(), file.size());
    // The library appends strerror(errno) to some of its read errors; start from a clean
    // errno so that an earlier, unrelated failure is not shown as their cause.
    errno = 0;
    HostXmlIArchive ar(is);
    ar >> boost::serialization::make_nvp(kListName, list);
}
