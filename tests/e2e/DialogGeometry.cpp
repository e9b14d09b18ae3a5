// Prints where the account dialog's controls are, in pixels, in a dialog window of the given
// size: the program's own dialog, built and laid out offscreen, so that the real-window tests
// click and look where the controls really are, at any size.
//
// Usage: dialog_geometry WIDTH HEIGHT [find]
// find: with the find field shown above the list (after Ctrl+F). Prints JSON:
//   {"controls": {"IDC_HOST_LIST": [LEFT, TOP, RIGHT, BOTTOM], ...}}
// with the rectangles relative to the dialog's client area, right and bottom the first pixel
// past them.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include "MarrowfeldDlg.h"

namespace {

int Number(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value <= 0 || value > 100000) {
        std::fprintf(stderr, "dialog_geometry: not a pixel size: \"%s\"\n", text);
        std::exit(2);
    }
    return static_cast<int>(value);
}

} // namespace

int main(int argc, char** argv)
{
    if ((argc != 3 && argc != 4) || (argc == 4 && std::strcmp(argv[3], "find") != 0)) {
        std::fprintf(stderr, "usage: dialog_geometry WIDTH HEIGHT [find]\n");
        return 2;
    }
    const int width = Number(argv[1]);
    const int height = Number(argv[2]);
    if (::setenv("QT_QPA_PLATFORM", "offscreen", 1) != 0) {
        std::perror("dialog_geometry: setenv");
        return 1;
    }
    QApplication application(argc, argv);
    // Not the size or sort the program kept in the test's settings: the size asked for.
    const QTemporaryDir settings;
    if (!settings.isValid()) {
        std::fprintf(stderr, "dialog_geometry: no directory for settings: %s\n",
                     settings.errorString().toLocal8Bit().constData());
        return 1;
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    CMarrowfeldDlg dialog(std::nullopt);
    if (argc == 4)
        dialog.OpenFind();
    if (width < dialog.minimumWidth() || height < dialog.minimumHeight()) {
        std::fprintf(stderr, "dialog_geometry: the dialog is at least %d x %d pixels, not %d x %d\n",
                     dialog.minimumWidth(), dialog.minimumHeight(), width, height);
        return 1;
    }
    dialog.resize(width, height);
    dialog.show(); // offscreen: lays out the dialog and the layouts inside it
    QApplication::processEvents();
    std::printf("{\"controls\": {");
    const char* separator = "";
    for (const QWidget* control : dialog.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (!(name.startsWith("IDC_") || name.startsWith("Find")) || control->isHidden())
            continue;
        const QRect r(control->mapTo(&dialog, QPoint(0, 0)), control->size());
        std::printf("%s\"%s\": [%d, %d, %d, %d]", separator, name.toLatin1().constData(), r.left(), r.top(),
                    r.left() + r.width(), r.top() + r.height());
        separator = ", ";
    }
    std::printf("}}\n");
    return std::fflush(stdout) == 0 ? 0 : 1;
}
