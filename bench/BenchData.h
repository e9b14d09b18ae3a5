#pragma once

#include <string>
#include <vector>

#include "SSHHostInfo.h"

// n records of the sizes people keep: an IPv4 address, a port, a short user name and password.
std::vector<SSHHostInfo> MakeHosts(int n);

std::string ReadWholeFile(const std::string& path);

// A fresh directory that is the working directory while the object lives; the store's file
// goes there.
class BenchDir {
public:
    BenchDir();
    ~BenchDir();
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string previous_;
    std::string path_;
};
