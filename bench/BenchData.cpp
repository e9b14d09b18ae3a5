#include "BenchData.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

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

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

BenchDir::BenchDir() : previous_(std::filesystem::current_path().string())
{
    std::string templ = (std::filesystem::temp_directory_path() / "marrowfeld-bench.XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = templ;
    std::filesystem::current_path(path_);
}

BenchDir::~BenchDir()
{
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    if (!ec)
        std::filesystem::remove_all(path_, ec);
    if (ec)
        std::fprintf(stderr, "cannot remove %s: %s\n", path_.c_str(), ec.message().c_str());
}
