// Feeds arbitrary bytes to the store's loading path. A load may return or throw an exception
// derived from std::exception; anything else (a crash, a sanitizer report, a leak, another
// exception type) ends the run as a finding.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "HostArchive.h"
#include "SSHHostInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file(reinterpret_cast<const char*>(data), size);
    std::vector<SSHHostInfo> list;
    try {
        ReadHostArchive(file, list);
    } catch (const std::exception&) {
        // A damaged file is reported this way to the user; that is the accepted outcome.
        return 0;
    }
    // What loads must save and load back to the same list, or a save after a load would
    // change the user's data. Failures here are findings, so nothing is caught.
    std::vector<SSHHostInfo> again;
    ReadHostArchive(WriteHostArchive(list), again);
    if (again != list)
        __builtin_trap();
    return 0;
}
