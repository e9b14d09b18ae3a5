#pragma once

// The basic Windows types and structures that the application and the dialog use.

#include <cstdint>

using BOOL = int;                   // 32-bit truth value
using UINT = unsigned int;          // unsigned 32-bit
using DWORD = std::uint32_t;        // unsigned 32-bit
using INT_PTR = std::intptr_t;      // signed integer as wide as a pointer
using UINT_PTR = std::uintptr_t;    // unsigned integer as wide as a pointer
using WPARAM = std::uintptr_t;      // first message parameter
using LPARAM = std::intptr_t;       // second message parameter
using LRESULT = std::intptr_t;      // message result
using LPCSTR = const char*;         // narrow text (UTF-8 on Linux)
using LPCTSTR = const char*;        // the framework's text type: narrow here
using LPWSTR = wchar_t*;            // wide text (one UTF-32 code point per unit on Linux)
using LPCWSTR = const wchar_t*;     // constant wide text
using HANDLE = void*;               // kernel object handle
using HLOCAL = void*;               // block from the local heap

struct HWND__;
using HWND = HWND__*;               // window handle
struct HICON__;
using HICON = HICON__*;             // icon handle (an icon resource of the program)
using HCURSOR = HICON;              // cursor handle: icons and cursors share the type, as on Windows
struct HDC__;
using HDC = HDC__*;                 // device context handle

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

#define afx_msg // marks message handlers, as in the framework

struct POINT {
    int x;
    int y;
};

struct RECT {
    int left;
    int top;
    int right;
    int bottom;
};
using LPRECT = RECT*;

// A rectangle with the framework's helpers.
class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    int Width() const { return right - left; }   // right - left
    int Height() const { return bottom - top; }  // bottom - top
    operator LPRECT() { return this; }           // passes the rectangle to an out parameter
};

// Header of every WM_NOTIFY notification.
struct NMHDR {
    HWND hwndFrom;  // the control that sends it
    UINT_PTR idFrom; // its id
    UINT code;      // the notification code, e.g. NM_CLICK
};

// NM_CLICK of a list control: which row and column the click hit.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;      // row under the click, -1 when the click hit no row
    int iSubItem;   // column under the click
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction; // where the click was, in the control's client coordinates
    LPARAM lParam;
    UINT uKeyFlags;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;
