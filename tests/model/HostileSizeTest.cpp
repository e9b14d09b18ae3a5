// Files of hostile sizes where the program loads: a sparse file of a gigabyte took three of
// memory and ten seconds before it was refused, and one of 2 GiB threw std::bad_alloc. A file
// that does not start as an archive is refused from its first bytes, and a load holds about
// twice what it really read at the most.
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "CaseName.h"
#include "PeakMemory.h"
#include "SSHHostStore.h"
#include "TestFiles.h"

namespace {

const char kFile[] = "private_ssh.xml";
constexpr long long kMiB = 1024 * 1024;
// Defined by AddressSanitizer's runtime, whichever compiler linked it: the fuzz build links it
// into this test through the model library alone, so the test's own code cannot tell.
extern "C" void __asan_init() __attribute__((weak));

// The sanitizer's shadow of what is touched (an eighth) and the freed pieces it keeps for a while.
const long long kSlack = (__asan_init != nullptr ? 64 : 24) * kMiB;

void MakeSparse(const std::string& start, long long size)
{
    WriteBytes(kFile, start);
    if (truncate(kFile, size) != 0)
        throw std::runtime_error("truncate");
}

struct SizeCase {
    const char* name;
    std::string start;  // the file's bytes before the hole
    long long size;
    long long most_held; // above what the process held before the load
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class HostileSize : public testing::TestWithParam<SizeCase> {};

TEST_P(HostileSize, IsRefusedHoldingLittleMoreThanWhatWasRead)
{
    const SizeCase& c = GetParam();
    ScratchDir dir;
    MakeSparse(c.start, c.size);
    const int outcome = RunInChild(
        [&] {
            SSHHostStore store;
            ResetPeakResident();
            const long long before = PeakResidentBytes();
            std::string what;
            try {
                store.LoadHosts();
            } catch (const std::exception& e) {
                what = e.what();
            }
            const long long held = PeakResidentBytes() - before;
            std::printf("%s: held %lld MiB more\n", what.c_str(), held / kMiB);
            std::fflush(stdout);
            if (what != "unrecognized XML syntax" && what != "input stream error")
                return 1;
            return held <= c.most_held ? 0 : 2;
        },
        false);
    EXPECT_EQ(outcome, 0) << "1: not refused as the reader refuses it; 2: held too much";
}

const std::string kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
                            "<!DOCTYPE boost_serialization>\r\n"
                            "<boost_serialization signature=\"serialization::archive\" version=\"9\">\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileSize,
    testing::Values(
        // Not an archive from its first byte: refused after the first piece.
        SizeCase{"HoleOfAGigabyte", "", 1024 * kMiB, kSlack},
        SizeCase{"HoleOf2GiB", "", 2048 * kMiB, kSlack},
        SizeCase{"TextOfAnotherKind", "plain text, no archive", 1024 * kMiB, kSlack},
        // A true header and then a hole: read whole, and held about twice.
        SizeCase{"HeaderAndAHoleOf96MiB", kHeader, 96 * kMiB, 2 * 96 * kMiB + kSlack}),
    CaseName());

} // namespace
