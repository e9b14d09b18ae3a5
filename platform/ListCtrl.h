#pragma once

// The list control in report view: columns with headers and rows of texts. The rows live
// in a Qt item model of the layer's own; the texts are kept as the bytes they were set to.

#include "ListCtrlConstants.h"
#include "Wnd.h"

class CListCtrl : public CWnd {
public:
    // Adds a column at index col (shifting later ones); returns its index or -1.
    int InsertColumn(int col, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    // Inserts a row at index item whose column 0 is text; returns its index or -1.
    int InsertItem(int item, LPCTSTR text);
    // Sets the text of column subItem in row item.
    BOOL SetItemText(int item, int subItem, LPCTSTR text);
    // The text of column subItem in row item; empty for a row or column that does not exist.
    CString GetItemText(int item, int subItem) const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) override;
};
