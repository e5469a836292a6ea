// The manager window at the dpi of its monitor: its fonts (and with them the tabs' and
// the rows' height), the column widths and the size kept for the next start.
#include "managerui/MngrFrm.h"

#include "res/resource.h"

#include <commctrl.h>

void CMngrFrm::MakeFonts()
{
    const LOGFONTW menu = MenuFontForDpi(dpi_);
    uiFont_.reset(CreateFontIndirectW(&menu));
    const LOGFONTW iconTitle = IconTitleFontForDpi(dpi_);
    listFont_.reset(CreateFontIndirectW(&iconTitle));
}

void CMngrFrm::ApplyFonts()
{
    // The fonts go to the controls before the old ones are deleted.
    GdiObject<HFONT> oldUi = std::move(uiFont_);
    GdiObject<HFONT> oldList = std::move(listFont_);
    MakeFonts();
    if (HWND tabs = TabsWindow(); tabs && uiFont_)
        ::SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(uiFont_.get()), TRUE);
    if (view_.hwnd_ && listFont_)
        ::SendMessageW(view_.hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(listFont_.get()), TRUE);
    if (search_.hwnd_ && uiFont_) {
        search_.SetFont(uiFont_.get());
        tabs_.Layout();
    }
    if (status_ && uiFont_) {
        ::SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(uiFont_.get()), TRUE);
        RECT client;
        GetClientRect(hwnd_, &client);
        OnSize(client.right, client.bottom);
    }
}

void CMngrFrm::LoadSmallIcon()
{
    const int side = ScaleForDpi(16, dpi_);
    smallIcon_ = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, side, side, LR_SHARED));
}

void CMngrFrm::RescaleTo(UINT dpi)
{
    if (dpi == 0 || dpi == dpi_) return;
    const UINT old = dpi_;
    dpi_ = dpi;
    ApplyFonts();
    LoadSmallIcon();
    taskbar_.OnDpiChanged(dpi);
    if (smallIcon_) SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    if (HWND list = view_.hwnd_) {
        const int columns = Header_GetItemCount(ListView_GetHeader(list));
        for (int i = 0; i < columns; ++i)
            ListView_SetColumnWidth(list, i, ScaleForDpi(ListView_GetColumnWidth(list, i), dpi, old));
    }
    // The rectangle kept for the next start is measured at the window's dpi.
    savedRect_ = ScaleRectSizeForDpi(savedRect_, dpi, old);
}

void CMngrFrm::OnDpiChanged(UINT dpi, const RECT& suggested)
{
    RescaleTo(dpi);
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
