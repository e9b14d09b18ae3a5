/*
 * Reads memory counters from this process's /proc status file, and restarts the peak through
 * clear_refs.
 */
#include "PeakMemory.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace {

long long StatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024; // in kB there
    throw std::runtime_error("no " + field + " in /proc/self/status");
}

} // namespace

long long ResidentBytes() { return StatusBytes("VmRSS"); }

long long PeakResidentBytes() { return StatusBytes("VmHWM"); }

void ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    if (!clear)
        throw std::runtime_error("cannot reset the peak resident size through /proc/self/clear_refs");
}
