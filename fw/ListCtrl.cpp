#include "fw/ListCtrl.h"

bool CListCtrl::Create(DWORD exStyle, DWORD style, const RECT& rect, HWND parent, UINT id)
{
    if (!CreateEx(exStyle, WC_LISTVIEWW, L"", style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))))
        return false;
    ListView_SetUnicodeFormat(hwnd_, TRUE);
    return true;
}
