#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "SSHHostInfo.h"

// n records of the sizes people keep: an IPv4 address, a port, a short user name and password.
std::vector<SSHHostInfo> MakeHosts(int n);

// One record whose password is bytes long (letters, with an ampersand now and then so that the
// writer escapes): the file of one huge value.
std::vector<SSHHostInfo> MakeHugeValue(std::size_t bytes);
