#pragma once

// Copies out of a field that holds a password go where the list's password cells go: to
// secretCopied, never to the clipboard as plain text. Installed on a line edit, it takes over the
// field's copy and cut (their keys, the keys that cut the rest or the whole of the line, and the
// context menu's 复制 and 剪切), and keeps what is selected in the field off the X11 primary
// selection, where a line edit puts anything selected with the mouse or the keyboard, unmarked,
// for any program to read until something else is selected. Dragging the text out is off.

#include <QObject>

class QContextMenuEvent;
class QKeyEvent;
class QLineEdit;

class SecretField : public QObject {
    Q_OBJECT

public:
    explicit SecretField(QLineEdit* field); // the field owns it

signals:
    void secretCopied(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Key(QKeyEvent* key); // whether it took the key
    void ContextMenu(QContextMenuEvent* event);
    void Copy();
    void Cut();

    QLineEdit* field_;
};
