#pragma once
// A list-view control of the common controls as a window object. The control's own
// window procedure does the work; the object subclasses it, so a derived class sees
// each message first in WindowProc and passes what it leaves to CListCtrl::WindowProc,
// the control's handling (not Default(), which knows only DefWindowProc).
//
// The control is not found by CWnd::FromHandle, and its notifications go to the window
// it was created in, like any control's.
#include "fw/Wnd.h"

#include <commctrl.h>

class CListCtrl : public CWnd {
public:
    CListCtrl() = default;
    ~CListCtrl() override;

    // Creates the control (WC_LISTVIEW) as a child of parent with control id id, with
    // Unicode notifications whatever the parent answers.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, HWND parent, UINT id);

protected:
    // The control's own handling of the message.
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR self);
};
