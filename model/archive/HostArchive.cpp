#include "HostArchive.h"

#include <algorithm>

#include <boost/serialization/vector.hpp>

#include "HostXmlIArchive.h"
#include "HostXmlOArchive.h"
#include "Wipe.h"

namespace {

const char kListName[] = "host_list_";

// Returns the new end.
char* DropCrBeforeLf(char* begin, char* end)
{
    char* out = begin;
    for (char* in = begin; in != end; ++in) {
        if (!(*in == '\r' && in + 1 != end && in[1] == '\n'))
            *out++ = *in;
    }
    return out;
}

} // namespace

// The file is written as a text-mode stream on the platform it comes from would write it: each
// line feed is stored as CR LF, inside values too (the archive writes them so), and CR LF
// reads back as a line feed.
void WriteHostArchive(const std::vector<SSHHostInfo>& list, SecretString& file)
{
    file.clear();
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
}

std::string WriteHostArchive(const std::vector<SSHHostInfo>& list)
{
    SecretString file;
    WriteHostArchive(list, file);
    return std::string(file.data(), file.size());
}

void ReadHostArchive(SecretString& file, std::vector<SSHHostInfo>& list)
{
    file.resize(static_cast<std::size_t>(DropCrBeforeLf(file.data(), file.data() + file.size()) - file.data()));
    // Read in place: a large file is not copied again into a string stream.
    HostXmlIArchive ar(file);
    ar >> boost::serialization::make_nvp(kListName, list);
}

void ReadHostArchive(std::string file, std::vector<SSHHostInfo>& list)
{
    const WipeOnExit wipe(file);
    SecretString bytes(file.data(), file.size());
    ReadHostArchive(bytes, list);
}
