/*
 * Lists the program icon's XPM images, largest first, built once on the first call.
 */
#include "ProgramIcon.h"

#include "icons/marrowfeld-16.xpm"
#include "icons/marrowfeld-32.xpm"

const std::vector<IconImage>& ProgramIconImages()
{
    static const std::vector<IconImage> images = {{32, marrowfeld_32}, {16, marrowfeld_16}};
    return images;
}
