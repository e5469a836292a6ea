#pragma once
// Helpers of the overlay window tests: an owner window that stands in for the video
// window, message pumping with a bound, and the screen's pixels.
#include "fw/GdiHolders.h"
#include "fw/Wnd.h"
#include "video/TagWnd.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

// The tag window the tests show over their owner windows (the video window keeps its
// own in the program). Test thread only.
inline CTagWnd* TagWnd = nullptr;

namespace overlaytest {

// A plain top-level window that moves its tag along the way the video window does.
class COwnerWnd : public CWnd {
public:
    bool Create(const RECT& r, COLORREF colour = RGB(0, 0, 0))
    {
        brush_.reset(CreateSolidBrush(colour));
        return CreateEx(WS_EX_TOOLWINDOW, RegisterWndClass(0, nullptr, brush_.get()), L"owner", WS_POPUP | WS_VISIBLE,
                        r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr);
    }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg == WM_MOVE) {
            LRESULT result = Default();
            if (TagWnd) TagWnd->FollowOwner();
            return result;
        }
        return Default();
    }

private:
    GdiObject<HBRUSH> brush_;
};

inline void PumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Dispatches this thread's messages until done() holds or ms milliseconds have passed;
// returns done().
inline bool PumpUntil(const std::function<bool()>& done, DWORD ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        PumpMessages();
        if (done()) return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= end) return done();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

inline void PumpFor(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}

// The screen's pixels in a rectangle, row by row, as 0x00RRGGBB.
inline std::vector<uint32_t> ScreenPixels(const RECT& r)
{
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    ScopedDC screen(nullptr);
    MemoryDC memory(screen.get());
    void* bits = nullptr;
    GdiObject<HBITMAP> copy = CreateDib32(screen.get(), width, height, &bits);
    if (!copy) return pixels;
    {
        ScopedSelectObject select(memory.get(), copy.get());
        BitBlt(memory.get(), 0, 0, width, height, screen.get(), r.left, r.top, SRCCOPY);
        GdiFlush();
    }
    const auto* p = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = p[i] & 0xFFFFFF;
    return pixels;
}

}  // namespace overlaytest
