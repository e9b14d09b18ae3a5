#pragma once

// A window: a handle to a Qt widget owned by the layer, with the framework's calls on it.
// Control members of a dialog are attached to their widgets by DDX_Control and detached
// when the dialog's widgets are destroyed.

#include "CString.h"
#include "MessageMap.h"
#include "WinTypes.h"

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    HWND GetSafeHwnd() const { return m_hWnd; } // the handle, or null while not attached

    void SetWindowText(LPCTSTR text);           // replaces the whole text (caption of a window)
    void GetWindowText(CString& text) const;    // the whole text, as the bytes it was set to
    void GetClientRect(LPRECT rect) const;      // client area: left, top 0; right, bottom the size
    BOOL IsIconic() const;                      // whether the window is minimised
    HICON SetIcon(HICON icon, BOOL bigIcon);    // WM_SETICON with ICON_BIG or ICON_SMALL

    // Sends a message to the window and returns its result (0 for messages it ignores).
    virtual LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // A message box owned by this window; caption null means the application's name.
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = 0);

    HWND m_hWnd = nullptr;
};
