#include "HostArchive.h"

#include <algorithm>
#include <string_view>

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

// The bytes of the file, give or take: its fixed text, and each record's tags, line ends and
// port, its values and an eighth more for their escapes. Room reserved but not written costs
// nothing; a longer file makes the buffer grow.
std::size_t EstimatedSize(const std::vector<SSHHostInfo>& list)
{
    std::size_t size = 512;
    for (const SSHHostInfo& host : list)
        size += 136 + host.text_size() + host.text_size() / 8;
    return size;
}

} // namespace

// The file is written as a text-mode stream on the platform it comes from would write it: each
// line feed is stored as CR LF, inside values too (the archive writes them so), and CR LF
// reads back as a line feed.
void WriteHostArchive(const std::vector<SSHHostInfo>& list, SecretBuffer& file)
{
    file.Reserve(file.size() + EstimatedSize(list));
    {
        HostXmlOArchive ar(file);
        ar << boost::serialization::make_nvp(kListName, list);
        ar.Finish();
    }
    // The library's stream ends the archive with one line end more than the format has.
    const std::string_view written = file.view();
    if (written.size() >= 4 && written.substr(written.size() - 4) == "\r\n\r\n")
        file.DropLast(2);
}

std::string WriteHostArchive(const std::vector<SSHHostInfo>& list)
{
    SecretBuffer file;
    WriteHostArchive(list, file);
    return std::string(file.view());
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
