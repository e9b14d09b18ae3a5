/*
 * Turns an icon handle, a pointer to an IconResource, into Qt images built from each image's XPM
 * data.
 */
#include "Icons.h"

namespace platform {

QIcon ToQIcon(HICON handle)
{
    QIcon icon;
    if (const IconResource* resource = IconFromHandle(handle))
        for (std::size_t i = 0; i < resource->imageCount; ++i)
            icon.addPixmap(QPixmap(resource->images[i].xpm));
    return icon;
}

QPixmap ToPixmap(HICON handle, int size)
{
    const IconResource* resource = IconFromHandle(handle);
    if (resource == nullptr || resource->imageCount == 0)
        return {};
    // With no exact size, the largest image is scaled: images of 16 and 32 asked for at 24 give
    // the 32 scaled down.
    const IconImage* best = &resource->images[0];
    for (std::size_t i = 0; i < resource->imageCount; ++i) {
        if (resource->images[i].size == size)
            return QPixmap(resource->images[i].xpm);
        if (resource->images[i].size > best->size)
            best = &resource->images[i];
    }
    return QPixmap(best->xpm).scaled(size, size);
}

} // namespace platform
