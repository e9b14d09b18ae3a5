#include "ComeForward.h"

#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include "DisplayActivation.h"

namespace {

// Long enough for a window manager to answer an activation, short enough to still belong to
// the user's click.
constexpr int kAttentionDelayMs = 1000;

bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

} // namespace

ComeForwardRequest RequestFromThisLaunch(const std::string& waylandToken)
{
    ComeForwardRequest request;
    if (OnX11())
        request.x11Time = X11UserTime();
    else if (OnWayland())
        request.waylandToken = waylandToken;
    return request;
}

void ComeForward(const ComeForwardRequest& request)
{
    QWidget* top = QApplication::activeModalWidget();
    if (top == nullptr)
        return;
    // The dialog under a box of its own comes back from the task bar too, below the box.
    std::vector<QWidget*> windows;
    for (QWidget* w = top; w != nullptr; w = w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr)
        windows.insert(windows.begin(), w);
    for (QWidget* w : windows) {
        if (w->isMinimized())
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->raise();
    }
    if (OnX11())
        ActivateOnX11(top, request.x11Time);
    else if (OnWayland())
        ActivateOnWayland(top, request.waylandToken);
    else
        top->activateWindow();
    QTimer::singleShot(kAttentionDelayMs, top, [top] {
        if (!top->isActiveWindow())
            QApplication::alert(top);
    });
}
