#pragma once

// Icon handles are the icon resources of the program; Qt gets them as QIcon and QPixmap.

#include <QIcon>
#include <QPixmap>

#include "ResourceTable.h"
#include "WinTypes.h"

namespace platform {

inline HICON HandleFromIcon(const IconResource* icon) { return reinterpret_cast<HICON>(const_cast<IconResource*>(icon)); }
inline const IconResource* IconFromHandle(HICON icon) { return reinterpret_cast<const IconResource*>(icon); }

QIcon ToQIcon(HICON icon);             // every image of the icon
QPixmap ToPixmap(HICON icon, int size); // the image of that size, else the largest, scaled

} // namespace platform
