#pragma once

// Dialog units to pixels, for a dialog laid out from its template with its own font: the
// horizontal base unit is the font's average width of the letters A to Z and a to z, rounded
// ((extent / 26 + 1) / 2), the vertical one the font's height. A horizontal dialog unit is a
// quarter of the horizontal base unit, a vertical one an eighth of the vertical base unit; the
// products are rounded half away from zero.

#include "DialogTemplate.h"

struct DialogBaseUnits {
    int x;
    int y;
};

// A rectangle in pixels; right and bottom are the first column and row past it.
struct PixelRect {
    int left;
    int top;
    int right;
    int bottom;
};

// Base units from the pixel extent of the 52 letters "A".."Z" "a".."z" and the font's height.
DialogBaseUnits BaseUnitsFromFont(int letterExtent, int fontHeight);
int HorizontalPixels(int units, DialogBaseUnits base);
int VerticalPixels(int units, DialogBaseUnits base);
// Each edge converted on its own, so that controls that meet in dialog units meet in pixels.
PixelRect ToPixels(const DialogRect& rect, DialogBaseUnits base);
