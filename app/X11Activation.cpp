// Qt's xcb plugin sends the window manager _NET_ACTIVE_WINDOW with the newest X server time it
// has seen; a manager that prevents focus stealing compares it with the user's last input
// elsewhere. The time of the other launch's click is newer than anything this process has
// seen, so it is handed to the plugin first, through its native interface.

#include <cstdio>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <qpa/qplatformnativeinterface.h>

#include "DisplayActivation.h"

namespace {

QPlatformNativeInterface* Native()
{
    auto* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr)
        std::fprintf(stderr, "marrowfeld: Qt's X11 plugin has no native interface\n");
    return native;
}

} // namespace

std::optional<std::uint32_t> X11UserTime()
{
    QPlatformNativeInterface* native = Native();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (native == nullptr || screen == nullptr)
        return std::nullopt;
    // The plugin answers with the number itself in place of a pointer; 0 when it has none.
    for (const char* resource : {"appusertime", "apptime"}) {
        const auto time = static_cast<std::uint32_t>(reinterpret_cast<quintptr>(native->nativeResourceForScreen(resource, screen)));
        if (time != 0)
            return time;
    }
    return std::nullopt;
}

void ActivateOnX11(QWidget* window, std::optional<std::uint32_t> time)
{
    QPlatformNativeInterface* native = Native();
    if (time && native != nullptr) {
        using SetAppTime = void (*)(QScreen*, std::uint32_t);
        // void (*)() between the two: the plugin's function is not of the type it is handed out as.
        const auto generic = reinterpret_cast<void (*)()>(native->nativeResourceFunctionForScreen("setapptime"));
        if (generic != nullptr && window->screen() != nullptr)
            reinterpret_cast<SetAppTime>(generic)(window->screen(), *time);
        else
            std::fprintf(stderr, "marrowfeld: Qt's X11 plugin takes no user time; the window manager may keep the focus elsewhere\n");
    }
    window->activateWindow();
}
