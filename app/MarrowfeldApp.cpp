#include "MarrowfeldApp.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <utility>

#include "ByteText.h"
#include "ComeForward.h"
#include "ComeForwardCall.h"
#include "ComeForwardListener.h"
#include "DisplayActivation.h"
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
    // Closed before the guard is given up: a launch that finds the guard free finds no one listening.
    std::optional<ComeForwardListener> listener;
    switch (guard.state()) {
    case InstanceGuard::State::Acquired:
        listener.emplace(guard.rendezvous(), ComeForward);
        break;
    case InstanceGuard::State::AlreadyRunning: {
        // Qt would spend the launcher's activation token on the box; the running window needs it.
        const std::string token = TakeActivationToken();
        ShowError(QStringLiteral("已经有一个实例在运行"));
        // After the box, so that the request carries the user's click on it.
        CallRunningInstance(guard.rendezvous(), RequestFromThisLaunch(token));
        return;
    }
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
