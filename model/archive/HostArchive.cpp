#include "HostArchive.h"

#include <string_view>

#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include "HostXmlIArchive.h"
#include "HostXmlOArchive.h"

namespace {

const char kListName[] = "host_list_";

// The list with a change made, saved exactly as the library saves a std::vector of records:
// a class of the library's default settings (its first element carries the same class
// attributes), its count, the records' class version as item_version, then each record as
// "item". Only the order in which the records are walked is its own.
class ChangedList {
public:
    ChangedList(const std::vector<SSHHostInfo>& list, const HostListChange& change) : list_(list), change_(change) {}

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const
    {
        const std::size_t n = change_.SizeOf(list_);
        const boost::serialization::collection_size_type count(n);
        ar << BOOST_SERIALIZATION_NVP(count);
        const boost::serialization::item_version_type item_version(boost::serialization::version<SSHHostInfo>::value);
        ar << BOOST_SERIALIZATION_NVP(item_version);
        for (std::size_t i = 0; i < n; ++i)
            ar << boost::serialization::make_nvp("item", change_.At(list_, i));
    }
    template <class Archive>
    void load(Archive&, const unsigned int); // never read: the reader reads a std::vector
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    const std::vector<SSHHostInfo>& list_;
    const HostListChange& change_;
};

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
std::size_t EstimatedSize(const std::vector<SSHHostInfo>& list, const HostListChange& change)
{
    const auto record = [](const SSHHostInfo& host) { return 136 + host.text_size() + host.text_size() / 8; };
    std::size_t size = 512;
    for (const SSHHostInfo& host : list)
        size += record(host);
    if (const SSHHostInfo* inserted = change.inserted())
        size += record(*inserted);
    return size;
}

} // namespace

// The file is written as a text-mode stream on the platform it comes from would write it: each
// line feed is stored as CR LF, inside values too (the archive writes them so), and CR LF
// reads back as a line feed.
void WriteHostArchive(const std::vector<SSHHostInfo>& list, const HostListChange& change, SecretBuffer& file)
{
    file.Reserve(file.size() + EstimatedSize(list, change));
    {
        HostXmlOArchive ar(file);
        const ChangedList changed(list, change);
        ar << boost::serialization::make_nvp(kListName, changed);
        ar.Finish();
    }
    // The library's stream ends the archive with one line end more than the format has.
    const std::string_view written = file.view();
    if (written.size() >= 4 && written.substr(written.size() - 4) == "\r\n\r\n")
        file.DropLast(2);
}

void WriteHostArchive(const std::vector<SSHHostInfo>& list, SecretBuffer& file)
{
    WriteHostArchive(list, HostListChange::None(), file);
}

std::string WriteHostArchive(const std::vector<SSHHostInfo>& list)
{
    SecretBuffer file;
    WriteHostArchive(list, file);
    return std::string(file.view());
}

void ReadHostArchive(SecretBuffer& file, std::vector<SSHHostInfo>& list)
{
    file.DropLast(static_cast<std::size_t>(file.data() + file.size() - DropCrBeforeLf(file.data(), file.data() + file.size())));
    // Read in place: a large file is not copied again into a string stream.
    HostXmlIArchive ar(file.view());
    ar >> boost::serialization::make_nvp(kListName, list);
}

void ReadHostArchive(const std::string& file, std::vector<SSHHostInfo>& list)
{
    SecretBuffer bytes;
    bytes.Append(file.data(), file.size());
    ReadHostArchive(bytes, list);
}
