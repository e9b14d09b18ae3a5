// The account dialog, shown offscreen, with a large list: refilling the list next to loading
// the same records, and one Add end to end next to saving the same list alone; and a click on
// a row that holds one huge value, with the process's peak memory against the file. Finding
// and sorting: FindSortBench.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "BenchDialog.h"
#include "BenchMain.h"
#include "FindSortBench.h"
#include "PeakMemory.h"
#include "SSHHostStore.h"
#include "ScratchDir.h"

namespace {

void RefreshHostList(benchmark::State& state)
{
    ScratchDir dir;
    WriteStore(static_cast<int>(state.range(0)));
    BenchDlg::Run(dir.path(), [&state](BenchDlg& dlg) {
        for (auto _ : state)
            dlg.RefreshHostList();
    });
}

void LoadHosts(benchmark::State& state)
{
    ScratchDir dir;
    WriteStore(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SSHHostStore store;
        store.LoadHosts();
        benchmark::DoNotOptimize(store.host_list_.data());
    }
}

// Each Add appends one record, so the list grows by the number of iterations (a few dozen
// on 100,000: well under a percent).
void AddEndToEnd(benchmark::State& state)
{
    ScratchDir dir;
    const int n = static_cast<int>(state.range(0));
    WriteStore(n);
    BenchDlg::Run(dir.path(), [&state, n](BenchDlg& dlg) {
        dlg.SetFields(SSHHostInfo("10.200.0.1", 2200, "added", "secret"));
        for (auto _ : state)
            dlg.ClickAdd();
        if (dlg.Rows() != static_cast<std::size_t>(n) + state.iterations())
            throw std::runtime_error("Add did not append one record per click");
    });
}

// One undo of a Delete of a record in the middle of the list, end to end: the record inserted
// back at its place, saved, and its row put back and selected; with the list in the file's order,
// or sorted by server (range(1) = 1), where the proxy places the row by its keys. The Delete
// before each undo is not timed.
void UndoDelete(benchmark::State& state)
{
    ScratchDir dir;
    const int n = static_cast<int>(state.range(0));
    WriteStore(n);
    BenchDlg::Run(dir.path(), [&state, n](BenchDlg& dlg) {
        if (state.range(1) == 1)
            dlg.ClickHeader(0);
        for (auto _ : state) {
            state.PauseTiming();
            dlg.DeleteRow(n / 2);
            state.ResumeTiming();
            dlg.PressUndo();
        }
        if (dlg.Rows() != static_cast<std::size_t>(n))
            throw std::runtime_error("an undo did not put the deleted record back");
    });
}

// One record whose password is state.range(0) bytes: the dialog loads and shows the file, and
// each iteration is a click on its row, refused with the warning since the value is too long
// for a field, and the window painted again. The counters are the process's peak resident
// memory above what it held before the load, and the file's size.
void ClickHugeValue(benchmark::State& state)
{
    ScratchDir dir;
    {
        SSHHostStore store;
        store.host_list_ = MakeHugeValue(static_cast<std::size_t>(state.range(0)));
        if (!store.SaveHosts())
            throw std::runtime_error("cannot write the store");
    }
    const double fileKb = static_cast<double>(std::filesystem::file_size("private_ssh.xml")) / 1024;
    ResetPeakResident();
    const long long before = ResidentBytes();
    int warnings = 0;
    BenchDlg::Run(
        dir.path(),
        [&state](BenchDlg& dlg) {
            for (auto _ : state)
                dlg.ClickRow(0);
        },
        &warnings);
    if (warnings != state.iterations())
        throw std::runtime_error("a click on the row of the huge value did not bring the warning");
    state.counters["peak_kb"] = static_cast<double>(PeakResidentBytes() - before) / 1024;
    state.counters["file_kb"] = fileKb;
}

void SaveHosts(benchmark::State& state)
{
    ScratchDir dir;
    SSHHostStore store;
    store.host_list_ = MakeHosts(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!store.SaveHosts())
            throw std::runtime_error("SaveHosts could not open the file");
}

} // namespace

void RegisterBenchmarks(const std::vector<int>& sizes, int hugeValueBytes)
{
    // The table's dialog figures are for 100,000 records; --small runs them on its size.
    const int n = sizes.back();
    for (auto [name, fn] : {std::pair{"RefreshHostList", RefreshHostList}, std::pair{"LoadHosts", LoadHosts},
                            std::pair{"AddEndToEnd", AddEndToEnd}, std::pair{"SaveHosts", SaveHosts}})
        benchmark::RegisterBenchmark(name, fn)->Arg(n)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("UndoDelete", UndoDelete)
        ->Args({n, 0})
        ->Args({n, 1})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    RegisterFindSortBenchmarks(n);
    // The table's click is on one value of 200 MiB; --small (one list size) clicks four times its
    // small value, still too long for a field.
    const long clickBytes = sizes.size() == 1 ? 4L * hugeValueBytes : 200L << 20;
    benchmark::RegisterBenchmark("ClickHugeValue", ClickHugeValue)
        ->Arg(clickBytes)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}
