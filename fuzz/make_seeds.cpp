// Writes the seeds that come from the writer itself into the directory given: the two-record
// example of the file format and the empty list, byte for byte as a save writes them.
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "HostArchive.h"
#include "SSHHostInfo.h"

namespace {

void WriteSeed(const std::string& path, const std::vector<SSHHostInfo>& list)
{
    std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
    out << WriteHostArchive(list);
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " DIRECTORY\n";
        return 2;
    }
    const std::string dir = argv[1];
    try {
        WriteSeed(dir + "/worked-example.xml",
                  {SSHHostInfo("192.168.1.10", 22, "admin", ""), SSHHostInfo("10.0.0.5", 2222, "deploy", "")});
        WriteSeed(dir + "/empty-list.xml", {});
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
