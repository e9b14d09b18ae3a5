// Qt's Wayland plugin, when a window asks to be activated and the compositor offers
// xdg_activation_v1, hands the compositor the token it finds in XDG_ACTIVATION_TOKEN and then
// removes the variable. A token forwarded from another launch goes the same way.

#include <cstdio>
#include <cstdlib>

#include <QWidget>
#include <QtGlobal>

#include "ComeForwardRequest.h"
#include "DisplayActivation.h"

namespace {

constexpr char kTokenVariable[] = "XDG_ACTIVATION_TOKEN";

void Unset()
{
    if (!qunsetenv(kTokenVariable))
        std::fprintf(stderr, "marrowfeld: cannot remove %s from the environment\n", kTokenVariable);
}

} // namespace

std::string TakeActivationToken()
{
    const char* value = std::getenv(kTokenVariable);
    if (value == nullptr)
        return {};
    std::string token = value;
    Unset();
    if (UsableActivationToken(token))
        return token;
    std::fprintf(stderr, "marrowfeld: the launcher's activation token is not passed on: it is empty, longer than %zu bytes or not printable ASCII\n",
                 kActivationTokenMaxSize);
    return {};
}

void ActivateOnWayland(QWidget* window, const std::string& token)
{
    if (token.empty()) {
        window->activateWindow();
        return;
    }
    if (!qputenv(kTokenVariable, QByteArray::fromStdString(token)))
        std::fprintf(stderr, "marrowfeld: cannot put the activation token into the environment\n");
    window->activateWindow();
    // Where the plugin did not take it (no such protocol), it is not left for another window.
    if (qEnvironmentVariableIsSet(kTokenVariable))
        Unset();
}
