#pragma once

// What assistive technology gets of a dialog beyond Qt's own.

#include <QDialog>

// An edit field has no text of its own to be read out by; each takes the name of the label in
// front of it (the nearest static text to its left on its row, without its mnemonic mark and
// trailing colon) and becomes that label's buddy.
void NameFieldsAfterLabels(QWidget& dialog);

// A "Close" action on the dialog, the close button of its title bar: the title bar belongs to
// the window manager on X11 and is drawn by Qt's Wayland plugin on Wayland, and neither
// exposes it, so without this action a screen reader's user could reach every control of the
// dialog but not its close button. Call it before the dialog is first shown.
void GiveCloseAction(QDialog& dialog);
