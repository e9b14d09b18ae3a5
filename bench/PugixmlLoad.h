#pragma once

#include <string>
#include <vector>

#include "SSHHostInfo.h"

// How far the loader is from the limit: the file's bytes parsed in place by pugixml (a DOM
// parser that decodes escapes and line ends where the bytes lie), then the same records built
// from the text of each item's hostname_, port_, username_ and password_.
std::vector<SSHHostInfo> PugixmlLoad(std::string bytes);
