#include "MarrowfeldApp.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "ByteText.h"
#include "InstanceGuard.h"
#include "MarrowfeldDlg.h"
#include "MessageBox.h"

namespace {

void ShowError(const QString& text)
{
    ShowMessageBox({nullptr, QStringLiteral("Error"), text, QMessageBox::NoIcon, QMessageBox::Ok});
}

} // namespace

CMarrowfeldApp::CMarrowfeldApp(std::optional<std::string> directory) : directory_(std::move(directory)) {}

void CMarrowfeldApp::InitInstance()
{
    const InstanceGuard guard = InstanceGuard::Acquire(kInstanceGuardName);
    switch (guard.state()) {
    case InstanceGuard::State::Acquired:
        break;
    case InstanceGuard::State::AlreadyRunning:
        ShowError(QStringLiteral("已经有一个实例在运行"));
        return;
    case InstanceGuard::State::Unavailable:
        // Not a running instance, and no reason to keep the user from the program.
        std::fprintf(stderr, "marrowfeld: running without a single-instance guard: %s\n", guard.why().c_str());
        break;
    }

    try {
        CMarrowfeldDlg dlg(directory_);
        dlg.exec();
    } catch (const std::exception& e) {
        ShowError(QStringFromBytes(e.what()));
    } catch (...) {
        ShowError(QStringLiteral("Unknown exception"));
    }
}
