#pragma once

// What the account list puts on the clipboard. A password goes there as password keepers put
// it: marked for clipboard managers and history tools to skip (x-kde-passwordManagerHint:
// secret), and taken off again after a while, unless the clipboard holds something else by
// then, which is left alone.

#include <chrono>

#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class CellClipboard : public QObject {
public:
    explicit CellClipboard(std::chrono::milliseconds secretLifetime, QObject* parent = nullptr);

    void Copy(const QString& text);
    void CopySecret(const QString& text);

private:
    void ClearSecret();

    QTimer clearTimer_;
    QPointer<QMimeData> secret_; // the clipboard deletes it when anything else is copied
};
