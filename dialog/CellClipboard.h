#pragma once

// What the dialog puts on the clipboard, from the account list and from the password field. A
// password goes there as password keepers put it: marked for clipboard managers and history
// tools to skip (x-kde-passwordManagerHint: secret), and taken off again after a while, unless
// the clipboard holds something else by then, which is left alone. It is taken off too when the
// clipboard object goes, which the dialog's end is: before the application ends, when the
// toolkit would hand what it still has on the clipboard to a running clipboard manager.

#include <chrono>

#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class CellClipboard : public QObject {
public:
    explicit CellClipboard(std::chrono::milliseconds secretLifetime, QObject* parent = nullptr);
    ~CellClipboard() override;

    void Copy(const QString& text);
    void CopySecret(const QString& text);

private:
    void ClearSecret();

    QTimer clearTimer_;
    QPointer<QMimeData> secret_; // the clipboard deletes it when anything else is copied
};
