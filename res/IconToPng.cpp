// Build tool: writes one image of the program's icon as a PNG for the desktop's icon theme,
// so that the installed icon is drawn from the same XPM as the window's.
// Usage: icon_to_png SIZE OUTPUT

#include <cstdio>
#include <cstdlib>

#include <QImage>

#include "icons/marrowfeld-16.xpm"
#include "icons/marrowfeld-32.xpm"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s 16|32 OUTPUT.png\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    const QImage image(size == 16 ? marrowfeld_16 : marrowfeld_32);
    if (image.isNull() || image.width() != size || !image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
