#pragma once

// Painting inside a WM_PAINT handler, as far as a minimised dialog paints its icon.

#include <memory>

#include "WinTypes.h"

class CWnd;

constexpr int SM_CXICON = 11; // width of a standard icon
constexpr int SM_CYICON = 12; // height of a standard icon
int GetSystemMetrics(int index); // 32 for SM_CXICON and SM_CYICON, 0 for anything else

// A painter on the window, valid while its WM_PAINT handler runs.
class CPaintDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc() const;                 // the handle of this context
    BOOL DrawIcon(int x, int y, HICON icon); // draws the icon's 32 x 32 image at x, y

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
