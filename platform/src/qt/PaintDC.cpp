/*
 * Paints onto the Qt widget behind a CWnd: the constructor opens a QPainter on that widget for the
 * object's lifetime, and DrawIcon draws an icon handle's 32-pixel pixmap with it.
 */
#include "PaintDC.h"

#include <QPainter>

#include "Icons.h"
#include "Wnd.h"
#include "qt/WidgetHandle.h"

struct CPaintDC::Impl {
    explicit Impl(QWidget* widget) : painter(widget) {}
    QPainter painter;
};

// Only the icon width and height are answered, 32 pixels each; every other index gives 0.
int GetSystemMetrics(int index) { return index == SM_CXICON || index == SM_CYICON ? 32 : 0; }

CPaintDC::CPaintDC(CWnd* window) : impl_(std::make_unique<Impl>(platform::qt::WidgetFromHandle(window->GetSafeHwnd()))) {}

CPaintDC::~CPaintDC() = default;

HDC CPaintDC::GetSafeHdc() const { return reinterpret_cast<HDC>(&impl_->painter); }

BOOL CPaintDC::DrawIcon(int x, int y, HICON icon)
{
    const QPixmap pixmap = platform::ToPixmap(icon, GetSystemMetrics(SM_CXICON));
    // Nothing is drawn when the handle yields no pixmap or the painter never became active on the
    // widget.
    if (pixmap.isNull() || !impl_->painter.isActive())
        return FALSE;
    impl_->painter.drawPixmap(x, y, pixmap);
    return TRUE;
}
