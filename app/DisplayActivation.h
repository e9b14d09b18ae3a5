#pragma once

// What each display system needs for a window to be put in front of the user's other windows
// on a wish made in another process, one file each: X11Activation.cpp, WaylandActivation.cpp.

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

// X11: the server's time of this process's last user input (the click or key that closed its
// box); none when it has had none.
std::optional<std::uint32_t> X11UserTime();
// X11: activates window as of time (the window manager weighs it against the user's latest
// input elsewhere), or as of this process's own last input without one.
void ActivateOnX11(QWidget* window, std::optional<std::uint32_t> time);

// Wayland: takes the activation token the launcher gave this process out of its environment,
// so that Qt does not spend it on this process's own windows; empty when there is none or it
// cannot travel (which is said on standard error).
std::string TakeActivationToken();
// Wayland: activates window with another launch's token, where the compositor takes tokens;
// without one, or without the compositor's support, Qt's own attempt, which may do nothing.
void ActivateOnWayland(QWidget* window, const std::string& token);
