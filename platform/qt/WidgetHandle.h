#pragma once

// Window handles are the layer's Qt widgets. For the layer itself and for tests.

#include <QWidget>

#include "WinTypes.h"

namespace platform::qt {

inline QWidget* WidgetFromHandle(HWND hwnd) { return reinterpret_cast<QWidget*>(hwnd); } // null for null
inline HWND HandleFromWidget(QWidget* widget) { return reinterpret_cast<HWND>(widget); }

} // namespace platform::qt
