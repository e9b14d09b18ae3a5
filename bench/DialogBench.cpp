// The account dialog, shown offscreen, with a large list: refilling the list next to loading
// the same records, and one Add end to end next to saving the same list alone; and a click on
// a row that holds one huge value, with the process's peak memory against the file.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QInputDevice>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "BenchMain.h"
#include "MarrowfeldDlg.h"
#include "MessageBox.h"
#include "PeakMemory.h"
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
        // Qt's list of input devices, made before the application so that it outlives it: the
        // mouse of the clicks below is the application's child and leaves that list when the
        // application, a static too, is destroyed at the end.
        (void)QInputDevice::devices();
        static QApplication app(argc, argv);
    }
}

// The account dialog on the store of directory, running body once it is shown (inside its
// modal loop) and then closing.
class BenchDlg : public CMarrowfeldDlg {
public:
    using CMarrowfeldDlg::CMarrowfeldDlg;

    // warnings: the "警告" boxes the body is expected to bring, answered with OK; any other
    // box fails the run.
    static void Run(const std::string& directory, const std::function<void(BenchDlg&)>& body, int* warnings = nullptr)
    {
        StartQt();
        // A message box would wait for a click that never comes: fail instead.
        std::string box;
        const MessageBoxHandler previous = SetMessageBoxHandler([&box, warnings](const MessageBoxRequest& request) {
            if (warnings != nullptr && request.caption == QStringLiteral("警告"))
                ++*warnings;
            else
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

    // A left click on a row, as Qt delivers it, and the window painted afterwards.
    void ClickRow(int row)
    {
        auto* list = findChild<QTableView*>("IDC_HOST_LIST");
        QWidget* viewport = list->viewport();
        const QPointF at = list->visualRect(list->model()->index(row, 0)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QApplication::sendEvent(viewport, &release);
        QApplication::processEvents();
        repaint();
    }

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
    // The table's click is on one value of 200 MiB; --small (one list size) clicks four times its
    // small value, still too long for a field.
    const long clickBytes = sizes.size() == 1 ? 4L * hugeValueBytes : 200L << 20;
    benchmark::RegisterBenchmark("ClickHugeValue", ClickHugeValue)
        ->Arg(clickBytes)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}
