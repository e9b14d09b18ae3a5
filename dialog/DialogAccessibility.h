#pragma once

// What assistive technology gets of a dialog beyond Qt's own.

#include <QDialog>

// An edit field has no text of its own to be read out by; each takes the name of the label
// whose buddy it is, without the label's mnemonic mark and trailing colon (Qt would read the
// colon out too).
void NameFieldsAfterLabels(QWidget& dialog);

// A "Close" action on the dialog, the close button of its title bar: the title bar belongs to
// the window manager on X11 and is drawn by Qt's Wayland plugin on Wayland, and neither
// exposes it, so without this action a screen reader's user could reach every control of the
// dialog but not its close button. Call it before the dialog is first shown.
void GiveCloseAction(QDialog& dialog);
