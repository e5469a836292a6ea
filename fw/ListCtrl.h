#pragma once
// A list-view control of the common controls as a window object, subclassed like every
// system control made with CreateEx: a derived class sees each message first in
// WindowProc and leaves the rest to the control's own handling (Default()).
#include "fw/Wnd.h"

#include <commctrl.h>

class CListCtrl : public CWnd {
public:
    // Creates the control (WC_LISTVIEW) as a child of parent with control id id, with
    // Unicode notifications whatever the parent answers.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, HWND parent, UINT id);
};
