#pragma once

#include <cstddef>
#include <string>

#include <boost/serialization/access.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

// One SSH host account. The record checks nothing: any bytes and any port
// value are held and written unchanged.
class SSHHostInfo {
public:
    SSHHostInfo(const std::string& hostname, int port, std::string username, std::string password);

    const std::string& hostname() const { return hostname_; }
    int port() const { return port_; }
    const std::string& username() const { return username_; }
    const std::string& password() const { return password_; }
    // The bytes of its three texts together, to size the file's buffer before it is written.
    std::size_t text_size() const { return hostname_.size() + username_.size() + password_.size(); }

    friend bool operator==(const SSHHostInfo& a, const SSHHostInfo& b);
    friend bool operator!=(const SSHHostInfo& a, const SSHHostInfo& b) { return !(a == b); }

private:
    // Only the loader makes empty records, and it overwrites all four members at once.
    // Keeping this constructor reachable by the serialization library alone also makes the
    // library's vector loader build each record just before it reads it and append it only
    // when complete, instead of resizing the list to the stored count up front.
    friend class boost::serialization::access;
    SSHHostInfo() = default;

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar & BOOST_SERIALIZATION_NVP(hostname_);
        ar & BOOST_SERIALIZATION_NVP(port_);
        ar & BOOST_SERIALIZATION_NVP(username_);
        ar & BOOST_SERIALIZATION_NVP(password_);
    }

    std::string hostname_;
    int port_ = 22;
    std::string username_;
    std::string password_;
};
