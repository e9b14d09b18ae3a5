/*
 * Maps CWnd calls onto the Qt widget behind m_hWnd: the text calls pick the widget's kind by
 * qobject_cast (line edit, label, button, group box, then a top-level window's title),
 * GetClientRect measures inside frames and shown scroll bars, and MessageBox falls back to the
 * application name as caption.
 */
#include "Wnd.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "MessageBox.h"
#include "WinApp.h"
#include "qt/Text.h"
#include "qt/WidgetHandle.h"

using platform::qt::ToBytes;
using platform::qt::ToQString;
using platform::qt::WidgetFromHandle;

namespace {

// How many characters a user can type into a single-line edit.
constexpr int kTypingLimit = 32767;

// Text set by the program arrives whole, however long: the typing limit then grows to the
// text's length, and falls back once a shorter text is set.
void SetEditText(QLineEdit* edit, const QString& value)
{
    // The limit never drops below kTypingLimit: a 40000-character text raises it to 40000 before
    // setText so nothing is cut, and a later 10-character text sets it back to 32767 only after
    // its setText.
    const int limit = std::max(kTypingLimit, static_cast<int>(value.size()));
    if (limit > edit->maxLength())
        edit->setMaxLength(limit);
    edit->setText(value);
    if (limit < edit->maxLength())
        edit->setMaxLength(limit);
}

} // namespace

CWnd::~CWnd()
{
    // Keeps the application's main-window pointer from pointing at a destroyed window.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
}

void CWnd::SetWindowText(LPCTSTR text)
{
    QWidget* widget = WidgetFromHandle(m_hWnd);
    const QString value = ToQString(text ? text : "");
    // A widget of none of these kinds that is not a top-level window, or a missing widget, is left
    // unchanged.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        SetEditText(edit, value);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(value);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(value);
    else if (widget && widget->isWindow())
        widget->setWindowTitle(value);
}

void CWnd::GetWindowText(CString& text) const
{
    QWidget* widget = WidgetFromHandle(m_hWnd);
    QString value;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        value = edit->text();
    else if (auto* label = qobject_cast<QLabel*>(widget))
        value = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        value = button->text();
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        value = group->title();
    else if (widget && widget->isWindow())
        value = widget->windowTitle();
    // An unmatched or missing widget gives an empty string.
    text = CString(ToBytes(value));
}

void CWnd::GetClientRect(LPRECT rect) const
{
    QWidget* widget = WidgetFromHandle(m_hWnd);
    *rect = {0, 0, 0, 0};
    if (widget == nullptr)
        return;
    QSize size = widget->size();
    // For a scroll area such as a list: a 300 × 200 contents rect with a shown 16-pixel vertical
    // bar gives 284 × 200.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        // Inside the border, without the scroll bars that are shown; a list's header is inside.
        size = area->contentsRect().size();
        // isVisibleTo asks whether the bar would show along with the area, so the measure holds
        // even before the area is on screen.
        if (area->verticalScrollBar()->isVisibleTo(area))
            size.rwidth() -= area->verticalScrollBar()->width();
        if (area->horizontalScrollBar()->isVisibleTo(area))
            size.rheight() -= area->horizontalScrollBar()->height();
    } else if (auto* frame = qobject_cast<QFrame*>(widget)) {
        // Other frames, labels among them, give the size inside their frame width.
        size = frame->contentsRect().size();
    }
    rect->right = size.width();
    rect->bottom = size.height();
}

BOOL CWnd::IsIconic() const
{
    QWidget* widget = WidgetFromHandle(m_hWnd);
    return widget && widget->isMinimized() ? TRUE : FALSE;
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

LRESULT CWnd::SendMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return 0; }

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type)
{
    // Kept in a local so that its c_str stays valid through the MessageBoxA call.
    const std::string appName = ToBytes(QCoreApplication::applicationName());
    return MessageBoxA(m_hWnd, text, caption ? caption : appName.c_str(), type);
}
