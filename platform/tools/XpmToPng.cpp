// Build tool: converts an XPM image (the program's icon in res/) into a PNG for the desktop's
// icon theme, so that the installed icon is drawn from the same file as the window's. Given a
// size, the image is scaled to it pixel by pixel (nearest neighbour), as the small design's
// hard edges would blur under smooth scaling.
// Usage: xpm_to_png INPUT.xpm OUTPUT.png [SIZE]

#include <cstdio>
#include <cstdlib>

#include <QImage>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s INPUT.xpm OUTPUT.png [SIZE]\n", argv[0]);
        return 2;
    }
    int size = 0;
    if (argc == 4) {
        char* end = nullptr;
        const long value = std::strtol(argv[3], &end, 10);
        if (end == argv[3] || *end != '\0' || value < 1 || value > 4096) {
            std::fprintf(stderr, "%s: the size must be a number of pixels from 1 to 4096, not %s\n", argv[0], argv[3]);
            return 2;
        }
        size = static_cast<int>(value);
    }
    QImage image;
    if (!image.load(QString::fromLocal8Bit(argv[1]), "XPM")) {
        std::fprintf(stderr, "%s: cannot read %s as an XPM image\n", argv[0], argv[1]);
        return 1;
    }
    if (size > 0)
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
