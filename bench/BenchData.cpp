/*
 * Builds benchmark records: n small ones with distinct addresses and passwords, or one record
 * whose password has a chosen length.
 */
#include "BenchData.h"

#include <string>
#include <utility>

std::vector<SSHHostInfo> MakeHosts(int n)
{
    std::vector<SSHHostInfo> hosts;
    hosts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The index's three low bytes become the last octets: i = 258 gives 10.0.1.2.
        const std::string ip = "10." + std::to_string(i >> 16 & 255) + "." + std::to_string(i >> 8 & 255) + "." +
                               std::to_string(i & 255);
        hosts.emplace_back(ip, 22 + i % 3000, "user" + std::to_string(i), "pw-" + std::to_string(i * 7919) + "-x&y");
    }
    return hosts;
}

std::vector<SSHHostInfo> MakeHugeValue(std::size_t bytes)
{
    std::string password(bytes, 'p');
    for (std::size_t i = 0; i < bytes; ++i)
        password[i] = i % 64 == 63 ? '&' : static_cast<char>('a' + i % 26);
    return {SSHHostInfo("10.0.0.1", 22, "huge", std::move(password))};
}
