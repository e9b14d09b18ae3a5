#pragma once

// A single-line edit control (a QLineEdit); its text is read and written through CWnd.

#include "Wnd.h"

class CEdit : public CWnd {
};
