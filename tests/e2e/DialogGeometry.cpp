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

#include "DialogUnits.h"
#include "ProgramResources.h"
#include "ResourceIds.h"
#include "ResourceTable.h"

namespace {

// The base unit whose conversion of the template's extent gives the window's extent.
std::optional<int> BaseUnitFor(int units, int pixels, bool horizontal)
{
    for (int base = 1; base <= 256; ++base) {
        const platform::DialogBaseUnits b{horizontal ? base : 1, horizontal ? 1 : base};
        const RECT r = platform::MapDialogRect({0, 0, units, units}, b);
        if ((horizontal ? r.right : r.bottom) == pixels)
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
    platform::RegisterResources(ProgramResources());
    const platform::DialogTemplate* t = platform::FindDialogTemplate(IDD_ACCOUNT_DIALOG);
    if (!t) {
        std::fprintf(stderr, "dialog_geometry: no template IDD_ACCOUNT_DIALOG in the resources\n");
        return 1;
    }
    const std::optional<int> x = BaseUnitFor(t->cx, width, true);
    const std::optional<int> y = BaseUnitFor(t->cy, height, false);
    if (!x || !y) {
        std::fprintf(stderr, "dialog_geometry: no base units turn the template's %d x %d dialog units into %d x %d pixels\n",
                     t->cx, t->cy, width, height);
        return 1;
    }
    const platform::DialogBaseUnits base{*x, *y};
    std::printf("{\"base\": [%d, %d], \"controls\": {", base.x, base.y);
    for (std::size_t i = 0; i < t->itemCount; ++i) {
        const platform::DialogItemTemplate& item = t->items[i];
        const RECT r = platform::MapDialogRect({item.x, item.y, item.x + item.cx, item.y + item.cy}, base);
        std::printf("%s\"%s\": [%d, %d, %d, %d]", i ? ", " : "", item.idName, r.left, r.top, r.right, r.bottom);
    }
    std::printf("}}\n");
    return std::fflush(stdout) == 0 ? 0 : 1;
}
