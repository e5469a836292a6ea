/*
 * Runs the rename box from filled and focused creation, through turning its closing keys into a
 * message for the parent, to deferred destruction.
 */
#include "managerui/LabelEdit.h"

#include "manager/Protocol.h"

bool CLabelEdit::Create(const RECT& rect, HWND parent, const std::wstring& text)
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        font_.reset(CreateFontIndirectW(&metrics.lfMenuFont));
    if (!CEdit::Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, parent, ControlId)) return false;
    // When the metrics query fails, font_ stays empty and the edit keeps its default font.
    if (font_) SetFont(font_.get(), false);
    SetText(text);
    // The limit binds typing only; a longer name set above stays whole.
    SetLimitText(MaxChars);
    SetFocus(hwnd_);
    SetSel(0, -1);
    ScrollCaret();
    return true;
}

bool CLabelEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->hwnd != hwnd_ || msg->message != WM_KEYDOWN) return false;
    if (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE) return false;
    PostAppMsg<ToTabs::EndLabelEdit>(GetParent(hwnd_), msg->wParam == VK_RETURN ? 1 : 0);
    return true;
}

void CLabelEdit::DestroyLater()
{
    // From here the object deletes itself, so its owner must release it without deleting it.
    SetAutoDelete();
    ShowWindow(hwnd_, SW_HIDE);
    PostMessage(WM_CLOSE);
}
