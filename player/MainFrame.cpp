// The player window: construction, creation, settings and the end of the program.
#include "player/MainFrame.h"

#include "app/VekPlayerApp.h"
#include "engine/PlayEngine.h"
#include "manager/MngrThr.h"
#include "res/resource.h"
#include "video/VideoState.h"
#include "video/VideoWnd.h"

#include <shellapi.h>
#include <windowsx.h>

CMainFrame* MainFrame = nullptr;
CPlayEngine* PlayEngine = nullptr;

CMainFrame::CMainFrame()
{
    settings_ = LoadPlayerSettings();
    shuffle_ = settings_.shuffle;
    painter_.DeriveColours(ArgbToColorRef(settings_.playerColor));
    menuFont_.reset(CreateFontIndirectW(&painter_.MenuFontDescription()));
    videoSettings_ = LoadVideoSettings();
    VideoCentre = videoSettings_.vidPos;
    VideoOnTop = videoSettings_.vidOnTop;
}

CMainFrame::~CMainFrame()
{
    if (MainFrame == this) MainFrame = nullptr;
}

bool CMainFrame::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs)) return false;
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
    return true;
}

LRESULT CMainFrame::OnCreate(CREATESTRUCTW*)
{
    MainFrame = this;
    MngrThread = AfxBeginThread<CMngrThr>(THREAD_PRIORITY_NORMAL);

    hotRegions_ = {
        {HOT_PLAYPAUSE, {40, 43, 69, 72}, false}, {HOT_NEXT, {74, 53, 92, 71}, false},
        {HOT_PREVIOUS, {17, 53, 35, 71}, false},  {HOT_REPEAT, {34, 79, 52, 86}, false},
        {HOT_SHUFFLE, {57, 79, 75, 86}, false},
    };
    PlayEngine = new CPlayEngine(m_hWnd, *this);

    CVekPlayerApp* app = GetPlayerApp();
    if (auto files = app ? app->TakeFiles() : nullptr) {
        PostToManager(APPMSG_PLAYFILES, std::move(files));
    } else {
        PostToManager(APPMSG_SHOWMANAGER, 0);
        RefreshTitle();
    }
    SetTimer(m_hWnd, kTrackTimer, 100, nullptr);
    return 0;
}

void CMainFrame::OnDestroy()
{
    KillTimer(m_hWnd, kTrackTimer);
    DestroyVideoWindow();
    if (CPlayEngine* engine = PlayEngine) {
        PlayEngine = nullptr;
        engine->ReleaseGraph();
        delete engine;
    }
    PostToManager(APPMSG_QUIT, 0);
    SaveSettings();
    painter_.DropButtonImage();
    painter_.DropTextImage();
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
    CVekPlayerApp* app = GetPlayerApp();
    if (app && app->m_sheet) {
        // The sheet closes itself and posts WM_CLOSE again.
        app->m_sheet->SendMessage(WM_APPMSG, APPMSG_CLOSESHEET, 3);
        return;
    }
    if (animDirection_ != 0) {
        animDirection_ = -99;  // destroyed when the animation ends
    } else if (shown_) {
        animDirection_ = -99;
        SendMessage(WM_CANCELMODE);
        animStep_ = 9;
        RedrawPuck();
        SetTimer(m_hWnd, kFadeTimer, 20, nullptr);
    } else {
        DestroyWindow();
    }
}

void CMainFrame::OnEndSession(bool ending)
{
    if (ending) SaveSettings();
}

void CMainFrame::SaveSettings()
{
    settings_.shuffle = shuffle_;
    SavePlayerWindowGroup(settings_);
    videoSettings_.vidPos = VideoCentre;
    videoSettings_.vidOnTop = VideoOnTop;
    SaveVideoSettings(videoSettings_);
}

bool CMainFrame::PostToManager(WPARAM code, LPARAM value)
{
    return MngrThread && MngrThread->PostThreadMessage(WM_APPMSG, code, value);
}

bool CMainFrame::PostDroppedFiles(HDROP drop)
{
    auto files = std::make_unique<FileList>();
    wchar_t path[MAX_PATH];
    for (UINT i = 0; DragQueryFileW(drop, i, path, MAX_PATH) != 0; ++i) files->push_back(path);
    if (files->empty()) return false;
    PostToManager(APPMSG_PLAYFILES, std::move(files));
    return true;
}

int CMainFrame::VideoRendererIndex() const
{
    return settings_.vidRenderer;
}

HWND CMainFrame::GetVideoWindow()
{
    if (!VideoWnd) CVideoWnd::Create();
    return VideoWnd ? VideoWnd->m_hWnd : nullptr;
}

void CMainFrame::DestroyVideoWindow()
{
    if (VideoWnd) VideoWnd->DestroyWindow();
}

void CMainFrame::FitVideo(SIZE displaySize)
{
    if (VideoWnd) VideoWnd->FitVideo(displaySize);
}

void CMainFrame::ApplyZoom(SIZE displaySize)
{
    if (VideoWnd) VideoWnd->ApplyZoom(displaySize);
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
    case WM_TIMER:
        if (wp == kTrackTimer) OnTrackTimer();
        else if (wp == kFadeTimer) OnFadeTimer();
        return 0;
    case WM_ACTIVATE:
        Default();
        OnActivate(LOWORD(wp), reinterpret_cast<HWND>(lp));
        return 0;
    case WM_EXITSIZEMOVE:
        OnExitSizeMove();
        return Default();
    case WM_LBUTTONDOWN:
        OnLButtonDown({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return Default();
    case WM_LBUTTONUP:
        OnLButtonUp({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return Default();
    case WM_LBUTTONDBLCLK:
        OnDoubleClick();
        return Default();
    case WM_MBUTTONUP:
        OnMButtonUp();
        return 0;
    case WM_MOUSEWHEEL: {
        POINT pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        OnWheel(GET_KEYSTATE_WPARAM(wp), GET_WHEEL_DELTA_WPARAM(wp), pt);
        return 0;
    }
    case WM_KEYDOWN:
        OnKey(static_cast<UINT>(wp));
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenu({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_MEASUREITEM:
        if (OnMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lp))) return TRUE;
        return Default();
    case WM_DRAWITEM:
        if (OnDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lp))) return TRUE;
        return Default();
    case WM_GRAPHNOTIFY:
        OnGraphNotify();
        return 0;
    case WM_APPMSG:
        return OnAppMsg(wp, lp);
    default:
        return CFrameWnd::WindowProc(msg, wp, lp);
    }
}
