#include "BenchData.h"

#include <string>

std::vector<SSHHostInfo> MakeHosts(int n)
{
    std::vector<SSHHostInfo> hosts;
    hosts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const std::string ip = "10." + std::to_string(i >> 16 & 255) + "." + std::to_string(i >> 8 & 255) + "." +
                               std::to_string(i & 255);
        hosts.emplace_back(ip, 22 + i % 3000, "user" + std::to_string(i), "pw-" + std::to_string(i * 7919) + "-x&y");
    }
    return hosts;
}
