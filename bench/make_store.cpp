// Writes private_ssh.xml with n benchmark records into a directory, through the store itself:
// the files that the start-up and memory figures open.
//
// usage: make_store DIRECTORY N [SAVES]     N records, saved SAVES times back to back (1)
//        make_store DIRECTORY --huge BYTES  one record with a password of BYTES bytes
// Prints the file's size in bytes. Saves after the first are what SaveHosts does in
// store_bench, for counting their instructions alone:
//   valgrind --tool=callgrind --toggle-collect='SSHHostStore::SaveHosts()' make_store DIR 100000 3
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>

#include "BenchData.h"
#include "SSHHostStore.h"

int main(int argc, char** argv)
{
    const bool huge = argc == 4 && std::strcmp(argv[2], "--huge") == 0;
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s DIRECTORY N [SAVES] | DIRECTORY --huge BYTES\n", argv[0]);
        return 2;
    }
    const int saves = argc == 4 && !huge ? std::atoi(argv[3]) : 1;
    try {
        std::filesystem::current_path(argv[1]);
        SSHHostStore store;
        store.host_list_ = huge ? MakeHugeValue(std::strtoull(argv[3], nullptr, 10)) : MakeHosts(std::atoi(argv[2]));
        for (int i = 0; i < saves; ++i) {
            if (!store.SaveHosts()) {
                std::fprintf(stderr, "%s: cannot write private_ssh.xml in %s\n", argv[0], argv[1]);
                return 1;
            }
        }
        std::printf("%ju\n", static_cast<std::uintmax_t>(std::filesystem::file_size("private_ssh.xml")));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
