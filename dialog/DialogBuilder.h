#pragma once

// A dialog's widgets made from its template: each control of its kind, with its object name
// and text, placed from dialog units in the dialog's font, and chained in tab order. The
// dialog gets its caption, font and fixed size from the template as well.

#include <map>

#include <QDialog>

#include "DialogTemplate.h"

// The controls that have an id, by id.
using DialogControls = std::map<int, QWidget*>;

// Gives dialog the template's caption, font and fixed size, and makes its controls.
DialogControls BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate);
