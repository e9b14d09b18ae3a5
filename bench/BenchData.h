#pragma once

#include <string>
#include <vector>

#include "SSHHostInfo.h"

// n records of the sizes people keep: an IPv4 address, a port, a short user name and password.
std::vector<SSHHostInfo> MakeHosts(int n);
