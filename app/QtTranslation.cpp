/*
 * Loads and installs Qt's Chinese translator, parented to application; on failure it is reported,
 * freed and null returned.
 */
#include "QtTranslation.h"

#include <cstdio>

QTranslator* InstallQtChinese(QCoreApplication& application, const QString& folder)
{
    // qt_zh_CN.qm names Qt's modules' own files (qtbase_zh_CN.qm), which load with it.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qt_zh_CN"), folder) && QCoreApplication::installTranslator(translator))
        return translator;
    std::fprintf(stderr, "marrowfeld: Qt's Chinese texts (qt_zh_CN.qm in %s) could not be loaded; its buttons and menus stay in English\n",
                 folder.toLocal8Bit().constData());
    // Freed here so a failed translator does not linger as application's child.
    delete translator;
    return nullptr;
}
