// Prints where the account dialog's controls are, in pixels, for a dialog window of the given
// size: the real-window tests click and look at the controls through it, so that the template
// and the conversion from dialog units are the program's own, not a copy.
//
// Usage: dialog_geometry WIDTH HEIGHT
// The dialog's pixel size fixes the base units the program took from its font; prints JSON:
//   {"base": [X, Y], "controls": {"IDC_HOST_LIST": [LEFT, TOP, RIGHT, BOTTOM], ...}}
// with the rectangles relative to the dialog's client area.

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "AccountDialogTemplate.h"
#include "DialogUnits.h"

namespace {

// The base unit whose conversion of the template's extent gives the window's extent.
std::optional<int> BaseUnitFor(int units, int pixels, bool horizontal)
{
    for (int base = 1; base <= 256; ++base) {
        const DialogBaseUnits b{base, base};
        if ((horizontal ? HorizontalPixels(units, b) : VerticalPixels(units, b)) == pixels)
            return base;
    }
    return std::nullopt;
}

int Number(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value <= 0 || value > 100000) {
        std::fprintf(stderr, "dialog_geometry: not a pixel size: \"%s\"\n", text);
        std::exit(2);
    }
    return static_cast<int>(value);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: dialog_geometry WIDTH HEIGHT\n");
        return 2;
    }
    const int width = Number(argv[1]);
    const int height = Number(argv[2]);
    const DialogTemplate& t = AccountDialogTemplate();
    const std::optional<int> x = BaseUnitFor(t.width, width, true);
    const std::optional<int> y = BaseUnitFor(t.height, height, false);
    if (!x || !y) {
        std::fprintf(stderr, "dialog_geometry: no base units turn the template's %d x %d dialog units into %d x %d pixels\n",
                     t.width, t.height, width, height);
        return 1;
    }
    const DialogBaseUnits base{*x, *y};
    std::printf("{\"base\": [%d, %d], \"controls\": {", base.x, base.y);
    const char* separator = "";
    for (const ControlTemplate& control : t.controls) {
        const PixelRect r = ToPixels(control.rect, base);
        std::printf("%s\"%s\": [%d, %d, %d, %d]", separator, control.objectName, r.left, r.top, r.right, r.bottom);
        separator = ", ";
    }
    std::printf("}}\n");
    return std::fflush(stdout) == 0 ? 0 : 1;
}
