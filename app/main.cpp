// The program: hardens the process, starts Qt and runs the application object once.

#include <string>

#include <QApplication>
#include <QLibraryInfo>

#include "DirectoryArgument.h"
#include "MarrowfeldApp.h"
#include "ProcessHardening.h"
#include "QtTranslation.h"
#include "Version.h"

int main(int argc, char** argv)
{
    // First of all, before the file is read: what cannot be turned off is said on standard
    // error, and the program goes on; refusing to run would not keep any password safer.
    KeepMemoryPrivate();
    // The program's arguments are its own: Qt sees none of them, so that a directory named
    // "-style" stays a directory.
    std::string program = argc > 0 ? argv[0] : "marrowfeld";
    int qtArgc = 1;
    char* qtArgv[] = {program.data(), nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("marrowfeld")); // whatever the file is called: the settings' name
    QApplication::setApplicationVersion(QStringLiteral(MARROWFELD_VERSION));
    InstallQtChinese(application, QLibraryInfo::path(QLibraryInfo::TranslationsPath));

    CMarrowfeldApp app(DirectoryArgument(argc, argv));
    app.InitInstance();
    return 0;
}
