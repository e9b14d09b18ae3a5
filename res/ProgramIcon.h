#pragma once

// The program's icon: one XPM image per size, the same pictures the desktop's icon theme gets.

#include <vector>

struct IconImage {
    int size; // width and height in pixels
    const char* const* xpm;
};

const std::vector<IconImage>& ProgramIconImages(); // 32 x 32 and 16 x 16, 16 colours
