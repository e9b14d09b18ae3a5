#pragma once

// Every message box of the program goes through ShowMessageBox: a text, a caption, an icon and
// buttons, modal until a button is pressed. A test installs a handler that gets what the box
// would show and answers for the person.

#include <functional>

#include <QMessageBox>
#include <QString>

struct MessageBoxRequest {
    QWidget* owner;                       // the window it belongs to; null for an unowned box
    QString caption;
    QString text;                         // plain text, shown as it is
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons; // Ok, or Yes | No (Yes the default, Esc No)
};

// The button pressed: Ok for an Ok box however it was closed, else Yes or No.
QMessageBox::StandardButton ShowMessageBox(const MessageBoxRequest& request);

using MessageBoxHandler = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;
// Installs handler (an empty one brings the real boxes back); returns the one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
