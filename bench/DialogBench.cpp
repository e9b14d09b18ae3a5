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
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "BenchMain.h"
#include "MarrowfeldDlg.h"
#include "MessageBox.h"
#include "SSHHostStore.h"
#include "ScratchDir.h"

namespace {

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

// The account dialog on the store of directory, running body once it is shown (inside its
// modal loop) and then closing.
class BenchDlg : public CMarrowfeldDlg {
public:
    using CMarrowfeldDlg::CMarrowfeldDlg;

    static void Run(const std::string& directory, const std::function<void(BenchDlg&)>& body)
    {
        StartQt();
        // A message box would wait for a click that never comes: fail instead.
        std::string box;
        const MessageBoxHandler previous = SetMessageBoxHandler([&box](const MessageBoxRequest& request) {
            box = request.text.toStdString();
            return QMessageBox::Ok;
        });
        BenchDlg dialog(directory);
        std::exception_ptr error;
        // Runs once exec() has initialised the dialog and started its modal loop.
        QTimer::singleShot(0, &dialog, [&] {
            try {
                body(dialog);
            } catch (...) {
                error = std::current_exception();
            }
            dialog.done(QDialog::Accepted);
        });
        dialog.exec();
        SetMessageBoxHandler(previous);
        if (error)
            std::rethrow_exception(error);
        if (!box.empty())
            throw std::runtime_error("the dialog showed a message box: " + box);
    }

    void SetFields(const SSHHostInfo& host)
    {
        Field("IDC_SERVER_EDIT")->setText(QString::fromStdString(host.hostname()));
        Field("IDC_PORT_EDIT")->setText(QString::number(host.port()));
        Field("IDC_USER_EDIT")->setText(QString::fromStdString(host.username()));
        Field("IDC_PASSWORD_EDIT")->setText(QString::fromStdString(host.password()));
    }

    // A click on the Add button, as Qt delivers it.
    void ClickAdd() { findChild<QPushButton*>("IDC_ADD_BUTTON")->click(); }

    std::size_t Rows() const { return store_->host_list_.size(); }

private:
    QLineEdit* Field(const char* name) { return findChild<QLineEdit*>(name); }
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
