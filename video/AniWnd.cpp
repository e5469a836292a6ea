#include "video/AniWnd.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// A copy of the bitmap as a 32-bit top-down DIB whose every pixel has alpha 255, or
// null. GDI leaves the alpha bytes of what it draws at 0, and Wine shows such pixels of
// a colour-keyed layered window as holes although the alpha is not in use there; with
// the bytes at 255 the picture shows everywhere the same.
GdiObject<HBITMAP> OpaqueCopy(HDC screen, HBITMAP source)
{
    BITMAP bm = {};
    if (!GetObjectW(source, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return {};
    void* bits = nullptr;
    GdiObject<HBITMAP> copy = CreateDib32(screen, bm.bmWidth, bm.bmHeight, &bits);
    MemoryDC from(screen);
    MemoryDC to(screen);
    if (!copy || !from || !to) return {};
    {
        ScopedSelectObject selectFrom(from.get(), source);
        ScopedSelectObject selectTo(to.get(), copy.get());
        if (!BitBlt(to.get(), 0, 0, bm.bmWidth, bm.bmHeight, from.get(), 0, 0, SRCCOPY)) return {};
        GdiFlush();
    }
    auto* pixel = static_cast<uint32_t*>(bits);
    const size_t count = static_cast<size_t>(bm.bmWidth) * bm.bmHeight;
    for (size_t i = 0; i < count; ++i)
        pixel[i] |= 0xFF000000u;
    return copy;
}

}  // namespace

CAniWnd::CAniWnd(const RECT& srcRect, const RECT& dstRect, GdiObject<HBITMAP> snapshot)
    : srcRect_(srcRect), dstRect_(dstRect), snapshot_(std::move(snapshot))
{
}

bool CAniWnd::StartAnimation(HWND owner)
{
    if (!CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, RegisterWndClass(CS_SAVEBITS), L"", WS_POPUP, 0,
                  0, 10, 10, owner, nullptr))
        return false;
    SetAutoDelete();
    if (snapshot_) {
        ScopedDC screen(nullptr);
        if (GdiObject<HBITMAP> opaque = OpaqueCopy(screen.get(), snapshot_.get())) snapshot_ = std::move(opaque);
    }
    // The content comes first, so the window never shows at its creation place.
    DrawStep(step_);
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    SetTimer(hwnd_, kStepTimer, kStepInterval, nullptr);
    return true;
}

RECT CAniWnd::StepRect(const RECT& srcRect, const RECT& dstRect, int n)
{
    const LONG x = srcRect.left + (dstRect.left - srcRect.left) * n / kSteps;
    const LONG y = srcRect.top + (dstRect.top - srcRect.top) * n / kSteps;
    const LONG r = srcRect.right + (dstRect.right - srcRect.right) * n / kSteps;
    const LONG b = srcRect.bottom + (dstRect.bottom - srcRect.bottom) * n / kSteps;
    const LONG width = std::min(r - x, srcRect.right - srcRect.left);
    const LONG height = std::min(b - y, srcRect.bottom - srcRect.top);
    return {x, y, x + width, y + height};
}

void CAniWnd::DrawStep(int n)
{
    const RECT rect = StepRect(srcRect_, dstRect_, n);
    POINT pos = {rect.left, rect.top};
    SIZE size = {rect.right - rect.left, rect.bottom - rect.top};
    if (size.cx <= 0 || size.cy <= 0 || !snapshot_) return;

    ScopedDC screen(nullptr);
    MemoryDC memory(screen.get());
    if (!memory) return;
    ScopedSelectObject select(memory.get(), snapshot_.get());
    POINT source = {0, 0};
    UpdateLayeredWindow(hwnd_, screen.get(), &pos, &size, memory.get(), &source, GetSysColor(COLOR_WINDOW), nullptr,
                        ULW_COLORKEY);
}

void CAniWnd::OnStepTimer()
{
    const int old = step_++;
    if (old >= kSteps)
        DestroyWindow();
    else
        DrawStep(step_);
}

LRESULT CAniWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
        case WM_TIMER:
            if (wp != kStepTimer) break;
            OnStepTimer();
            return 0;
        case WM_DESTROY:
            KillTimer(hwnd_, kStepTimer);
            break;
    }
    return Default();
}
