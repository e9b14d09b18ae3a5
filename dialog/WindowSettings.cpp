/*
 * Reads and writes the window's size, maximised state and list sort through QSettings in the
 * native format and user scope, under the organisation name here and the application's name. A
 * store that cannot be read leaves every field at WindowSettings' defaults, and a write that fails
 * is only reported on standard error.
 */
#include "WindowSettings.h"

#include <cstdio>

#include <QCoreApplication>
#include <QSettings>

namespace {

// The program's settings name, the organisation's in Qt's terms.
const QString kOrganisation = QStringLiteral("trelvanish_marrowfeld");
const QString kSize = QStringLiteral("window/size");
const QString kMaximized = QStringLiteral("window/maximized");
const QString kSortColumn = QStringLiteral("list/sortColumn");
const QString kSortOrder = QStringLiteral("list/sortOrder");

} // namespace

WindowSettings ReadWindowSettings()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                       QCoreApplication::applicationName());
    WindowSettings read;
    if (settings.status() != QSettings::NoError) {
        std::fprintf(stderr, "marrowfeld: the window's size and sort are not read from %s: %s\n",
                     settings.fileName().toLocal8Bit().constData(),
                     settings.status() == QSettings::FormatError ? "it is not a settings file" : "it cannot be read");
        return read;
    }
    read.size = settings.value(kSize).toSize();
    read.maximized = settings.value(kMaximized, false).toBool();
    read.sortColumn = settings.value(kSortColumn, -1).toInt();
    // The order is kept as an int; only Qt::DescendingOrder's value reads as descending, so a
    // missing or unexpected number gives ascending.
    read.sortOrder = settings.value(kSortOrder, 0).toInt() == Qt::DescendingOrder ? Qt::DescendingOrder
                                                                                   : Qt::AscendingOrder;
    return read;
}

void WriteWindowSettings(const WindowSettings& kept)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                       QCoreApplication::applicationName());
    settings.setValue(kSize, kept.size);
    settings.setValue(kMaximized, kept.maximized);
    settings.setValue(kSortColumn, kept.sortColumn);
    settings.setValue(kSortOrder, static_cast<int>(kept.sortOrder));
    // sync writes the store now, so that status reports this write's failure before the object
    // goes away.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        std::fprintf(stderr, "marrowfeld: the window's size and sort cannot be saved in %s\n",
                     settings.fileName().toLocal8Bit().constData());
}
