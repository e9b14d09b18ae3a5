#pragma once

// The window messages and notification codes that the message maps and SendMessage use.

#include "WinTypes.h"

constexpr UINT WM_PAINT = 0x000F;          // the window is to be painted
constexpr UINT WM_ICONERASEBKGND = 0x0027; // background of a minimised window
constexpr UINT WM_QUERYDRAGICON = 0x0037;  // cursor for dragging the minimised window
constexpr UINT WM_NOTIFY = 0x004E;         // a control's notification (NMHDR in lParam)
constexpr UINT WM_SETICON = 0x0080;        // sets the big or small window icon
constexpr UINT WM_COMMAND = 0x0111;        // a command from a button, menu or accelerator

constexpr UINT BN_CLICKED = 0;             // a push button was clicked
constexpr UINT NM_CLICK = 0u - 2u;         // a control was clicked with the left button

constexpr WPARAM ICON_SMALL = 0;           // WM_SETICON: the small (16 x 16) icon
constexpr WPARAM ICON_BIG = 1;             // WM_SETICON: the big (32 x 32) icon

constexpr int IDOK = 1;                    // the dialog ended by OK (Enter)
constexpr int IDCANCEL = 2;                // the dialog ended by Cancel (Esc, close button)
constexpr int IDYES = 6;                   // Yes in a message box
constexpr int IDNO = 7;                    // No in a message box

constexpr UINT ID_HELP = 0xE146;           // the framework's Help command
