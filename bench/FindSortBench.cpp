#include "FindSortBench.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "BenchDialog.h"
#include "ScratchDir.h"

namespace {

constexpr int kServer = 0;
constexpr int kPort = 1;

// Qt's application made before any widget, also when the benchmarks run in a random order and
// a baseline comes first.
struct QtStarted {
    QtStarted() { StartQt(); }
};

// The baseline: the records' server, port (a number) and user name in a standard model, a
// plain proxy over it, case-insensitive over every column, and a table view of it, shown.
struct PlainList : QtStarted {
    explicit PlainList(int n)
    {
        model.setColumnCount(3);
        for (const SSHHostInfo& host : MakeHosts(n)) {
            auto* port = new QStandardItem;
            port->setData(host.port(), Qt::DisplayRole);
            model.appendRow({new QStandardItem(QString::fromStdString(host.hostname())), port,
                             new QStandardItem(QString::fromStdString(host.username()))});
        }
        proxy.setSourceModel(&model);
        proxy.setFilterKeyColumn(-1);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        view.setModel(&proxy);
        view.resize(500, 300);
        view.show();
        QApplication::processEvents();
    }

    QStandardItemModel model;
    QSortFilterProxyModel proxy;
    QTableView view;
};

// A keystroke that narrows "user1" to "user12", and Backspace, by turns.
void FindKeystroke(benchmark::State& state)
{
    ScratchDir dir;
    WriteStore(static_cast<int>(state.range(0)));
    BenchDlg::Run(dir.path(), [&state](BenchDlg& dlg) {
        for (const char c : std::string("user1"))
            dlg.TypeIntoFind(Qt::Key_A + (c - 'a'), QString(QChar(c)));
        bool narrow = true;
        for (auto _ : state) {
            if (narrow)
                dlg.TypeIntoFind(Qt::Key_2, QStringLiteral("2"));
            else
                dlg.TypeIntoFind(Qt::Key_Backspace, QString());
            narrow = !narrow;
        }
    });
}

void PlainFindKeystroke(benchmark::State& state)
{
    PlainList plain(static_cast<int>(state.range(0)));
    plain.proxy.setFilterFixedString(QStringLiteral("user1"));
    bool narrow = true;
    for (auto _ : state) {
        plain.proxy.setFilterFixedString(narrow ? QStringLiteral("user12") : QStringLiteral("user1"));
        QApplication::processEvents();
        narrow = !narrow;
    }
}

// Clicks on one header: up, down, the file's order, by turns.
void HeaderClick(benchmark::State& state)
{
    ScratchDir dir;
    WriteStore(static_cast<int>(state.range(1)));
    const int column = static_cast<int>(state.range(0));
    BenchDlg::Run(dir.path(), [&state, column](BenchDlg& dlg) {
        for (auto _ : state)
            dlg.ClickHeader(column);
    });
}

void PlainSort(benchmark::State& state)
{
    PlainList plain(static_cast<int>(state.range(1)));
    const int column = static_cast<int>(state.range(0));
    int click = 0;
    for (auto _ : state) {
        if (click == 2)
            plain.proxy.sort(-1);
        else
            plain.proxy.sort(column, click == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
        QApplication::processEvents();
        click = (click + 1) % 3;
    }
}

// The first click on a header after the list was filled again, which makes the column's
// collation keys as well.
void FirstHeaderClick(benchmark::State& state)
{
    ScratchDir dir;
    WriteStore(static_cast<int>(state.range(1)));
    const int column = static_cast<int>(state.range(0));
    BenchDlg::Run(dir.path(), [&state, column](BenchDlg& dlg) {
        for (auto _ : state) {
            state.PauseTiming();
            dlg.RefreshHostList();
            QApplication::processEvents();
            state.ResumeTiming();
            dlg.ClickHeader(column);
            state.PauseTiming();
            dlg.ClickHeader(column);
            dlg.ClickHeader(column);
            state.ResumeTiming();
        }
    });
}

void PlainFirstSort(benchmark::State& state)
{
    PlainList plain(static_cast<int>(state.range(1)));
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        plain.proxy.sort(-1);
        QApplication::processEvents();
        state.ResumeTiming();
        plain.proxy.sort(column, Qt::AscendingOrder);
        QApplication::processEvents();
    }
}

// One Add end to end, as AddEndToEnd, with the list sorted by server or a find on.
void AddWhile(benchmark::State& state, bool finding)
{
    ScratchDir dir;
    const int n = static_cast<int>(state.range(0));
    WriteStore(n);
    BenchDlg::Run(dir.path(), [&state, n, finding](BenchDlg& dlg) {
        if (finding)
            dlg.TypeIntoFind(Qt::Key_9, QStringLiteral("9"));
        else
            dlg.ClickHeader(kServer);
        dlg.SetFields(SSHHostInfo("10.200.0.1", 2200, "added", "secret"));
        for (auto _ : state)
            dlg.ClickAdd();
        if (dlg.Rows() != static_cast<std::size_t>(n) + state.iterations())
            throw std::runtime_error("Add did not append one record per click");
    });
}

void AddSorted(benchmark::State& state) { AddWhile(state, false); }
void AddFinding(benchmark::State& state) { AddWhile(state, true); }

} // namespace

void RegisterFindSortBenchmarks(int n)
{
    for (auto [name, fn] : {std::pair{"FindKeystroke", FindKeystroke}, std::pair{"PlainFindKeystroke", PlainFindKeystroke},
                            std::pair{"AddSorted", AddSorted}, std::pair{"AddFinding", AddFinding}})
        benchmark::RegisterBenchmark(name, fn)->Arg(n)->UseRealTime()->Unit(benchmark::kMillisecond);
    for (auto [name, fn] : {std::pair{"HeaderClick", HeaderClick}, std::pair{"PlainSort", PlainSort},
                            std::pair{"FirstHeaderClick", FirstHeaderClick}, std::pair{"PlainFirstSort", PlainFirstSort}})
        for (int column : {kServer, kPort})
            benchmark::RegisterBenchmark(name, fn)->Args({column, n})->UseRealTime()->Unit(benchmark::kMillisecond);
}
