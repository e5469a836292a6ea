#pragma once
// The edit control: a thin wrapper over the system control's messages.
#include "fw/Wnd.h"

#include <string>

class CEdit : public CWnd {
public:
    bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);

    std::wstring GetText() const;
    void SetText(const std::wstring& text) { SetWindowTextW(hwnd_, text.c_str()); }
    // At most chars characters can be typed or pasted.
    void SetLimitText(int chars) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(chars)); }
    // Selects from start to end (-1: to the end of the text).
    void SetSel(int start, int end) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
    void ScrollCaret() { SendMessage(EM_SCROLLCARET); }
    void SetFont(HFONT font, bool redraw = true) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }
};
