// Dialog units to pixels: the base units from the font, and the rounding of each edge.

#include <gtest/gtest.h>

#include "DialogUnits.h"

namespace {

TEST(DialogUnits, BaseUnitsRoundTheLettersAverage)
{
    // 52 letters 338 pixels wide: average 6.5, rounded up; 337: 6.48, rounded down.
    EXPECT_EQ(BaseUnitsFromFont(338, 16).x, 7);
    EXPECT_EQ(BaseUnitsFromFont(337, 16).x, 6);
    EXPECT_EQ(BaseUnitsFromFont(337, 16).y, 16);
}

TEST(DialogUnits, PixelsRoundHalfAwayFromZero)
{
    EXPECT_EQ(HorizontalPixels(301, {6, 13}), 452); // 451.5
    EXPECT_EQ(VerticalPixels(7, {6, 13}), 11);      // 11.375
    EXPECT_EQ(HorizontalPixels(-3, {6, 13}), -5);   // -4.5
    const PixelRect r = ToPixels({7, 7, 288, 106}, {6, 13});
    EXPECT_EQ(r.left, 11);
    EXPECT_EQ(r.top, 11);
    EXPECT_EQ(r.right, 443);
    EXPECT_EQ(r.bottom, 184);
}

} // namespace
