#pragma once

// A dialog's widgets made from its template: each control of its kind, with its object name
// and text, chained in tab order, each label the buddy of the field it names. The dialog gets
// its caption and font from the template; where the controls go is left to a layout
// (DialogLayout), which the pixel rectangles below tell where the template puts them.

#include <vector>

#include <QDialog>
#include <QRect>
#include <QSize>

#include "DialogTemplate.h"

struct BuiltControl {
    const ControlTemplate* item;
    QWidget* widget;
    QRect rect; // where the template puts it, in pixels of the dialog's font
};

struct BuiltDialog {
    QSize size;                         // the template's size, in pixels of the dialog's font
    std::vector<BuiltControl> controls; // in template order

    // The control with that id; throws std::logic_error when the template has none.
    QWidget* Control(int id) const;
};

BuiltDialog BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate);
