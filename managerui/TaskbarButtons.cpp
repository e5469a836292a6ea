#include "managerui/TaskbarButtons.h"

#include "fw/Dpi.h"
#include "res/resource.h"
#include "settings/Strings.h"

#include <cwchar>
#include <initializer_list>
#include <vector>

namespace {

// The buttons' ids, in their order on the thumbnail.
enum ButtonId : UINT { kPrevious = 0, kPlayPause = 1, kNext = 2 };

using Shape = std::vector<POINT>;  // a polygon on a 16 × 16 grid

// A white glyph of polygons on a transparent icon of size × size pixels.
HICON MakeGlyphIcon(int size, std::initializer_list<Shape> shapes)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = size;
    bmi.bmiHeader.biHeight = -size;  // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    MemoryDC dc(nullptr);
    GdiObject<HBITMAP> colour(CreateDIBSection(dc.get(), &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
    GdiObject<HBITMAP> mask(CreateBitmap(size, size, 1, 1, nullptr));
    if (!dc || !colour || !mask || !bits) return nullptr;
    {
        ScopedSelectObject bitmap(dc.get(), colour.get());
        ScopedSelectObject pen(dc.get(), GetStockObject(NULL_PEN));
        ScopedSelectObject brush(dc.get(), GetStockObject(WHITE_BRUSH));
        for (const Shape& shape : shapes) {
            std::vector<POINT> scaled;
            for (POINT p : shape)
                scaled.push_back({p.x * size / 16, p.y * size / 16});
            Polygon(dc.get(), scaled.data(), static_cast<int>(scaled.size()));
        }
        GdiFlush();
    }
    // What GDI drew is white; the rest stays clear.
    auto* pixel = static_cast<uint32_t*>(bits);
    for (int i = 0; i < size * size; ++i)
        pixel[i] = (pixel[i] & 0xFF) ? 0xFFFFFFFFu : 0;
    ICONINFO info = {TRUE, 0, 0, mask.get(), colour.get()};
    return CreateIconIndirect(&info);
}

}  // namespace

UINT CTaskbarButtons::ButtonCreatedMessage()
{
    static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
    return message;
}

UINT CTaskbarButtons::CommandOf(UINT buttonId)
{
    switch (buttonId) {
        case kPrevious:
            return ID_PLAY_PREVIOUS;
        case kPlayPause:
            return ID_PLAY_PAUSE;
        case kNext:
            return ID_PLAY_NEXT;
        default:
            return 0;
    }
}

void CTaskbarButtons::Attach(HWND window, UINT dpi)
{
    window_ = window;
    MakeIcons(dpi);
    // Unelevated programs get the message only when it is let through.
    ChangeWindowMessageFilterEx(window, ButtonCreatedMessage(), MSGFLT_ALLOW, nullptr);
    ChangeWindowMessageFilterEx(window, WM_COMMAND, MSGFLT_ALLOW, nullptr);
}

void CTaskbarButtons::Detach()
{
    list_.reset();
    window_ = nullptr;
    added_ = false;
}

void CTaskbarButtons::OnDpiChanged(UINT dpi)
{
    if (!window_ || dpi == 0 || dpi == iconDpi_) return;
    // The buttons let go of the old icons before they are destroyed.
    const Icons old = std::move(icons_);
    MakeIcons(dpi);
    if (!list_ || !added_) return;
    THUMBBUTTON buttons[kButtonCount];
    FillButtons(buttons);
    list_->UpdateButtons(window_, kButtonCount, buttons);
}

void CTaskbarButtons::MakeIcons(UINT dpi)
{
    const int size = ScaleForDpi(16, dpi);
    iconDpi_ = dpi;
    icons_.previous.reset(MakeGlyphIcon(size, {{{3, 3}, {5, 3}, {5, 13}, {3, 13}}, {{13, 3}, {6, 8}, {13, 13}}}));
    icons_.play.reset(MakeGlyphIcon(size, {{{4, 3}, {13, 8}, {4, 13}}}));
    icons_.pause.reset(MakeGlyphIcon(size, {{{4, 3}, {7, 3}, {7, 13}, {4, 13}}, {{9, 3}, {12, 3}, {12, 13}, {9, 13}}}));
    icons_.next.reset(MakeGlyphIcon(size, {{{3, 3}, {10, 8}, {3, 13}}, {{11, 3}, {13, 3}, {13, 13}, {11, 13}}}));
}

void CTaskbarButtons::FillButtons(THUMBBUTTON (&buttons)[kButtonCount]) const
{
    struct Look {
        UINT id;
        HICON icon;
        UINT tip;
    };
    const Look looks[kButtonCount] = {
        {kPrevious, icons_.previous.get(), IDS_PREVIOUS},
        {kPlayPause, playing_ ? icons_.pause.get() : icons_.play.get(),
         static_cast<UINT>(playing_ ? IDS_PAUSE : IDS_PLAY)},
        {kNext, icons_.next.get(), IDS_NEXT},
    };
    for (UINT i = 0; i < kButtonCount; ++i) {
        THUMBBUTTON& b = buttons[i];
        b = THUMBBUTTON{};
        b.dwMask = THB_ICON | THB_TOOLTIP | THB_FLAGS;
        b.iId = looks[i].id;
        b.hIcon = looks[i].icon;
        b.dwFlags = THBF_ENABLED;
        const std::wstring tip = LoadResString(looks[i].tip);
        wcsncpy(b.szTip, tip.c_str(), std::size(b.szTip) - 1);
    }
}

void CTaskbarButtons::OnButtonCreated()
{
    if (!window_) return;
    if (!list_ && factory_) list_ = factory_();
    if (!list_) return;
    THUMBBUTTON buttons[kButtonCount];
    FillButtons(buttons);
    // After Explorer restarts the new taskbar button has none of them yet.
    added_ = SUCCEEDED(list_->AddButtons(window_, kButtonCount, buttons));
}

void CTaskbarButtons::ShowPlaying(bool playing)
{
    if (playing_ == playing) return;
    playing_ = playing;
    if (!list_ || !added_) return;
    THUMBBUTTON buttons[kButtonCount];
    FillButtons(buttons);
    list_->UpdateButtons(window_, kButtonCount, buttons);
}

void CTaskbarButtons::ShowProgress(bool adding, size_t done, size_t total)
{
    if (!list_) return;
    if (!adding) {
        list_->SetProgressState(window_, TBPF_NOPROGRESS);
    } else if (total == 0) {
        list_->SetProgressState(window_, TBPF_INDETERMINATE);
    } else {
        list_->SetProgressState(window_, TBPF_NORMAL);
        list_->SetProgressValue(window_, done, total);
    }
}
