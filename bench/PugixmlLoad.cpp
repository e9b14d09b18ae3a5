/*
 * Parses the bytes in place with pugixml, so the by-value string is the buffer the document's
 * nodes point into, and it lives as long as the document. Then each item under
 * boost_serialization/host_list_ becomes a record.
 */
#include "PugixmlLoad.h"

#include <cstdlib>
#include <stdexcept>

#include <pugixml.hpp>

std::vector<SSHHostInfo> PugixmlLoad(std::string bytes)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(bytes.data(), bytes.size());
    if (!parsed)
        throw std::runtime_error(std::string("pugixml could not parse the file: ") + parsed.description());
    const pugi::xml_node list = document.child("boost_serialization").child("host_list_");
    std::vector<SSHHostInfo> hosts;
    // A missing count gives child_value's empty string, so strtoull returns 0 and nothing is
    // reserved. Missing members likewise give empty text and port 0.
    hosts.reserve(static_cast<std::size_t>(std::strtoull(list.child_value("count"), nullptr, 10)));
    for (pugi::xml_node item = list.child("item"); item; item = item.next_sibling("item")) {
        hosts.emplace_back(item.child_value("hostname_"),
                           static_cast<int>(std::strtol(item.child_value("port_"), nullptr, 10)),
                           item.child_value("username_"), item.child_value("password_"));
    }
    return hosts;
}
