/*
 * Turns dialog template units into pixels: a horizontal unit is a quarter of base.x and a vertical
 * unit an eighth of base.y. MulDiv does the scaling and rounds the result.
 */
#include "DialogUnits.h"

#include <cstdint>

namespace platform {

DialogBaseUnits BaseUnitsFromFont(int letterExtent, int fontHeight)
{
    // This halves letterExtent / 26 with rounding; for letterExtent 364, (14 + 1) / 2 = 7.
    return {(letterExtent / 26 + 1) / 2, fontHeight};
}

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    if (product < 0)
        product = -product;
    const std::int64_t d = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
    // Rounds half away from zero: MulDiv(3, 1, 2) gives (3 + 1) / 2 = 2, and MulDiv(-3, 1, 2)
    // gives -2.
    const std::int64_t result = (product + d / 2) / d;
    if (result > INT32_MAX)
        return -1; // Windows: overflow
    return static_cast<int>(negative ? -result : result);
}

RECT MapDialogRect(const RECT& units, DialogBaseUnits base)
{
    return {MulDiv(units.left, base.x, 4), MulDiv(units.top, base.y, 8), MulDiv(units.right, base.x, 4),
            MulDiv(units.bottom, base.y, 8)};
}

} // namespace platform
