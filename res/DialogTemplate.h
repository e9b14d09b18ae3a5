#pragma once

// A dialog as data: its caption, its size and its controls, placed in dialog units (a quarter
// of the font's average character width across, an eighth of its height down), so that the
// layout grows with the desktop's font. dialog/ builds the widgets from it and lays them out:
// the template gives the dialog's smallest size and where each control is at that size.

#include <vector>

// A rectangle in dialog units.
struct DialogRect {
    int x;
    int y;
    int width;
    int height;
};

struct ControlTemplate {
    enum class Kind {
        List,       // the account list: rows of four columns, several rows selectable
        GroupBox,   // a frame around a group of controls
        Label,      // static text, left-aligned, wrapped
        Edit,       // a single-line text field with a border
        PushButton, // never the default button: Enter presses only the focused one
    };
    int id;                 // the control's id; -1 for a control the program never addresses
    const char* objectName; // the widget's object name, by which tests find it
    Kind kind;
    const char* text;       // UTF-8
    DialogRect rect;
    bool tabStop;           // reached with Tab, in template order
    int buddy;              // a label: the id of the field it names; 0 for none
};

struct DialogTemplate {
    const char* caption; // UTF-8
    int pointSize;       // of the desktop's dialog font
    int width;           // of the client area, in dialog units
    int height;
    std::vector<ControlTemplate> controls; // in template order, which is also the tab order
};
