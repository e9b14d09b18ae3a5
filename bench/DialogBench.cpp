// The account dialog, shown offscreen, with a large list: refilling the list next to loading
// the same records, and one Add end to end next to saving the same list alone.
#include <cstdlib>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "FileBytes.h"
#include "ScratchDir.h"
#include "BenchMain.h"
#include "CommandLine.h"
#include "MarrowfeldDlg.h"
#include "MessageBoxSeam.h"
#include "ProgramResources.h"
#include "SSHHostStore.h"
#include "WinApp.h"
#include "WinMessages.h"

namespace {

// The dialog looks its icon up through the application object, in the program's resources.
class BenchApp : public CWinApp {
public:
    BenchApp() { platform::RegisterResources(ProgramResources()); }
};
BenchApp theBenchApp;

void StartQt()
{
    static int argc = 1;
    static char name[] = "dialog_bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        if (::setenv("QT_QPA_PLATFORM", "offscreen", 1) != 0)
            throw std::runtime_error("cannot set QT_QPA_PLATFORM");
        static QApplication app(argc, argv);
    }
}

// The account dialog on the store of the working directory, running body once it is shown
// (inside its modal loop) and then closing.
class BenchDlg : public CMarrowfeldDlg {
public:
    explicit BenchDlg(std::function<void(BenchDlg&)> body) : body_(std::move(body)) {}

    void Run(const std::string& directory)
    {
        StartQt();
        platform::SetProcessArguments({"dialog_bench", directory});
        // A message box would wait for a click that never comes: fail instead.
        std::string box;
        const auto previous = platform::SetMessageBoxHandler([&box](const platform::MessageBoxCall& call) {
            box = call.text;
            return IDCANCEL;
        });
        DoModal();
        platform::SetMessageBoxHandler(previous);
        if (error_)
            std::rethrow_exception(error_);
        if (!box.empty())
            throw std::runtime_error("the dialog showed a message box: " + box);
    }

    void SetFields(const SSHHostInfo& host)
    {
        m_serverEdit.SetWindowText(host.hostname().c_str());
        m_portEdit.SetWindowText(std::to_string(host.port()).c_str());
        m_userEdit.SetWindowText(host.username().c_str());
        m_passwordEdit.SetWindowText(host.password().c_str());
    }

    // A click on a button, the way Qt's event loop delivers it (the list is updated after).
    void Click(UINT id) { Deliver(WM_COMMAND, BN_CLICKED, id, 0, 0); }

    // Hands the refilled rows to the view, as the end of every message handler does.
    void FlushList() { Deliver(0, 0, 0, 0, 0); }

    std::size_t Rows() const { return m_store->host_list_.size(); }

protected:
    BOOL OnInitDialog() override
    {
        const BOOL result = CMarrowfeldDlg::OnInitDialog();
        QTimer::singleShot(0, [this] {
            try {
                body_(*this);
            } catch (...) {
                error_ = std::current_exception();
            }
            EndDialog(IDOK);
        });
        return result;
    }

private:
    std::function<void(BenchDlg&)> body_;
    std::exception_ptr error_;
};

void WriteStore(int n)
{
    SSHHostStore store;
    store.host_list_ = MakeHosts(n);
    if (!store.SaveHosts())
        throw std::runtime_error("cannot write the store");
}

void RefreshHostList(benchmark::State& state)
{
    ScratchDir dir;
    WriteStore(static_cast<int>(state.range(0)));
    BenchDlg dialog([&state](BenchDlg& dlg) {
        for (auto _ : state) {
            dlg.RefreshHostList();
            dlg.FlushList();
        }
    });
    dialog.Run(dir.path());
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
    BenchDlg dialog([&state, n](BenchDlg& dlg) {
        dlg.SetFields(SSHHostInfo("10.200.0.1", 2200, "added", "secret"));
        for (auto _ : state)
            dlg.Click(IDC_ADD_BUTTON);
        if (dlg.Rows() != static_cast<std::size_t>(n) + state.iterations())
            throw std::runtime_error("Add did not append one record per click");
    });
    dialog.Run(dir.path());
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

void RegisterBenchmarks(const std::vector<int>& sizes, int /*hugeValueBytes*/)
{
    // The table's dialog figures are for 100,000 records; --small runs them on its size.
    const int n = sizes.back();
    for (auto [name, fn] : {std::pair{"RefreshHostList", RefreshHostList}, std::pair{"LoadHosts", LoadHosts},
                            std::pair{"AddEndToEnd", AddEndToEnd}, std::pair{"SaveHosts", SaveHosts}})
        benchmark::RegisterBenchmark(name, fn)->Arg(n)->UseRealTime()->Unit(benchmark::kMillisecond);
}
