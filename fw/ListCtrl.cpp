#include "fw/ListCtrl.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;

}  // namespace

CListCtrl::~CListCtrl()
{
    // The object goes first: the window must not call into it while it is destroyed.
    if (hwnd_ && IsWindow(hwnd_)) {
        RemoveWindowSubclass(hwnd_, &CListCtrl::SubclassProc, kSubclassId);
        ::DestroyWindow(hwnd_);
    }
    hwnd_ = nullptr;
}

bool CListCtrl::Create(DWORD exStyle, DWORD style, const RECT& rect, HWND parent, UINT id)
{
    HWND hwnd = CreateWindowExW(exStyle, WC_LISTVIEWW, L"", style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) return false;
    if (!SetWindowSubclass(hwnd, &CListCtrl::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
        ::DestroyWindow(hwnd);
        return false;
    }
    hwnd_ = hwnd;
    ListView_SetUnicodeFormat(hwnd_, TRUE);
    return true;
}

LRESULT CListCtrl::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    return DefSubclassProc(hwnd_, msg, wp, lp);
}

LRESULT CALLBACK CListCtrl::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR self)
{
    auto* list = reinterpret_cast<CListCtrl*>(self);
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, &CListCtrl::SubclassProc, kSubclassId);
        list->hwnd_ = nullptr;
        return DefSubclassProc(hwnd, msg, wp, lp);
    }
    // No exception may cross into the system's code.
    try {
        return list->WindowProc(msg, wp, lp);
    } catch (...) {
        ReportCaughtException(L"list", msg);
        return 0;
    }
}
