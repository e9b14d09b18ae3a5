/*
 * Builds a record, copying the hostname and moving the other texts, and compares records member by
 * member, password included.
 */
#include "SSHHostInfo.h"

#include <utility>

SSHHostInfo::SSHHostInfo(const std::string& hostname, int port, std::string username, std::string password)
    : hostname_(hostname), port_(port), username_(std::move(username)), password_(std::move(password))
{
}

bool operator==(const SSHHostInfo& a, const SSHHostInfo& b)
{
    return a.hostname_ == b.hostname_ && a.port_ == b.port_ && a.username_ == b.username_ &&
           a.password_ == b.password_;
}
