// Build tool: converts an XPM image (the program's icon in res/) into a PNG for the desktop's
// icon theme, so that the installed icon is drawn from the same file as the window's.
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
    if (!image.load(QString::fromLocal8Bit(argv[1]), "XPM") || !image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot convert %s to %s\n", argv[0], argv[1], argv[2]);
        return 1;
    }
    return 0;
}
