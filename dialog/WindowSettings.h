#pragma once

// What the account dialog keeps from one run to the next, in the user's settings under the
// program's settings name "trelvanish_marrowfeld": the window's size, whether it was maximised,
// and the list's sort. Settings that cannot be read or written are said on standard error and
// keep nothing else from working: the window then opens as it does the first time.

#include <QSize>
#include <Qt>

struct WindowSettings {
    QSize size;             // not valid: none kept
    bool maximized = false;
    int sortColumn = -1;    // -1: the file's order
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
};

WindowSettings ReadWindowSettings();
void WriteWindowSettings(const WindowSettings& settings);
