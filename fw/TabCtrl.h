#pragma once
// The tab control: a thin wrapper over the common control's messages.
#include "fw/Wnd.h"

#include <commctrl.h>

#include <string>

class CTabCtrl : public CWnd {
public:
    bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);

    int GetItemCount() const { return TabCtrl_GetItemCount(hwnd_); }
    // The index of the new tab, -1 on failure.
    int InsertItem(int index, const std::wstring& text, LPARAM param);
    bool DeleteItem(int index) { return TabCtrl_DeleteItem(hwnd_, index) != FALSE; }
    // -1 when no tab is selected.
    int GetCurSel() const { return TabCtrl_GetCurSel(hwnd_); }
    // Selects a tab without notifying the parent; returns the previous selection.
    int SetCurSel(int index) { return TabCtrl_SetCurSel(hwnd_, index); }
    bool GetItemRect(int index, RECT& rect) const { return TabCtrl_GetItemRect(hwnd_, index, &rect) != FALSE; }
    // The tab under a point in client coordinates, or -1.
    int HitTest(POINT client) const;
    // A tab's text, read into a buffer of size characters (the terminator included),
    // and its parameter.
    bool GetItem(int index, std::wstring& text, LPARAM& param, int size) const;
    bool GetItemParam(int index, LPARAM& param) const;
    bool SetItem(int index, const std::wstring& text, LPARAM param);
    // The display area of a window rectangle (larger false) or the reverse.
    void AdjustRect(bool larger, RECT& rect) const { TabCtrl_AdjustRect(hwnd_, larger, &rect); }
};
