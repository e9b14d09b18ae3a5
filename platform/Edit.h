#pragma once

// A single-line edit control (a QLineEdit); its text is read and written through CWnd.
// SetWindowText gives it the whole text, however long; typing stops at 32,767 characters
// (or at the length of a longer text the program set).

#include "Wnd.h"

class CEdit : public CWnd {
};
