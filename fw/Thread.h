#pragma once
// A user-interface thread: its own message loop, PreTranslateMessage, and thread
// messages. Thread messages are posted to a hidden message-only window of the thread,
// not with PostThreadMessage, so they reach OnThreadMessage even while a modal loop
// that is not ours (a common dialog, menu tracking, drag and drop) pumps the queue.
#include <windows.h>

#include "fw/ScopedHandle.h"

class CWnd;

class CWinThread {
public:
    CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;
    virtual ~CWinThread();

    // Starts the thread; returns once its message window exists, so it can be posted
    // to at once. False when the thread could not be started.
    bool CreateThread(int priority = THREAD_PRIORITY_NORMAL);

    // Posts a thread message; false when it could not be posted (the caller then
    // still owns any payload).
    bool PostThreadMessage(UINT msg, WPARAM wp, LPARAM lp) const;

    virtual bool InitInstance();
    virtual int ExitInstance();
    // The message loop; returns the exit code.
    virtual int Run();
    virtual bool PreTranslateMessage(MSG* msg);
    // A message posted with PostThreadMessage.
    virtual void OnThreadMessage(UINT msg, WPARAM wp, LPARAM lp) {}

    HANDLE ThreadHandle() const { return thread_.get(); }
    DWORD ThreadId() const { return threadId_; }
    // The hidden window that thread messages are posted to; null before the thread runs.
    HWND MessageWindow() const { return messageWnd_; }

    CWnd* mainWnd_ = nullptr;
    // Delete the object when the thread ends (threads started with CreateThread).
    bool autoDelete_ = true;
    // Post WM_QUIT when mainWnd_ is destroyed.
    bool quitWithMainWindow_ = true;

protected:
    // Makes this object the current thread's (the main thread's application object).
    void AttachToCurrentThread();

private:
    static DWORD WINAPI ThreadMain(void* param);
    static LRESULT CALLBACK MessageWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    bool CreateMessageWindow();

    UniqueHandle thread_;
    DWORD threadId_ = 0;
    HWND messageWnd_ = nullptr;
    UniqueHandle started_;
};

// The CWinThread object of the calling thread, or null.
CWinThread* AfxGetThread();

// Allocates a T and starts it as a user-interface thread. Null on failure.
template <class T>
T* AfxBeginThread(int priority = THREAD_PRIORITY_NORMAL)
{
    T* thread = new T();
    if (!thread->CreateThread(priority)) {
        delete thread;
        return nullptr;
    }
    return thread;
}
