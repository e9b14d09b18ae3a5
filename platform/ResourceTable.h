#pragma once

// The program's resources as data: dialog templates, icons and the version. The program
// owns its table and hands it to the layer with RegisterResources before the application
// object's InitInstance runs; the layer looks templates and icons up in it by id, the way
// the framework finds them in the executable on Windows.

#include <cstddef>

#include "WinTypes.h"

namespace platform {

// A control of a dialog template; coordinates in dialog units.
struct DialogItemTemplate {
    int id;                // control id, -1 for none
    const char* idName;    // the id's symbolic name; the widget's Qt object name
    const char* className; // "SysListView32", "Button", "Static" or "Edit"
    const char* text;      // UTF-8
    int x, y, cx, cy;
    DWORD style;           // WS_*, and the class's own styles
};

// A dialog template: the dialog and its controls in template (and tab) order.
struct DialogTemplate {
    UINT id;
    const char* caption;   // UTF-8
    const char* faceName;  // font; "MS Shell Dlg" means the desktop's dialog font
    int pointSize;
    int x, y, cx, cy;
    DWORD style;
    DWORD exStyle;
    const DialogItemTemplate* items;
    std::size_t itemCount;
};

// One image of an icon: an XPM.
struct IconImage {
    int size; // width and height in pixels
    const char* const* xpm;
};

struct IconResource {
    UINT id;
    const IconImage* images;
    std::size_t imageCount;
};

struct VersionResource {
    const char* fileVersion;    // "1.0.0.1"
    const char* productVersion;
    const char* internalName;
};

struct ResourceTable {
    const DialogTemplate* dialogs;
    std::size_t dialogCount;
    const IconResource* icons;
    std::size_t iconCount;
    const VersionResource* version;
};

// Makes table the one the lookups below search; it must outlive them. A later call
// replaces it.
void RegisterResources(const ResourceTable& table);

// Null when the table has none; std::logic_error when no table is registered.
const DialogTemplate* FindDialogTemplate(UINT id);
const IconResource* FindIcon(UINT id);
const VersionResource* FindVersion();

} // namespace platform
