#include "fw/Thread.h"

#include "fw/Wnd.h"

namespace {

thread_local CWinThread* currentThread = nullptr;
const wchar_t kMessageWndClass[] = L"Plumora:ThreadMessages";

}  // namespace

CWinThread* AfxGetThread()
{
    return currentThread;
}

CWinThread::CWinThread() = default;

CWinThread::~CWinThread()
{
    if (currentThread == this) currentThread = nullptr;
}

void CWinThread::AttachToCurrentThread()
{
    currentThread = this;
    threadId_ = GetCurrentThreadId();
    CreateMessageWindow();
}

bool CWinThread::CreateMessageWindow()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {sizeof(wc)};
    if (!GetClassInfoExW(instance, kMessageWndClass, &wc)) {
        wc = {sizeof(wc)};
        wc.lpfnWndProc = &CWinThread::MessageWndProc;
        wc.hInstance = instance;
        wc.lpszClassName = kMessageWndClass;
        RegisterClassExW(&wc);
    }
    messageWnd_ = CreateWindowExW(0, kMessageWndClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (messageWnd_) SetWindowLongPtrW(messageWnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return messageWnd_ != nullptr;
}

bool CWinThread::CreateThread(int priority)
{
    started_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!started_) return false;
    HANDLE h = ::CreateThread(nullptr, 0, &CWinThread::ThreadMain, this, CREATE_SUSPENDED, &threadId_);
    if (!h) return false;
    thread_.reset(h);
    SetThreadPriority(h, priority);
    ResumeThread(h);
    HANDLE waits[2] = {started_.get(), h};
    WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (!messageWnd_) {
        // Nothing could ever be posted to it; it ends by itself (see ThreadMain), and
        // only then may the caller free this object.
        WaitForSingleObject(h, INFINITE);
        return false;
    }
    return true;
}

bool CWinThread::PostThreadMessage(UINT msg, WPARAM wp, LPARAM lp) const
{
    return messageWnd_ && PostMessageW(messageWnd_, msg, wp, lp);
}

DWORD WINAPI CWinThread::ThreadMain(void* param)
{
    CWinThread* self = static_cast<CWinThread*>(param);
    currentThread = self;
    if (!self->CreateMessageWindow()) {
        // CreateThread reports the failure and the creator keeps the object.
        currentThread = nullptr;
        SetEvent(self->started_.get());
        return 1;
    }
    SetEvent(self->started_.get());

    int code;
    if (self->InitInstance()) {
        code = self->Run();
    } else {
        code = self->ExitInstance();
    }
    if (self->messageWnd_) {
        DestroyWindow(self->messageWnd_);
        self->messageWnd_ = nullptr;
    }
    currentThread = nullptr;
    if (self->autoDelete_) delete self;
    return static_cast<DWORD>(code);
}

LRESULT CALLBACK CWinThread::MessageWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg >= WM_USER) {
        if (auto* self = reinterpret_cast<CWinThread*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
            try {
                self->OnThreadMessage(msg, wp, lp);
            } catch (...) {
                ReportCaughtException(L"thread", msg);
            }
            return 0;
        }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool CWinThread::InitInstance()
{
    return true;
}

int CWinThread::ExitInstance()
{
    return 0;
}

bool CWinThread::PreTranslateMessage(MSG* msg)
{
    if (msg->hwnd == messageWnd_) return false;
    // From the target window up through its parents, then the main window.
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = GetParent(hwnd)) {
        if (CWnd* wnd = CWnd::FromHandle(hwnd); wnd && wnd->PreTranslateMessage(msg)) return true;
        if (!(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) break;
    }
    if (mainWnd_ && mainWnd_->hwnd_ && mainWnd_->hwnd_ != msg->hwnd && mainWnd_->PreTranslateMessage(msg)) return true;
    return false;
}

int CWinThread::Run()
{
    MSG msg;
    for (;;) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return ExitInstance();
}
