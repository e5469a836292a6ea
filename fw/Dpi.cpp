#include "fw/Dpi.h"

#include "fw/SystemLibrary.h"

#include <cstddef>

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

const int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

template <class Fn>
Fn User32Function(const char* name)
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

// Windows 10 1607 and later.
GetDpiForWindowFn WindowDpiFunction()
{
    static const GetDpiForWindowFn fn = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    return fn;
}

SystemParametersInfoForDpiFn ParametersForDpiFunction()
{
    static const SystemParametersInfoForDpiFn fn =
        User32Function<SystemParametersInfoForDpiFn>("SystemParametersInfoForDpi");
    return fn;
}

// Windows 8.1 and later; shcore.dll is loaded on first use and kept.
GetDpiForMonitorFn MonitorDpiFunction()
{
    static const GetDpiForMonitorFn fn = [] {
        HMODULE shcore = LoadSystemLibrary(L"shcore.dll");
        return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    return fn;
}

// A font height of the system's metrics (read at the system's dpi) at another dpi.
void ScaleFontHeight(LOGFONTW& font, UINT dpi)
{
    const UINT system = SystemDpi();
    if (dpi != system) font.lfHeight = ScaleForDpi(font.lfHeight, dpi, system);
}

}  // namespace

int ScaleForDpi(int value, UINT to, UINT from)
{
    if (to == from || from == 0) return value;
    return MulDiv(value, static_cast<int>(to), static_cast<int>(from));
}

RECT ScaleRectForDpi(const RECT& r, UINT to, UINT from)
{
    return {ScaleForDpi(r.left, to, from), ScaleForDpi(r.top, to, from), ScaleForDpi(r.right, to, from),
            ScaleForDpi(r.bottom, to, from)};
}

RECT ScaleRectSizeForDpi(const RECT& r, UINT to, UINT from)
{
    return {r.left, r.top, r.left + ScaleForDpi(r.right - r.left, to, from),
            r.top + ScaleForDpi(r.bottom - r.top, to, from)};
}

UINT SystemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

UINT DpiOfWindow(HWND hwnd)
{
    if (GetDpiForWindowFn fn = WindowDpiFunction()) {
        if (UINT dpi = fn(hwnd)) return dpi;
    }
    return DpiNearWindow(hwnd);
}

UINT DpiOfMonitor(HMONITOR monitor)
{
    UINT x = 0, y = 0;
    GetDpiForMonitorFn fn = MonitorDpiFunction();
    if (monitor && fn && SUCCEEDED(fn(monitor, kEffectiveDpi, &x, &y)) && y != 0) return y;
    return SystemDpi();
}

UINT DpiNearPoint(POINT pt)
{
    return DpiOfMonitor(MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST));
}

UINT DpiNearWindow(HWND hwnd)
{
    return DpiOfMonitor(hwnd ? MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST) : nullptr);
}

LOGFONTW MenuFontForDpi(UINT dpi)
{
    // The size without iPaddedBorderWidth, which every system version accepts.
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
    if (SystemParametersInfoForDpiFn fn = ParametersForDpiFunction()) {
        if (fn(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0, dpi)) return metrics.lfMenuFont;
    }
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
        ScaleFontHeight(metrics.lfMenuFont, dpi);
        return metrics.lfMenuFont;
    }

    LOGFONTW font = {};
    if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font) == sizeof font) {
        ScaleFontHeight(font, dpi);
        return font;
    }
    font.lfHeight = -ScaleForDpi(12, dpi);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, L"Tahoma", LF_FACESIZE);
    return font;
}

LOGFONTW IconTitleFontForDpi(UINT dpi)
{
    LOGFONTW font = {};
    if (SystemParametersInfoForDpiFn fn = ParametersForDpiFunction()) {
        if (fn(SPI_GETICONTITLELOGFONT, sizeof font, &font, 0, dpi)) return font;
    }
    if (SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof font, &font, 0)) {
        ScaleFontHeight(font, dpi);
        return font;
    }
    return MenuFontForDpi(dpi);
}
