/*
 * Moves a picture across the screen by timer. StartAnimation creates the window, starts the timer
 * and draws the first step; each tick then advances step_ and draws again. DrawStep hands picture,
 * position and size to UpdateLayeredWindow in one call, so there is no painting through WM_PAINT.
 */
#include "managerui/AniWnd.h"

#include <algorithm>

CAniWnd::CAniWnd(const RECT& src, const RECT& dst, GdiObject<HBITMAP> snapshot)
    : srcRect_(src), dstRect_(dst), snapshot_(std::move(snapshot))
{
}

RECT CAniWnd::StepRect(const RECT& src, const RECT& dst, int step)
{
    // Multiplying before dividing keeps the precision: from 100 to 125, step 3 gives 100 + 75 / 10
    // = 107, while 25 / 10 * 3 would give only 6 more.
    auto along = [step](LONG from, LONG to) { return static_cast<LONG>(from + (to - from) * step / kSteps); };
    const LONG x = along(src.left, dst.left);
    const LONG y = along(src.top, dst.top);
    const LONG r = along(src.right, dst.right);
    const LONG b = along(src.bottom, dst.bottom);
    const LONG width = std::min(r - x, src.right - src.left);
    const LONG height = std::min(b - y, src.bottom - src.top);
    return {x, y, x + width, y + height};
}

bool CAniWnd::StartAnimation(HWND owner)
{
    if (!CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, RegisterWndClass(CS_SAVEBITS), L"", WS_POPUP, 0,
                  0, 10, 10, owner, nullptr))
        return false;
    // Set only once the window exists, because after a failed creation the caller still owns the
    // object.
    SetAutoDelete();
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    SetTimer(hwnd_, kTimerId, 20, nullptr);
    DrawStep();
    return true;
}

void CAniWnd::DrawStep()
{
    const RECT at = StepRect(srcRect_, dstRect_, step_);
    SIZE size{at.right - at.left, at.bottom - at.top};
    if (size.cx <= 0 || size.cy <= 0 || !snapshot_) return;
    ScopedDC screen(nullptr);
    MemoryDC memory(screen.get());
    if (!memory) return;
    ScopedSelectObject select(memory.get(), snapshot_.get());
    POINT position{at.left, at.top};
    POINT origin{0, 0};
    // The list's background colour is the transparent one, so only the rows' text flies.
    UpdateLayeredWindow(hwnd_, screen.get(), &position, &size, memory.get(), &origin, GetSysColor(COLOR_WINDOW),
                        nullptr, ULW_COLORKEY);
}

void CAniWnd::OnTimer()
{
    // Step 1 is already drawn, so nine ticks draw steps 2 to 10 and the tenth finds 10 and closes
    // the window. Nothing may touch members after DestroyWindow, as the object can be gone.
    const int old = step_++;
    if (old >= kSteps) {
        DestroyWindow();
        return;
    }
    DrawStep();
}

LRESULT CAniWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
        case WM_TIMER:
            if (wp == kTimerId) {
                OnTimer();
                return 0;
            }
            break;
        case WM_DESTROY:
            KillTimer(hwnd_, kTimerId);
            break;
        default:
            break;
    }
    return CWnd::WindowProc(msg, wp, lp);
}
