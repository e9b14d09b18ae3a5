/*
 * Parses the archive's bytes with libxml2's pull reader and rebuilds the records without checking
 * the archive's structure. Reader owns the xmlTextReader for one call. Libxml2Load walks its nodes
 * and remembers the name of the last opened element, so a text node is stored in the field of that
 * name. Each closing item emits one record.
 */
#include "Libxml2Load.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <libxml/xmlreader.h>

namespace {

class Reader {
public:
    explicit Reader(const std::string& bytes)
        : reader_(xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, 0))
    {
        if (reader_ == nullptr)
            throw std::runtime_error("xmlReaderForMemory failed");
    }
    ~Reader() { xmlFreeTextReader(reader_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    xmlTextReaderPtr get() const { return reader_; }

private:
    xmlTextReaderPtr reader_;
};

const char* Text(const xmlChar* s)
{
    return reinterpret_cast<const char*>(s);
}

} // namespace

std::vector<SSHHostInfo> Libxml2Load(const std::string& bytes)
{
    Reader reader(bytes);
    std::vector<SSHHostInfo> hosts;
    std::string member;
    std::string hostname, username, password;
    // Reset at each opening item, so a record that lacks a member gets empty strings and port 0
    // rather than the previous item's values.
    int port = 0;
    int status;
    while ((status = xmlTextReaderRead(reader.get())) == 1) {
        switch (xmlTextReaderNodeType(reader.get())) {
        case XML_READER_TYPE_ELEMENT:
            member = Text(xmlTextReaderConstLocalName(reader.get()));
            if (member == "item") {
                hostname.clear();
                username.clear();
                password.clear();
                port = 0;
            }
            break;
        case XML_READER_TYPE_TEXT: {
            const char* value = Text(xmlTextReaderConstValue(reader.get()));
            if (member == "hostname_")
                hostname = value;
            else if (member == "port_")
                port = static_cast<int>(std::strtol(value, nullptr, 10));
            else if (member == "username_")
                username = value;
            else if (member == "password_")
                password = value;
            break;
        }
        case XML_READER_TYPE_END_ELEMENT:
            if (std::strcmp(Text(xmlTextReaderConstLocalName(reader.get())), "item") == 0)
                hosts.emplace_back(hostname, port, username, password);
            // Cleared at every end tag, so text that follows a member's close is not stored in
            // that member.
            member.clear();
            break;
        default:
            break;
        }
    }
    // xmlTextReaderRead returns 1 per node, 0 at the end and -1 on an error, so anything but 0
    // here means the bytes did not parse.
    if (status != 0)
        throw std::runtime_error("libxml2 could not parse the file");
    return hosts;
}
