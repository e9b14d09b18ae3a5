#include "MessageBox.h"

#include <utility>

#include <QPushButton>

namespace {

MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

QMessageBox::StandardButton Show(const MessageBoxRequest& request)
{
    // An owner that is not on the screen yet (the dialog while it initialises) would place the
    // box at its own unplaced corner; such a box is centred on the screen instead.
    QWidget* parent = request.owner != nullptr && request.owner->isVisible() ? request.owner : nullptr;
    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText); // an exception's text may hold '<' and '&'
    box.setText(request.text);
    box.setAccessibleDescription(request.text); // read out with the caption when the box opens
    box.setWindowTitle(request.caption);
    box.setIcon(request.icon);
    QPushButton* yes = nullptr;
    if (request.buttons == (QMessageBox::Yes | QMessageBox::No)) {
        yes = box.addButton(QMessageBox::Yes);
        QPushButton* no = box.addButton(QMessageBox::No);
        box.setDefaultButton(yes);
        box.setEscapeButton(no); // the box offers no way out but its two buttons: Esc means No
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.exec();
    // Give the keyboard back to the owner, even where no window manager does it.
    if (parent != nullptr)
        parent->activateWindow();
    if (yes == nullptr)
        return QMessageBox::Ok;
    return box.clickedButton() == yes ? QMessageBox::Yes : QMessageBox::No;
}

} // namespace

QMessageBox::StandardButton ShowMessageBox(const MessageBoxRequest& request)
{
    if (const MessageBoxHandler& handler = Handler())
        return handler(request);
    return Show(request);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}
