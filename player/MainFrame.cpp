#include "player/MainFrame.h"

#include "app/VekPlayerApp.h"
#include "manager/MngrThr.h"
#include "res/resource.h"

CMainFrame* MainFrame = nullptr;

CMainFrame::CMainFrame()
{
    settings_ = LoadPlayerSettings();
    shuffle_ = settings_.shuffle;
    videoSettings_ = LoadVideoSettings();
}

CMainFrame::~CMainFrame()
{
    if (MainFrame == this) MainFrame = nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    cs.dwExStyle = WS_EX_LAYERED;
    cs.style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
    cs.lpszClass = RegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW), GetSysColorBrush(COLOR_WINDOWTEXT));
    if (cs.hMenu) {
        DestroyMenu(cs.hMenu);
        cs.hMenu = nullptr;
    }
    cs.x = settings_.mainPos.x;
    cs.y = settings_.mainPos.y;
    cs.cx = 108;
    cs.cy = 108;
    return TRUE;
}

LRESULT CMainFrame::OnCreate(CREATESTRUCTW*)
{
    MainFrame = this;
    MngrThread = AfxBeginThread<CMngrThr>(THREAD_PRIORITY_NORMAL);

    if (auto files = GetPlayerApp() ? GetPlayerApp()->TakeFiles() : nullptr)
        PostToManager(APPMSG_PLAYFILES, std::move(files));
    else
        PostToManager(APPMSG_SHOWMANAGER, 0);

    SetTimer(m_hWnd, kTrackTimer, 100, nullptr);
    return 0;
}

void CMainFrame::OnDestroy()
{
    KillTimer(m_hWnd, kTrackTimer);
    PostToManager(APPMSG_QUIT, 0);
    SaveSettings();
    Default();
    WaitForManagerThread();
}

void CMainFrame::WaitForManagerThread()
{
    CMngrThr* thread = MngrThread;
    if (!thread) return;
    HANDLE handle = thread->ThreadHandle();
    while (MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    delete thread;
}

void CMainFrame::OnClose()
{
    DestroyWindow();
}

void CMainFrame::OnEndSession(bool ending)
{
    if (ending) SaveSettings();
}

void CMainFrame::SaveSettings()
{
    settings_.shuffle = shuffle_;
    SavePlayerWindowGroup(settings_);
    SaveVideoSettings(videoSettings_);
}

bool CMainFrame::PostToManager(WPARAM code, LPARAM value)
{
    return MngrThread && MngrThread->PostThreadMessage(WM_APPMSG, code, value);
}

template <class T>
bool CMainFrame::PostToManager(WPARAM code, std::unique_ptr<T> payload)
{
    if (!PostToManager(code, reinterpret_cast<LPARAM>(payload.get()))) return false;
    payload.release();
    return true;
}

bool CMainFrame::OnCmdMsg(UINT id, CCmdUI* ui)
{
    return CFrameWnd::OnCmdMsg(id, ui);
}

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        if (CFrameWnd::WindowProc(msg, wp, lp) == -1) return -1;
        return OnCreate(reinterpret_cast<CREATESTRUCTW*>(lp));
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_ENDSESSION:
        OnEndSession(wp != 0);
        return Default();
    case WM_ERASEBKGND:
        return 1;
    case WM_APPMSG:
        return OnAppMsg(wp, lp);
    default:
        return CFrameWnd::WindowProc(msg, wp, lp);
    }
}
