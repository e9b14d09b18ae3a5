// SaveHosts and LoadHosts, each next to its baseline on the same bytes: a durable write of
// them, and libxml2's streaming reader over them; pugixml's in-place parse of them, as the
// limit; and LoadHosts of a file of one huge value.
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "FileBytes.h"
#include "ScratchDir.h"
#include "BenchMain.h"
#include "DurableWrite.h"
#include "HostArchive.h"
#include "Libxml2Load.h"
#include "PugixmlLoad.h"
#include "SSHHostStore.h"

namespace {

// Relative name shared by the store benchmarks and the baselines, so each pair works on the same
// file in the scratch directory.
const char kFile[] = "private_ssh.xml";

void SaveHosts(benchmark::State& state)
{
    ScratchDir dir;
    SSHHostStore store;
    store.host_list_ = MakeHosts(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!store.SaveHosts())
            throw std::runtime_error("SaveHosts could not open the file");
    }
    // The file the last save left is read once, after timing, so the bytes counter is the
    // archive's size times the iterations.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(ReadBytes(kFile).size()));
}

void DurableWriteBaseline(benchmark::State& state)
{
    ScratchDir dir;
    // The archive is serialized once before the loop, so the loop times the durable write alone.
    const std::string bytes = WriteHostArchive(MakeHosts(static_cast<int>(state.range(0))));
    for (auto _ : state)
        DurableWrite(kFile, bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

void LoadHosts(benchmark::State& state)
{
    ScratchDir dir;
    const std::vector<SSHHostInfo> hosts = MakeHosts(static_cast<int>(state.range(0)));
    // Written with the archive writer rather than SaveHosts, so each load and its baselines read
    // identical bytes.
    DurableWrite(kFile, WriteHostArchive(hosts));
    for (auto _ : state) {
        SSHHostStore store;
        store.LoadHosts();
        benchmark::DoNotOptimize(store.host_list_.data());
        // A wrong count aborts the run with an exception instead of reporting the time of a wrong
        // load.
        if (store.host_list_.size() != hosts.size())
            throw std::runtime_error("LoadHosts read the wrong number of records");
    }
}

// One record with a password of state.range(0) bytes.
void LoadHugeValue(benchmark::State& state)
{
    ScratchDir dir;
    const std::vector<SSHHostInfo> hosts = MakeHugeValue(static_cast<std::size_t>(state.range(0)));
    DurableWrite(kFile, WriteHostArchive(hosts));
    for (auto _ : state) {
        SSHHostStore store;
        store.LoadHosts();
        benchmark::DoNotOptimize(store.host_list_.data());
        // The whole record is compared, so a truncated or altered huge password fails the run
        // rather than timing a wrong result.
        if (store.host_list_ != hosts)
            throw std::runtime_error("LoadHosts read another value");
    }
}

void PugixmlBaseline(benchmark::State& state)
{
    ScratchDir dir;
    const std::vector<SSHHostInfo> hosts = MakeHosts(static_cast<int>(state.range(0)));
    DurableWrite(kFile, WriteHostArchive(hosts));
    for (auto _ : state) {
        // ReadBytes runs inside the timed loop. Its returned string initializes PugixmlLoad's
        // by-value parameter directly, which then becomes the in-place parse buffer.
        const std::vector<SSHHostInfo> read = PugixmlLoad(ReadBytes(kFile));
        benchmark::DoNotOptimize(read.data());
        if (read != hosts)
            throw std::runtime_error("the pugixml baseline read other records");
    }
}

void Libxml2Baseline(benchmark::State& state)
{
    ScratchDir dir;
    const std::vector<SSHHostInfo> hosts = MakeHosts(static_cast<int>(state.range(0)));
    DurableWrite(kFile, WriteHostArchive(hosts));
    for (auto _ : state) {
        const std::vector<SSHHostInfo> read = Libxml2Load(ReadBytes(kFile));
        benchmark::DoNotOptimize(read.data());
        if (read != hosts)
            throw std::runtime_error("the libxml2 baseline read other records");
    }
}

} // namespace

void RegisterBenchmarks(const std::vector<int>& sizes, int hugeValueBytes)
{
    // Registered once with hugeValueBytes from the shared main: 100,000 bytes under --small,
    // otherwise 50 << 20 = 52,428,800 bytes.
    benchmark::RegisterBenchmark("LoadHugeValue", LoadHugeValue)
        ->Arg(hugeValueBytes)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    // Each list size gets all five benchmarks, so at 1000 and at 100000 records every store
    // operation is reported next to its baselines on the same n.
    for (int n : sizes) {
        benchmark::RegisterBenchmark("SaveHosts", SaveHosts)->Arg(n)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("DurableWrite", DurableWriteBaseline)
            ->Arg(n)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("LoadHosts", LoadHosts)->Arg(n)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Libxml2Load", Libxml2Baseline)
            ->Arg(n)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("PugixmlLoad", PugixmlBaseline)
            ->Arg(n)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}
