#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "MessageBoxSeam.h"
#include "qt/Text.h"
#include "qt/WidgetHandle.h"

namespace platform {

namespace {

MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

void Exec(QMessageBox& box, QWidget* owner)
{
    box.exec();
    // Give the keyboard back to the owner, even where no window manager does it.
    if (owner != nullptr)
        owner->activateWindow();
}

int ShowBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    // An owner that is not on the screen yet (the dialog while it initialises) would place
    // the box at its own unplaced corner; such a box is centred on the screen instead.
    QWidget* parent = qt::WidgetFromHandle(owner);
    if (parent != nullptr && !parent->isVisible())
        parent = nullptr;
    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText); // an exception's text may hold '<' and '&'
    box.setText(qt::ToQString(text ? text : ""));
    box.setAccessibleDescription(box.text()); // read out with the caption when the box opens
    box.setWindowTitle(qt::ToQString(caption ? caption : "Error")); // Windows' caption for null
    box.setIcon(IconOf(type));
    if ((type & 0x0F) == MB_YESNO) {
        QPushButton* yes = box.addButton(QMessageBox::Yes);
        QPushButton* no = box.addButton(QMessageBox::No);
        box.setDefaultButton(yes);
        box.setEscapeButton(no); // Windows offers no way out but the two buttons; Esc means No
        Exec(box, parent);
        return box.clickedButton() == yes ? IDYES : IDNO;
    }
    box.setStandardButtons(QMessageBox::Ok);
    Exec(box, parent);
    return IDOK; // an OK box gives IDOK however it is closed
}

} // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

} // namespace platform

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (const platform::MessageBoxHandler& handler = platform::Handler())
        return handler({owner, text ? text : "", caption ? caption : "Error", type});
    return platform::ShowBox(owner, text, caption, type);
}
