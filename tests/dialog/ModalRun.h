#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DialogWidgets.h"

// Calls run(); when it runs a modal dialog, body gets the dialog's widgets inside the modal
// loop, and Esc ends the run afterwards if the dialog is still up. Whether body ran.
bool RunWithDialog(const std::function<void()>& run, const std::function<void(DialogWidgets&)>& body);
// The top-level widgets that still exist.
std::vector<std::string> TopLevelWidgetNames();
