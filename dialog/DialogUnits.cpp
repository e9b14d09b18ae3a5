/*
 * Converts template coordinates to pixels by integer scaling with rounding. ToPixels converts both
 * edges of a rectangle, not its width, so sizes come out as differences of rounded edges.
 */
#include "DialogUnits.h"

#include <cstdint>
#include <cstdlib>

namespace {

// units * base / perBase, rounded half away from zero; 64 bits, so that no product overflows.
int Scale(int units, int base, int perBase)
{
    const std::int64_t product = static_cast<std::int64_t>(units) * base;
    // For example, 3 units at base 7 over 4 give (21 + 2) / 4 = 5, and -3 units give -5.
    const std::int64_t magnitude = (std::llabs(product) + perBase / 2) / perBase;
    return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

} // namespace

DialogBaseUnits BaseUnitsFromFont(int letterExtent, int fontHeight)
{
    return {(letterExtent / 26 + 1) / 2, fontHeight};
}

int HorizontalPixels(int units, DialogBaseUnits base) { return Scale(units, base.x, 4); }

int VerticalPixels(int units, DialogBaseUnits base) { return Scale(units, base.y, 8); }

PixelRect ToPixels(const DialogRect& rect, DialogBaseUnits base)
{
    return {HorizontalPixels(rect.x, base), VerticalPixels(rect.y, base), HorizontalPixels(rect.x + rect.width, base),
            VerticalPixels(rect.y + rect.height, base)};
}
