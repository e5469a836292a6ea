#include "fw/FrameWnd.h"

#include <string>

bool CFrameWnd::LoadFrame(UINT id, DWORD style, CWnd* parent)
{
    resourceId_ = id;
    HINSTANCE instance = GetModuleHandleW(nullptr);

    std::wstring title;
    const wchar_t* text = nullptr;
    int len = LoadStringW(instance, id, reinterpret_cast<wchar_t*>(&text), 0);
    if (len > 0) {
        title.assign(text, len);
        size_t nl = title.find(L'\n');
        if (nl != std::wstring::npos) title.erase(nl);
    }
    accel_ = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(id));
    HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(id));

    CREATESTRUCTW cs = {};
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent ? parent->hwnd_ : nullptr;
    cs.style = style & ~FWS_ADDTOTITLE;
    cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
    cs.lpszName = title.c_str();
    if (!PreCreateWindow(cs)) {
        if (cs.hMenu) DestroyMenu(cs.hMenu);
        return false;
    }
    if (!cs.lpszClass) {
        HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(id));
        cs.lpszClass = RegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW),
                                        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), icon);
    }
    menu_ = cs.hMenu;
    if (!CreateEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent,
                  cs.hMenu)) {
        if (menu_) DestroyMenu(menu_);
        menu_ = nullptr;
        return false;
    }
    SetAutoDelete();
    return true;
}

bool CFrameWnd::PreCreateWindow(CREATESTRUCTW&)
{
    return true;
}

namespace {

bool Held(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

// The keys an edit control acts on itself (undo, the clipboard, selecting, moving by
// words and to the ends): typed into a search box or a name being edited, they are the
// box's, not the window's commands of the same keys.
bool IsEditingKey(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    wchar_t name[16] = L"";
    if (!GetClassNameW(msg.hwnd, name, 16) || _wcsicmp(name, L"Edit") != 0) return false;
    const bool ctrl = Held(VK_CONTROL), shift = Held(VK_SHIFT), alt = Held(VK_MENU);
    switch (msg.wParam) {
        case 'A':
        case 'C':
        case 'V':
        case 'X':
        case 'Y':
        case 'Z':
        case VK_HOME:
        case VK_END:
        case VK_LEFT:
        case VK_RIGHT:
            return ctrl && !alt;
        case VK_INSERT:
        case VK_DELETE:
            return (ctrl || shift) && !alt;
        case VK_BACK:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool CFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (accel_ && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && !IsEditingKey(*msg))
        return TranslateAcceleratorW(hwnd_, accel_, msg) != 0;
    return false;
}

bool CFrameWnd::OnCmdMsg(UINT, CCmdUI*)
{
    return false;
}

bool CFrameWnd::ExecuteCommand(UINT id)
{
    return OnCmdMsg(id, nullptr);
}

void CFrameWnd::UpdateMenuPopup(HMENU popup)
{
    int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        UINT id = GetMenuItemID(popup, i);
        if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separator or submenu
        CCmdUI ui(id, popup, static_cast<UINT>(i));
        if (!OnCmdMsg(id, &ui)) ui.Enable(false);  // no handler: not available
        ui.ApplyToMenu();
    }
}

LRESULT CFrameWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
        case WM_COMMAND:
            if (lp == 0 || HIWORD(wp) == 0) {
                ExecuteCommand(LOWORD(wp));
                return 0;
            }
            break;
        case WM_INITMENUPOPUP:
            if (!HIWORD(lp)) UpdateMenuPopup(reinterpret_cast<HMENU>(wp));
            return 0;
        default:
            break;
    }
    return CWnd::WindowProc(msg, wp, lp);
}
