// Build tool: converts an XPM image (one of the program's pixel designs in res/icons) into a
// PNG for the desktop's icon theme, so that the installed small icons are the window's own.
// Usage: xpm_to_png INPUT.xpm OUTPUT.png

#include <cstdio>

#include <QImage>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUT.xpm OUTPUT.png\n", argv[0]);
        return 2;
    }
    QImage image;
    if (!image.load(QString::fromLocal8Bit(argv[1]), "XPM")) {
        std::fprintf(stderr, "%s: cannot read %s as an XPM image\n", argv[0], argv[1]);
        return 1;
    }
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
