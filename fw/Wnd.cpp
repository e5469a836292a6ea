#include "fw/Wnd.h"

#include "fw/Thread.h"

#include <cstdio>
#include <exception>

namespace {

// The object whose CreateWindowEx is under way on this thread: WM_NCCREATE may arrive
// after earlier messages (WM_GETMINMAXINFO), so the object is attached at the first.
thread_local CWnd* creating = nullptr;

// The window procedure calls in progress on this thread, innermost first. A window
// object deleted while one of its messages is being handled clears its entries, so the
// procedure does not touch the object when those calls return.
struct Dispatch {
    CWnd* wnd;
    Dispatch* outer;
};
thread_local Dispatch* innermost = nullptr;

bool InDispatch(const CWnd* wnd)
{
    for (const Dispatch* d = innermost; d; d = d->outer)
        if (d->wnd == wnd) return true;
    return false;
}

}  // namespace

void ReportCaughtException(const wchar_t* where, UINT msg) noexcept
{
    wchar_t what[256] = L"unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        const char* text = e.what();
        if (!MultiByteToWideChar(CP_UTF8, 0, text, -1, what, 256)) {
            // Not UTF-8, or too long: byte by byte, cut to the buffer.
            size_t i = 0;
            for (; text[i] && i + 1 < 256; ++i)
                what[i] = static_cast<unsigned char>(text[i]);
            what[i] = L'\0';
        }
    } catch (...) {
    }
    wchar_t line[400];
    swprintf(line, 400, L"Plumora: exception in %ls message 0x%04X: %ls\n", where, msg, what);
    OutputDebugStringW(line);
}

CWnd::~CWnd()
{
    for (Dispatch* d = innermost; d; d = d->outer)
        if (d->wnd == this) d->wnd = nullptr;
    if (hwnd_ && IsWindow(hwnd_)) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        // A control destroyed from here still frees its own data.
        if (controlProc_) SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(controlProc_));
        ::DestroyWindow(hwnd_);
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
    swprintf(name, 96, L"Plumora:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor), static_cast<void*>(background),
             static_cast<void*>(icon));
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

bool CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu)
{
    CWnd* previous = creating;
    creating = this;
    HWND hwnd = CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, menu,
                                GetModuleHandleW(nullptr), this);
    const bool attached = creating != this;
    creating = previous;
    if (!hwnd) {
        hwnd_ = nullptr;
        return false;
    }
    if (!attached) {
        // A system class: our procedure never saw the window, so it goes in front of
        // the control's.
        hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        controlProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StaticWndProc)));
    }
    return true;
}

bool CWnd::DestroyWindow()
{
    return hwnd_ && ::DestroyWindow(hwnd_);
}

bool CWnd::PreTranslateMessage(MSG*)
{
    return false;
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (controlProc_) return CallWindowProcW(controlProc_, hwnd_, msg, wp, lp);
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT CWnd::Default()
{
    if (controlProc_) return CallWindowProcW(controlProc_, hwnd_, current_.msg, current_.wp, current_.lp);
    return DefWindowProcW(hwnd_, current_.msg, current_.wp, current_.lp);
}

void CWnd::DetachDestroyed(HWND hwnd)
{
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    controlProc_ = nullptr;
    destroyed_ = true;
    if (CWinThread* thread = AfxGetThread(); thread && thread->mainWnd_ == this) {
        thread->mainWnd_ = nullptr;
        if (thread->quitWithMainWindow_) PostQuitMessage(0);
    }
}

LRESULT CALLBACK CWnd::StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    CWnd* self = reinterpret_cast<CWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self && creating) {
        self = creating;
        creating = nullptr;
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);

    Dispatch dispatch{self, innermost};
    innermost = &dispatch;
    const CurrentMsg saved = self->current_;
    self->current_ = {msg, wp, lp};
    LRESULT result = 0;
    // No exception may cross into the system's code.
    try {
        result = self->WindowProc(msg, wp, lp);
    } catch (...) {
        ReportCaughtException(L"window", msg);
        result = 0;
    }
    innermost = dispatch.outer;
    if (!dispatch.wnd) return result;  // a handler deleted the object

    self->current_ = saved;
    if (msg == WM_NCDESTROY) self->DetachDestroyed(hwnd);
    if (self->destroyed_ && !InDispatch(self)) {
        self->destroyed_ = false;
        if (self->autoDelete_) delete self;
    }
    return result;
}
