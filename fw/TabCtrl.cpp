#include "fw/TabCtrl.h"

#include <vector>

bool CTabCtrl::Create(DWORD style, const RECT& rect, HWND parent, UINT id)
{
    return CreateEx(0, WC_TABCONTROLW, L"", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

int CTabCtrl::InsertItem(int index, const std::wstring& text, LPARAM param)
{
    TCITEMW item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    item.lParam = param;
    return TabCtrl_InsertItem(hwnd_, index, &item);
}

int CTabCtrl::HitTest(POINT client) const
{
    TCHITTESTINFO hit = {client, 0};
    return TabCtrl_HitTest(hwnd_, &hit);
}

bool CTabCtrl::GetItem(int index, std::wstring& text, LPARAM& param, int size) const
{
    std::vector<wchar_t> buffer(static_cast<size_t>(size > 0 ? size : 1), L'\0');
    TCITEMW item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    if (!TabCtrl_GetItem(hwnd_, index, &item)) return false;
    // The control may point pszText at its own copy instead of filling the buffer.
    const wchar_t* from = item.pszText ? item.pszText : buffer.data();
    text.assign(from, wcsnlen(from, buffer.size() - 1));
    param = item.lParam;
    return true;
}

bool CTabCtrl::GetItemParam(int index, LPARAM& param) const
{
    TCITEMW item = {};
    item.mask = TCIF_PARAM;
    if (!TabCtrl_GetItem(hwnd_, index, &item)) return false;
    param = item.lParam;
    return true;
}

bool CTabCtrl::SetItem(int index, const std::wstring& text, LPARAM param)
{
    TCITEMW item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    item.lParam = param;
    return TabCtrl_SetItem(hwnd_, index, &item) != FALSE;
}
