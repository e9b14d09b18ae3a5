#include "HostArchive.h"

#include <boost/serialization/vector.hpp>

#include "HostXmlIArchive.h"
#include "HostXmlOArchive.h"
#include "Wipe.h"

namespace {

const char kListName[] = "host_list_";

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

// The file is written as a text-mode stream on the platform it comes from would write it: each
// line feed is stored as CR LF, inside values too (the archive writes them so), and CR LF
// reads back as a line feed.
std::string WriteHostArchive(const std::vector<SSHHostInfo>& list)
{
    std::string file;
    // About 160 bytes for a record of the usual sizes; longer values let the string grow.
    file.reserve(512 + list.size() * 160);
    {
        HostXmlOArchive ar(file);
        ar << boost::serialization::make_nvp(kListName, list);
        ar.Finish();
    }
    // The library's stream ends the archive with one line end more than the format has.
    if (file.size() >= 4 && file.compare(file.size() - 4, 4, "\r\n\r\n") == 0)
        file.resize(file.size() - 2);
    return file;
}

void ReadHostArchive(std::string file, std::vector<SSHHostInfo>& list)
{
    const WipeOnExit wipe(file); // the text holds every password of the list
    DropCrBeforeLf(file);
    // Read in place: a large file is not copied again into a string stream.
    HostXmlIArchive ar(file);
    ar >> boost::serialization::make_nvp(kListName, list);
}
