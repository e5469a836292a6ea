// The player window at the dpi of its monitor: the puck is drawn at 108 × dpi / 96
// pixels, and moving to a monitor of another scale draws it again at that size.
#include "player/MainFrame.h"

void CMainFrame::ApplyDpi(UINT dpi)
{
    if (dpi == painter_.Dpi() && menuFont_) return;
    painter_.SetDpi(dpi);
    menuFont_.reset(CreateFontIndirectW(&painter_.MenuFontDescription()));
}

void CMainFrame::OnDpiChanged(UINT dpi, const RECT& suggested)
{
    ApplyDpi(dpi);
    // The suggested rectangle keeps the puck under the cursor while it is dragged
    // across; its size is the puck's at the new dpi, which the picture sets anyway.
    const int size = painter_.Size();
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, size, size, SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawPuck();
}
