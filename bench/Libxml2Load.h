#pragma once

#include <string>
#include <vector>

#include "SSHHostInfo.h"

// The load baseline: the file's bytes through libxml2's streaming reader, building the same
// records from the text values of hostname_, port_, username_ and password_. It checks no
// archive structure beyond that.
std::vector<SSHHostInfo> Libxml2Load(const std::string& bytes);
