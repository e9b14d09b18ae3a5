#pragma once

// Window and control styles, as the dialog templates in res/ give them.

#include "WinTypes.h"

constexpr DWORD WS_POPUP = 0x80000000;     // top-level window
constexpr DWORD WS_CHILD = 0x40000000;     // control inside a window
constexpr DWORD WS_VISIBLE = 0x10000000;   // shown
constexpr DWORD WS_CAPTION = 0x00C00000;   // title bar
constexpr DWORD WS_BORDER = 0x00800000;    // thin border
constexpr DWORD WS_SYSMENU = 0x00080000;   // system menu and close button
constexpr DWORD WS_GROUP = 0x00020000;     // first control of a group
constexpr DWORD WS_TABSTOP = 0x00010000;   // reached with Tab

constexpr DWORD DS_SETFONT = 0x40;         // the template names a font
constexpr DWORD DS_MODALFRAME = 0x80;      // dialog frame
constexpr DWORD DS_FIXEDSYS = 0x08;
constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS; // the shell's dialog font

constexpr DWORD WS_EX_APPWINDOW = 0x00040000; // has a task bar entry

constexpr DWORD LVS_REPORT = 0x0001;       // list control: report view with columns
constexpr DWORD LVS_SINGLESEL = 0x0004;    // one selected row at most
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008; // selection drawn without focus too
constexpr DWORD LVS_ALIGNLEFT = 0x0800;

constexpr DWORD BS_PUSHBUTTON = 0x0000;    // push button
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001; // the default push button (Enter)
constexpr DWORD BS_GROUPBOX = 0x0007;      // frame around a group of controls
constexpr DWORD BS_TYPEMASK = 0x000F;

constexpr DWORD SS_LEFT = 0x0000;          // static text, left-aligned, wrapped

constexpr DWORD ES_AUTOHSCROLL = 0x0080;   // edit scrolls horizontally as text is typed
