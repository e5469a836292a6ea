#pragma once
// Holders for GDI objects, device contexts and selections, as kinds of UniqueResource.
#include <windows.h>

#include "fw/UniqueResource.h"

// A GDI object (bitmap, font, brush, pen, region), deleted with DeleteObject.
template <class T>
struct GdiObjectTraits {
    using Handle = T;
    static T Invalid() { return nullptr; }
    void Close(T h) const { DeleteObject(h); }
};
template <class T>
using GdiObject = UniqueResource<GdiObjectTraits<T>>;

// An icon made by the program (CreateIconIndirect), destroyed with DestroyIcon.
struct IconTraits {
    using Handle = HICON;
    static HICON Invalid() { return nullptr; }
    void Close(HICON h) const { DestroyIcon(h); }
};
using UniqueIcon = UniqueResource<IconTraits>;

// A window's device context from GetDC, given back with ReleaseDC.
struct WindowDCTraits {
    using Handle = HDC;
    HWND wnd = nullptr;
    static HDC Invalid() { return nullptr; }
    void Close(HDC dc) const { ReleaseDC(wnd, dc); }
};

// The device context of a window (the screen's for a null window), released on exit.
class ScopedDC : public UniqueResource<WindowDCTraits> {
public:
    explicit ScopedDC(HWND wnd) : UniqueResource(GetDC(wnd), WindowDCTraits{wnd}) {}
};

struct MemoryDCTraits {
    using Handle = HDC;
    static HDC Invalid() { return nullptr; }
    void Close(HDC dc) const { DeleteDC(dc); }
};

// A memory device context from CreateCompatibleDC, deleted on exit.
class MemoryDC : public UniqueResource<MemoryDCTraits> {
public:
    explicit MemoryDC(HDC compatibleWith) : UniqueResource(CreateCompatibleDC(compatibleWith)) {}
};

// The object a selection replaced; selecting it back ends the selection.
struct SelectionTraits {
    using Handle = HGDIOBJ;
    HDC dc = nullptr;
    static HGDIOBJ Invalid() { return nullptr; }
    void Close(HGDIOBJ previous) const { SelectObject(dc, previous); }
};

// Selects an object into a device context and selects the previous one back on exit,
// so the object can be deleted afterwards.
class ScopedSelectObject : public UniqueResource<SelectionTraits> {
public:
    ScopedSelectObject(HDC dc, HGDIOBJ obj) : UniqueResource(Previous(SelectObject(dc, obj)), SelectionTraits{dc}) {}

private:
    static HGDIOBJ Previous(HGDIOBJ old) { return old == HGDI_ERROR ? nullptr : old; }
};

// A 32-bit top-down DIB section of width by height pixels; bits receives its pixels
// (rows of width * 4 bytes, first row at the top). Null on failure.
inline GdiObject<HBITMAP> CreateDib32(HDC dc, int width, int height, void** bits)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    *bits = nullptr;
    GdiObject<HBITMAP> dib(CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0));
    if (!*bits) dib.reset();
    return dib;
}
