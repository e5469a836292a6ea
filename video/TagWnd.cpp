#include "video/TagWnd.h"

#include <cstdint>

namespace {

COLORREF ToColorRef(DWORD argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

TRIVERTEX Vertex(LONG x, LONG y, COLORREF c)
{
    TRIVERTEX v = {};
    v.x = x;
    v.y = y;
    v.Red = static_cast<COLOR16>(GetRValue(c) << 8);
    v.Green = static_cast<COLOR16>(GetGValue(c) << 8);
    v.Blue = static_cast<COLOR16>(GetBValue(c) << 8);
    v.Alpha = 0xFF00;
    return v;
}

// The top of the monitor the owner is on: a tag may not leave the owner's screen
// upwards. The primary screen's top (0) when the monitor cannot be asked.
LONG ScreenTop(HWND owner)
{
    MONITORINFO info = {sizeof info};
    if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &info)) return info.rcMonitor.top;
    return 0;
}

}  // namespace

CTagWnd::CTagWnd(CTagWnd*& slot, HWND owner, const LOGFONTW& font)
    : font_(CreateFontIndirectW(&font)), owner_(owner), slot_(slot)
{
}

bool CTagWnd::ShowTag(CTagWnd*& slot, const std::wstring& text, HWND owner, const PuckColors& colours,
                      const LOGFONTW& font)
{
    if (!slot) {
        auto* tag = new CTagWnd(slot, owner, font);
        if (!tag->CreateEx(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, RegisterWndClass(CS_SAVEBITS), L"",
                           WS_POPUP, 0, 0, 10, 10, owner, nullptr)) {
            delete tag;
            return false;
        }
        tag->SetAutoDelete();  // a failed creation leaves the object to ShowTag
        slot = tag;
    }
    slot->colours_ = colours;
    slot->LayoutTag(text);
    return true;
}

void CTagWnd::FollowOwner()
{
    Place();
    Paint();
}

POINT CTagWnd::PlaceTag(const RECT& ownerRect, SIZE tagSize, LONG screenTop)
{
    const LONG ownerWidth = ownerRect.right - ownerRect.left;
    POINT pos;
    if (ownerWidth < tagSize.cx)
        pos.x = ownerRect.left - (tagSize.cx - ownerWidth) / 2;
    else
        pos.x = ownerRect.right - tagSize.cx;
    pos.y = ownerRect.top - tagSize.cy;
    if (pos.y < screenTop) pos.y = screenTop;
    return pos;
}

void CTagWnd::LayoutTag(const std::wstring& text)
{
    text_ = text;
    RECT r = {0, 0, 0, 0};
    {
        ScopedDC dc(hwnd_);
        ScopedSelectObject select(dc.get(), font_.get());
        DrawTextW(dc.get(), text_.c_str(), static_cast<int>(text_.size()), &r,
                  DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    }
    InflateRect(&r, 1, 0);
    tagSize_ = {r.right - r.left, r.bottom - r.top};

    Place();
    Paint();
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    SetTimer(hwnd_, kLifeTimer, kLifetime, nullptr);
}

void CTagWnd::Place()
{
    RECT ownerRect = {};
    GetWindowRect(owner_, &ownerRect);
    tagPos_ = PlaceTag(ownerRect, tagSize_, ScreenTop(owner_));
}

void CTagWnd::Paint()
{
    if (tagSize_.cx <= 0 || tagSize_.cy <= 0) return;
    ScopedDC screen(nullptr);
    MemoryDC memory(screen.get());
    void* bits = nullptr;
    GdiObject<HBITMAP> bitmap = CreateDib32(screen.get(), tagSize_.cx, tagSize_.cy, &bits);
    if (!memory || !bitmap) return;
    ScopedSelectObject selectBitmap(memory.get(), bitmap.get());

    // From the strong shade at the top to the light one at the bottom.
    TRIVERTEX vertices[2] = {Vertex(0, 0, ToColorRef(colours_.contrast)),
                             Vertex(tagSize_.cx, tagSize_.cy, ToColorRef(colours_.half))};
    GRADIENT_RECT rect = {0, 1};
    GradientFill(memory.get(), vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V);

    {
        ScopedSelectObject selectFont(memory.get(), font_.get());
        SetBkMode(memory.get(), TRANSPARENT);
        SetTextColor(memory.get(), ToColorRef(colours_.base));
        SetTextAlign(memory.get(), TA_CENTER | TA_TOP | TA_NOUPDATECP);
        ExtTextOutW(memory.get(), tagSize_.cx / 2, 0, 0, nullptr, text_.c_str(), static_cast<UINT>(text_.size()),
                    nullptr);
    }

    // Text leaves the alpha bytes it draws at 0, and Wine shows such pixels as holes
    // although the tag has no per-pixel alpha; at 255 the tag looks the same everywhere.
    GdiFlush();
    auto* pixel = static_cast<uint32_t*>(bits);
    const size_t count = static_cast<size_t>(tagSize_.cx) * tagSize_.cy;
    for (size_t i = 0; i < count; ++i)
        pixel[i] |= 0xFF000000u;

    POINT source = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, kAlpha, 0};
    UpdateLayeredWindow(hwnd_, screen.get(), &tagPos_, &tagSize_, memory.get(), &source, 0, &blend, ULW_ALPHA);
}

LRESULT CTagWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
        case WM_PAINT:
            // The content is the layered window's own; there is nothing to draw.
            ValidateRect(hwnd_, nullptr);
            return 0;
        case WM_ERASEBKGND:
            return TRUE;
        case WM_TIMER:
            if (wp != kLifeTimer) break;
            DestroyWindow();
            return 0;
        case WM_DESTROY:
            OnDestroy();
            break;
    }
    return Default();
}

void CTagWnd::OnDestroy()
{
    KillTimer(hwnd_, kLifeTimer);
    if (slot_ == this) slot_ = nullptr;
}
