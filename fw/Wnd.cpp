#include "fw/Wnd.h"

#include "fw/Thread.h"

#include <cstdio>
#include <exception>

namespace {

// The object whose CreateWindowEx is under way on this thread: WM_NCCREATE may arrive
// after earlier messages (WM_GETMINMAXINFO), so the object is attached at the first.
thread_local CWnd* creating = nullptr;

}  // namespace

CWnd::~CWnd()
{
    if (m_hWnd && IsWindow(m_hWnd)) {
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        ::DestroyWindow(m_hWnd);
    }
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd) return nullptr;
    WNDPROC proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    if (proc != &CWnd::StaticWndProc) return nullptr;
    return reinterpret_cast<CWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

const wchar_t* CWnd::RegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    // One class per distinct set of attributes, named after them.
    static thread_local wchar_t name[96];
    swprintf(name, 96, L"Plumora:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
             static_cast<void*>(background), static_cast<void*>(icon));
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {sizeof(wc)};
    if (!GetClassInfoExW(instance, name, &wc)) {
        wc = {sizeof(wc)};
        wc.style = classStyle;
        wc.lpfnWndProc = &CWnd::StaticWndProc;
        wc.hInstance = instance;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = name;
        RegisterClassExW(&wc);
    }
    return name;
}

BOOL CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu)
{
    CWnd* previous = creating;
    creating = this;
    HWND hwnd = CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, menu,
                                GetModuleHandleW(nullptr), this);
    creating = previous;
    if (!hwnd) m_hWnd = nullptr;
    return hwnd != nullptr;
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    return DefWindowProcW(m_hWnd, msg, wp, lp);
}

LRESULT CWnd::Default()
{
    return DefWindowProcW(m_hWnd, current_.msg, current_.wp, current_.lp);
}

LRESULT CALLBACK CWnd::StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    CWnd* self = reinterpret_cast<CWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self && creating) {
        self = creating;
        creating = nullptr;
        self->m_hWnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);

    // No exception may cross into the system's code.
    LRESULT result = 0;
    try {
        CurrentMsg saved = self->current_;
        self->current_ = {msg, wp, lp};
        result = self->WindowProc(msg, wp, lp);
        self->current_ = saved;
    } catch (const std::exception&) {
        result = 0;
    } catch (...) {
        result = 0;
    }

    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
        if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd == self) {
            thread->m_pMainWnd = nullptr;
            if (thread->m_quitWithMainWindow) PostQuitMessage(0);
        }
        self->PostNcDestroy();
    }
    return result;
}
