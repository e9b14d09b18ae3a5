/*
 * Carries out CListCtrl's calls on the ListView behind m_hWnd. Each looks the view up by its
 * handle and, when that is not a ListView, returns -1, FALSE, an empty string or 0. Queries that
 * count or walk rows flush the model first, because its rowCount counts only rows it has already
 * announced.
 */
#include "ListCtrl.h"

#include <QItemSelectionModel>

#include "ListView.h"
#include "qt/WidgetHandle.h"

namespace {

platform::ListView* ViewOf(HWND hwnd)
{
    return dynamic_cast<platform::ListView*>(platform::qt::WidgetFromHandle(hwnd));
}

// Selected rows in ascending order.
std::vector<int> SelectedRows(platform::ListView* view)
{
    std::vector<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Sorting lets LVM_GETNEXTITEM take the first row above its start as the next selected one.
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

int CListCtrl::InsertColumn(int col, LPCTSTR heading, int format, int width, int /*subItem*/)
{
    platform::ListView* view = ViewOf(m_hWnd);
    if (view == nullptr)
        return -1;
    const int index = view->Model()->InsertColumn(col, heading ? heading : "", format);
    // A negative width keeps the view's own column width.
    if (index >= 0 && width >= 0)
        view->setColumnWidth(index, width);
    return index;
}

int CListCtrl::InsertItem(int item, LPCTSTR text)
{
    platform::ListView* view = ViewOf(m_hWnd);
    return view ? view->Model()->InsertRow(item, text ? text : "") : -1;
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCTSTR text)
{
    platform::ListView* view = ViewOf(m_hWnd);
    return view && view->Model()->SetText(item, subItem, text ? text : "") ? TRUE : FALSE;
}

CString CListCtrl::GetItemText(int item, int subItem) const
{
    platform::ListView* view = ViewOf(m_hWnd);
    return view ? CString(view->Model()->Text(item, subItem)) : CString();
}

LRESULT CListCtrl::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    platform::ListView* view = ViewOf(m_hWnd);
    if (view == nullptr)
        return 0;
    switch (message) {
    case LVM_DELETEALLITEMS:
        view->Model()->Clear();
        return TRUE;
    case LVM_GETNEXTITEM: {
        // Stored rows that have not been announced yet could be neither selected nor counted.
        view->Model()->Flush();
        const int start = static_cast<int>(static_cast<std::intptr_t>(wParam));
        // A start of -1 finds the first selected row.
        if (lParam & LVNI_SELECTED) {
            for (int row : SelectedRows(view))
                if (row > start)
                    return row;
            return -1;
        }
        // Without LVNI_SELECTED this is the next row: start 4 among 5 rows gives -1.
        return start + 1 < view->Model()->rowCount() ? start + 1 : -1;
    }
    case LVM_GETSELECTEDCOUNT:
        view->Model()->Flush();
        return static_cast<LRESULT>(view->selectionModel()->selectedRows().size());
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = view->ExtendedStyle();
        // A zero mask replaces every bit. With an old style of 0x21, a mask of 0x20 and lParam 0,
        // the result is 0x01. The old style is returned.
        const DWORD mask = wParam ? static_cast<DWORD>(wParam) : ~DWORD{0};
        view->SetExtendedStyle((old & ~mask) | (static_cast<DWORD>(lParam) & mask));
        return old;
    }
    default:
        return 0;
    }
}
