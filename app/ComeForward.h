#pragma once

// The two ends of a later launch's wish for the running window, in the terms of the display
// system Qt runs on (xcb, Wayland; any other only activates).

#include <string>

#include "ComeForwardRequest.h"

// The later launch: what it sends once the user has closed its box, with the activation token
// its launcher gave it (TakeActivationToken, taken before the box showed).
ComeForwardRequest RequestFromThisLaunch(const std::string& waylandToken);

// The running instance: its window in front (the dialog, or the box it shows at the time),
// un-minimised, raised and activated; where the window manager keeps the focus elsewhere, it
// asks for attention a moment later. Nothing happens while no window shows yet.
void ComeForward(const ComeForwardRequest& request);
