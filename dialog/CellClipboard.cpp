#include "CellClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

const QString kPasswordManagerHint = QStringLiteral("x-kde-passwordManagerHint");

} // namespace

CellClipboard::CellClipboard(std::chrono::milliseconds secretLifetime, QObject* parent) : QObject(parent)
{
    clearTimer_.setSingleShot(true);
    clearTimer_.setInterval(secretLifetime);
    connect(&clearTimer_, &QTimer::timeout, this, &CellClipboard::ClearSecret);
}

CellClipboard::~CellClipboard() { ClearSecret(); }

void CellClipboard::Copy(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

void CellClipboard::CopySecret(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(kPasswordManagerHint, QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data); // the clipboard owns it from here
    secret_ = data;
    clearTimer_.start();
}

void CellClipboard::ClearSecret()
{
    // Another program's copy or a later one of ours has replaced it (and deleted it): leave
    // the clipboard alone.
    if (secret_ == nullptr)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->mimeData() == secret_.data())
        clipboard->clear();
    secret_.clear();
}
