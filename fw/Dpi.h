#pragma once
// Dots per inch of windows and monitors, and sizes carried from one dpi to another.
// The program is per-monitor aware (its manifest): every size is designed at 96 dpi and
// drawn at the dpi of the monitor its window is on, which can change while the window
// lives (WM_DPICHANGED). The calls that tell a window's or a monitor's dpi came with
// Windows 8.1 and 10; they are looked up at run time, and where one is missing the
// system's dpi stands in, which is then the dpi of every monitor.
#include <windows.h>

// The dpi sizes are designed at (USER_DEFAULT_SCREEN_DPI).
constexpr UINT kDesignDpi = 96;

// value, measured at from dpi, at to dpi; rounded to the nearest whole number.
int ScaleForDpi(int value, UINT to, UINT from = kDesignDpi);
// Each coordinate scaled: a shape in client coordinates designed at from dpi.
RECT ScaleRectForDpi(const RECT& r, UINT to, UINT from = kDesignDpi);
// A window rectangle whose size was measured at from dpi, sized for to dpi; its
// top-left corner (a place on the screen) stays.
RECT ScaleRectSizeForDpi(const RECT& r, UINT to, UINT from);

// The dpi of the screen's device context: every monitor's, for a program or a system
// that is not per-monitor aware.
UINT SystemDpi();
// The dpi of a window: that of its monitor for a per-monitor aware window.
UINT DpiOfWindow(HWND hwnd);
UINT DpiOfMonitor(HMONITOR monitor);
// The dpi of the monitor nearest to a point, or to a window.
UINT DpiNearPoint(POINT pt);
UINT DpiNearWindow(HWND hwnd);

// The system's menu font and the font of icon titles (which list views use) at a dpi.
LOGFONTW MenuFontForDpi(UINT dpi);
LOGFONTW IconTitleFontForDpi(UINT dpi);

// The dpi a WM_DPICHANGED message carries in its wParam (the same across and down).
inline UINT DpiOfDpiChanged(WPARAM wp)
{
    return HIWORD(wp);
}
