#pragma once

// The list control's messages, flags, extended styles and column formats: what the dialog
// sends to a list and what the layer's list view and model read.

#include "WinTypes.h"

constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;            // removes every row
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;              // wParam start row (-1: from the top), lParam LVNI_* flags
constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;         // number of selected rows
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54; // wParam mask (0: all), lParam LVS_EX_* style

constexpr LPARAM LVNI_ALL = 0x0000;      // LVM_GETNEXTITEM: the next row
constexpr LPARAM LVNI_SELECTED = 0x0002; // LVM_GETNEXTITEM: the next selected row

constexpr DWORD LVS_EX_GRIDLINES = 0x0001;     // lines between rows and columns
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020; // the whole row is drawn selected, not column 0 only

constexpr int LVCFMT_LEFT = 0x0000;   // column text left-aligned
constexpr int LVCFMT_RIGHT = 0x0001;  // right-aligned
constexpr int LVCFMT_CENTER = 0x0002; // centred
