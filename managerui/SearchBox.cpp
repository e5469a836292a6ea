#include "managerui/SearchBox.h"

#include "fw/GdiHolders.h"

bool CSearchBox::Create(HWND parent)
{
    if (!CEdit::Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, RECT{}, parent, kId)) return false;
    SetLimitText(200);
    return true;
}

int CSearchBox::Height() const
{
    ScopedDC dc(hwnd_);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(hwnd_, WM_GETFONT, 0, 0));
    TEXTMETRICW metrics{};
    if (!dc || !font) return 20;
    ScopedSelectObject select(dc.get(), font);
    GetTextMetricsW(dc.get(), &metrics);
    // The text, the border and a little room above and below it.
    return metrics.tmHeight + 2 * GetSystemMetrics(SM_CYBORDER) + 6;
}

bool CSearchBox::PreTranslateMessage(MSG* msg)
{
    if (msg->hwnd != hwnd_ || msg->message != WM_KEYDOWN) return false;
    switch (msg->wParam) {
        case VK_ESCAPE:
            host_.EndSearch();
            return true;
        case VK_RETURN:
        case VK_DOWN:
            host_.LeaveSearchBox();
            return true;
        default:
            return false;
    }
}
