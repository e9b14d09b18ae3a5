// The program's entry: the application object already exists (a global of the program,
// built during static initialisation); this starts Qt and runs its InitInstance. When
// InitInstance returns FALSE the process ends without a message loop.

#include <string>
#include <vector>

#include <QApplication>

#include "CommandLine.h"
#include "posix/ProcessHardening.h"
#include "ResourceTable.h"
#include "WinApp.h"

int main(int argc, char** argv)
{
    // First of all, before the file is read: what cannot be turned off is said on standard
    // error, and the program goes on; refusing to run would not keep any password safer.
    platform::KeepMemoryPrivate();
    // The program's arguments are its own: Qt sees none of them (a directory named
    // "-style" stays a directory), and GetCommandLineW reports them as given.
    std::vector<std::string> arguments(argv, argv + argc);
    platform::SetProcessArguments(arguments);
    std::string program = argc > 0 ? argv[0] : "marrowfeld";
    int qtArgc = 1;
    char* qtArgv[] = {program.data(), nullptr};
    QApplication application(qtArgc, qtArgv);
    if (const platform::VersionResource* version = platform::FindVersion())
        QApplication::setApplicationVersion(QString::fromLatin1(version->productVersion));

    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return 1;
    if (!app->InitInstance())
        return app->ExitInstance();
    const int status = QApplication::exec(); // the framework's message loop, for an InitInstance that asks for one
    app->ExitInstance();
    return status;
}
