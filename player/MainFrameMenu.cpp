// The player's context menu: menu 128's first popup under an owner-drawn header that
// shows the current title on a gradient in the puck's colours.
#include "player/MainFrame.h"

#include "fw/GdiHolders.h"
#include "res/resource.h"

namespace {

COLORREF OpaqueRgb(DWORD argb)
{
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

}  // namespace

void CMainFrame::OnContextMenu(POINT pt)
{
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
    if (!menu) return;
    HMENU popup = GetSubMenu(menu, 0);
    MENUITEMINFOW header = {sizeof(header)};
    header.fMask = MIIM_FTYPE;
    header.fType = MFT_SEPARATOR | MFT_OWNERDRAW;
    InsertMenuItemW(popup, 0, TRUE, &header);

    contextMenuOpen_ = true;
    if (!cursorShown_) {
        cursorShown_ = true;
        ShowCursor(TRUE);
    }
    TrackPopupMenu(popup, TPM_LEFTBUTTON, pt.x, pt.y, 0, hwnd_, nullptr);
    contextMenuOpen_ = false;
    UpdateVisibility(false);
    DestroyMenu(menu);
}

bool CMainFrame::OnMeasureItem(MEASUREITEMSTRUCT* mis)
{
    if (mis->CtlType != ODT_MENU) return false;
    ScopedDC dc(hwnd_);
    ScopedSelectObject font(dc.get(),
                            menuFont_ ? static_cast<HGDIOBJ>(menuFont_.get()) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), menuHeader_.c_str(), static_cast<int>(menuHeader_.size()), &size);
    mis->itemWidth = size.cx;
    mis->itemHeight = size.cy + painter_.Scaled(4);
    return true;
}

bool CMainFrame::OnDrawItem(DRAWITEMSTRUCT* dis)
{
    if (dis->CtlType != ODT_MENU) return false;
    if (dis->itemAction != ODA_DRAWENTIRE) return true;
    const PuckColors& colours = painter_.Colours();
    const RECT& r = dis->rcItem;
    // The gradient runs from the point 0, 0 to the item's bottom-right corner.
    COLORREF top = OpaqueRgb(colours.contrast), bottom = OpaqueRgb(colours.half);
    TRIVERTEX vertices[2] = {
        {0, 0, static_cast<COLOR16>(GetRValue(top) << 8), static_cast<COLOR16>(GetGValue(top) << 8),
         static_cast<COLOR16>(GetBValue(top) << 8), 0},
        {r.right, r.bottom, static_cast<COLOR16>(GetRValue(bottom) << 8), static_cast<COLOR16>(GetGValue(bottom) << 8),
         static_cast<COLOR16>(GetBValue(bottom) << 8), 0},
    };
    GRADIENT_RECT rect = {0, 1};
    GradientFill(dis->hDC, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V);
    SetBkMode(dis->hDC, TRANSPARENT);
    SetTextColor(dis->hDC, OpaqueRgb(colours.base));
    ScopedSelectObject font(dis->hDC,
                            menuFont_ ? static_cast<HGDIOBJ>(menuFont_.get()) : GetStockObject(DEFAULT_GUI_FONT));
    RECT text = r;
    DrawTextW(dis->hDC, menuHeader_.c_str(), static_cast<int>(menuHeader_.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    return true;
}
