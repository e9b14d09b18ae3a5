#pragma once

// Message boxes: a text, a caption, buttons and an icon, modal until a button is pressed.

#include "WinMessages.h"
#include "WinTypes.h"

constexpr UINT MB_OK = 0x00;               // one button, OK
constexpr UINT MB_YESNO = 0x04;            // Yes and No, Yes the default
constexpr UINT MB_ICONERROR = 0x10;        // error icon
constexpr UINT MB_ICONQUESTION = 0x20;     // question icon
constexpr UINT MB_ICONWARNING = 0x30;      // warning icon
constexpr UINT MB_ICONINFORMATION = 0x40;  // information icon

// Shows a box owned by owner (null: no owner) and returns the button: IDOK, IDYES or IDNO.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
