#pragma once

// Dialog units to pixels, as Windows converts them for a dialog with its own font: the
// horizontal base unit is the font's average width of the letters A to Z and a to z,
// rounded ((extent / 26 + 1) / 2), the vertical one the font's height; x pixels are
// MulDiv(x, base x, 4), y pixels MulDiv(y, base y, 8).

#include "WinTypes.h"

namespace platform {

struct DialogBaseUnits {
    int x;
    int y;
};

// Base units from the pixel extent of the 52 letters "A".."Z" "a".."z" and the font's height.
DialogBaseUnits BaseUnitsFromFont(int letterExtent, int fontHeight);
// number * numerator / denominator with a 64-bit product, rounded half away from zero; -1 for a zero denominator.
int MulDiv(int number, int numerator, int denominator);
// A rectangle in dialog units (left, top, right, bottom) in pixels.
RECT MapDialogRect(const RECT& units, DialogBaseUnits base);

} // namespace platform
