#pragma once

// The account dialog's controls in Qt's layouts: the list on top, and under it the group box
// with the labels, fields and buttons inside it. The template's size is the window's smallest
// and its first; at that size every control is where the template puts it, to the pixel. A
// larger window gives all its extra room to the list; the group keeps its size and its
// controls, centred under the list. Above the list is a row that stays empty (and takes no
// room) until something is put there.

#include <QDialog>

#include "DialogBuilder.h"

// Lays out a dialog built from a template of one list and one group box below it as wide as
// the list, every other control inside the group box; throws std::logic_error for any other
// template. Gives the window a sizing border and a maximise button, its smallest size and its
// first size (the template's).
void LayOutDialog(QDialog& dialog, const BuiltDialog& built);

// Gives the dialog a new size, and its controls their places in it at once, before the window
// is shown (a hidden window's layout follows its size only when it is shown).
void ResizeLaidOut(QDialog& dialog, QSize size);

// Puts widget into the row above the list, across the window.
void PutAboveList(QDialog& dialog, QWidget* widget);
