#pragma once

// Lets a test take every message box instead of a window: the handler gets what the box
// would show and returns the button that the box would have returned.

#include <functional>
#include <string>

#include "WinTypes.h"

namespace platform {

struct MessageBoxCall {
    HWND owner;          // the owning window, null for an unowned box
    std::string text;    // the text's bytes
    std::string caption; // the caption's bytes
    UINT type;           // the MB_* style
};

using MessageBoxHandler = std::function<int(const MessageBoxCall&)>;

// Installs handler (an empty one restores real boxes) and returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

} // namespace platform
