#pragma once
// The window base class. One static window procedure stores the object at
// WM_NCCREATE and calls the virtual WindowProc; a derived class's WindowProc is a
// short switch that calls its OnXxx handlers and falls back to Default().
#include <windows.h>

class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd();

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object behind a window of ours, or null.
    static CWnd* FromHandle(HWND hwnd);

    // Registers (once) a window class with the given style, cursor, brush and icon and
    // returns its name.
    static const wchar_t* RegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                           HICON icon = nullptr);

    BOOL CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU menu);
    BOOL DestroyWindow();

    // Called for every message taken off the thread's queue before it is dispatched;
    // true means it was handled.
    virtual BOOL PreTranslateMessage(MSG* msg);

    LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessageW(m_hWnd, msg, wp, lp); }
    BOOL PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::PostMessageW(m_hWnd, msg, wp, lp); }

    HWND m_hWnd = nullptr;

protected:
    virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
    // The default handling of the message being processed.
    LRESULT Default();
    // Called after the window is gone; windows that own themselves delete this here.
    virtual void PostNcDestroy() {}

private:
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    struct CurrentMsg {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    };
    CurrentMsg current_{};
};
