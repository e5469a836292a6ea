#pragma once
// The window base class. One static window procedure stores the object at
// WM_NCCREATE and calls the virtual WindowProc; a derived class's WindowProc is a
// short switch that calls its OnXxx handlers and falls back to Default().
//
// A handler may destroy its own window, also through nested messages: the object is
// not touched by the procedure once it is deleted, and a window that owns its object
// (SetAutoDelete) has it deleted only after every message to it has returned.
//
// A window of a system class (a common control, an edit) made with CreateEx is
// subclassed once it exists: its messages reach WindowProc, and Default() hands them
// to the control's own procedure. Messages sent during its creation are the
// control's alone.
#include <windows.h>

class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd();

    HWND GetSafeHwnd() const { return hwnd_; }
    operator HWND() const { return hwnd_; }

    // The object behind a window of ours, or null.
    static CWnd* FromHandle(HWND hwnd);

    // Registers (once) a window class with the given style, cursor, brush and icon and
    // returns its name.
    static const wchar_t* RegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                           HICON icon = nullptr);

    bool CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu);
    bool DestroyWindow();

    // Called for every message taken off the thread's queue before it is dispatched;
    // true means it was handled.
    virtual bool PreTranslateMessage(MSG* msg);

    LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessageW(hwnd_, msg, wp, lp); }
    bool PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const
    {
        return ::PostMessageW(hwnd_, msg, wp, lp) != FALSE;
    }

    HWND hwnd_ = nullptr;

protected:
    virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
    // The default handling of the message being processed.
    LRESULT Default();

    // From now on the object belongs to its window: it is deleted after WM_NCDESTROY,
    // once the outermost handler of a message to the window has returned. Windows that
    // live only for a while call this once their window exists, so a failed creation
    // leaves the object to its creator.
    void SetAutoDelete() { autoDelete_ = true; }

private:
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    // After WM_NCDESTROY: detaches the object from the window and from its thread.
    void DetachDestroyed(HWND hwnd);

    struct CurrentMsg {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    };
    CurrentMsg current_{};
    WNDPROC controlProc_ = nullptr;  // the system class's procedure of a subclassed control
    bool autoDelete_ = false;
    bool destroyed_ = false;  // WM_NCDESTROY seen; an outer handler may still be running
};

// Reports the exception in flight at an entry point from the system (a window
// procedure, a thread message) with OutputDebugStringW: where, the message number and
// what() of the exception, or "unknown exception". Call only from inside a catch block.
void ReportCaughtException(const wchar_t* where, UINT msg) noexcept;
