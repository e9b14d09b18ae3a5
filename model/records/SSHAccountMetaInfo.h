#pragma once

#include <map>
#include <string>

#include <boost/serialization/access.hpp>

// A record the file format knows and that can be read back from an archive; no operation
// of the program creates, loads or saves one.
class SSHAccountMetaInfo {
public:
    std::string url_;
    std::string regex_;
    std::map<std::string, int> infomap_;

private:
    friend class boost::serialization::access;
    // Defined with the file's format, for its reading archive only (HostXmlIArchive), for the
    // record and for a std::vector of records.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};
