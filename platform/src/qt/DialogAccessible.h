#pragma once

// What assistive technology sees of a dialog window beyond Qt's own: a "Close" action, the
// close button of the title bar. The title bar belongs to the window manager on X11 and is
// drawn by Qt's Wayland plugin on Wayland; neither exposes it, so without this action a
// screen reader's user could reach every control of the dialog but not its close button.

namespace platform {

// Makes every DialogHost created from now on expose the action. Idempotent.
void InstallDialogAccessible();

} // namespace platform
