#pragma once

// Qt's own texts (the buttons of message boxes, the fields' context menus) in Simplified
// Chinese, as every other text of the program, whatever the user's locale.

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

// Installs Qt's Simplified Chinese translation from folder (Qt's translations folder, from
// QLibraryInfo) into application, which owns it; the translator, or null when it cannot be
// loaded, which is said in one line on standard error: Qt's texts then stay in English.
QTranslator* InstallQtChinese(QCoreApplication& application, const QString& folder);
