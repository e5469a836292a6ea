// The player window: construction, creation, settings and the end of the program.
#include "player/MainFrame.h"
#include "player/PuckAccessible.h"

#include "engine/PlayEngine.h"
#include "manager/SharedState.h"
#include "player/AppServices.h"
#include "res/resource.h"
#include "video/VideoWnd.h"

#include <shellapi.h>
#include <windowsx.h>

CMainFrame::CMainFrame(SharedState& shared, std::unique_ptr<CMngrThr> manager, AppServices* app,
                       std::unique_ptr<FileList> files, std::unique_ptr<MediaControls> mediaControls)
    : shared_(shared),
      manager_(std::move(manager)),
      app_(app),
      files_(std::move(files)),
      mediaControls_(std::move(mediaControls))
{
    settings_ = LoadPlayerSettings();
    shared_.shuffle = settings_.shuffle;
    shared_.repeat = settings_.repeat;
    shared_.playerColor = settings_.playerColor;
    shared_.wheelSeeking = settings_.wheelSeeking;
    shared_.vidRenderer = settings_.vidRenderer;
    painter_.DeriveColours(ArgbToColorRef(settings_.playerColor));
    menuFont_.reset(CreateFontIndirectW(&painter_.MenuFontDescription()));
    videoSettings_ = LoadVideoSettings();
    video_.centre = videoSettings_.vidPos;
    video_.onTop = videoSettings_.vidOnTop;
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::ShuffleOn() const
{
    return shared_.shuffle.load(std::memory_order_relaxed);
}

bool CMainFrame::ShowControl() const
{
    return shared_.showControl.load(std::memory_order_relaxed);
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
    ApplyDpi(DpiNearPoint(settings_.mainPos));
    cs.cx = painter_.Size();
    cs.cy = painter_.Size();
    return true;
}

LRESULT CMainFrame::OnCreate(CREATESTRUCTW*)
{
    ApplyDpi(DpiOfWindow(hwnd_));
    // Without its manager thread the player would wait for codes that never come.
    if (manager_ && !manager_->Start(hwnd_)) {
        manager_.reset();
        return -1;
    }

    hotRegions_ = {
        {HOT_PLAYPAUSE, {40, 43, 69, 72}, false}, {HOT_NEXT, {74, 53, 92, 71}, false},
        {HOT_PREVIOUS, {17, 53, 35, 71}, false},  {HOT_REPEAT, {34, 79, 52, 86}, false},
        {HOT_SHUFFLE, {57, 79, 75, 86}, false},
    };
    engine_ = std::make_unique<CPlayEngine>(static_cast<CPlayEngineHost&>(*this));
    CPlayEngine::Limits limits;
    limits.openMs = static_cast<DWORD>(settings_.openLimit) * 1000;
    engine_->SetLimits(limits);

    if (files_ && !files_->empty()) {
        PostToManager<ToManager::PlayFiles>(std::move(files_));
    } else {
        PostToManager<ToManager::ShowManager>();
        PostToManager<ToManager::Resume>();
        RefreshTitle();
    }
    dropTarget_.Register(hwnd_);
    AttachMediaControls();
    SetTimer(hwnd_, kTrackTimer, 100, nullptr);
    return 0;
}

void CMainFrame::OnDestroy()
{
    KillTimer(hwnd_, kTrackTimer);
    dropTarget_.Revoke();
    hotKeys_.Unregister();
    mediaFeed_.Connect(nullptr);
    // A cover read under way is left to end on its own; nothing is posted from now on.
    coverJobs_.reset();
    if (mediaControls_) mediaControls_->Detach();
    if (accessible_) {
        // Clients may hold it still: it answers that the puck is gone from now on.
        accessible_->Disconnect();
        accessible_->Release();
        accessible_ = nullptr;
    }
    const ULONGLONG deadline = GetTickCount64() + kExitWait;
    // What must not be lost goes first: the settings now, the database with the manager
    // thread, which closes it when code 0 ends it.
    SaveSettings();
    ReportPosition();
    PostToManager<ToManager::Quit>();
    // The graphs are released on their threads before the window their renderers draw
    // into goes.
    bool complete = true;
    if (engine_) {
        complete = engine_->Shutdown(kGraphExitWait);
        engine_.reset();
    }
    if (videoWnd_) videoWnd_->DestroyWindow();
    painter_.DropButtonImage();
    painter_.DropTextImage();
    Default();
    if (!WaitForManagerThread(deadline)) complete = false;
    // A thread stuck inside the platform would hold the process's end; it ends with it.
    if (!complete && app_) app_->LeaveStuckThreads();
}

bool CMainFrame::WaitForManagerThread(ULONGLONG deadline)
{
    if (!manager_) return true;
    // Nothing of ours sends to this thread any more, but the system may, for the
    // windows the manager thread destroys on its way out.
    HANDLE handle = manager_->ThreadHandle();
    DWORD result;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        result = MsgWaitForMultipleObjects(1, &handle, FALSE, left, QS_SENDMESSAGE);
        if (result != WAIT_OBJECT_0 + 1) break;
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    if (result == WAIT_OBJECT_0) {
        manager_.reset();
        return true;
    }
    // The thread is stuck (in a platform call, say). Its object may still be in use
    // there, so it is left alive; the database stays whole because every edit is one
    // transaction.
    (void)manager_.release();
    return false;
}

void CMainFrame::OnClose()
{
    // The open preferences sheet ends first (with 3); its caller closes us again.
    if (HWND sheet = app_ ? app_->OpenSheet() : nullptr) {
        // A sheet of this thread takes it at once (a call, no wait); one of the manager
        // thread's gets it posted.
        if (GetWindowThreadProcessId(sheet, nullptr) == GetCurrentThreadId())
            ::SendMessageW(sheet, WM_APPMSG, static_cast<WPARAM>(ToSheet::Close), 3);
        else
            PostAppMsg<ToSheet::Close>(sheet, 3);
        return;
    }
    if (fade_ != Fade::None) {
        fade_ = Fade::OutThenDestroy;  // destroyed when the animation ends
    } else if (shown_) {
        fade_ = Fade::OutThenDestroy;
        SendMessage(WM_CANCELMODE);
        animStep_ = kFadeOutFirstStep;
        RedrawPuck();
        SetTimer(hwnd_, kFadeTimer, kFadeTickMs, nullptr);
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
    settings_.shuffle = ShuffleOn();
    SavePlayerWindowGroup(settings_);
    videoSettings_.vidPos = video_.centre;
    videoSettings_.vidOnTop = video_.onTop;
    SaveVideoSettings(videoSettings_);
}

bool CMainFrame::PostDroppedFiles(HDROP drop)
{
    auto files = std::make_unique<FileList>();
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Paths may be longer than MAX_PATH.
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
        if (path.empty()) continue;
        DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
        files->push_back(std::move(path));
    }
    if (files->empty()) return false;
    PostToManager<ToManager::PlayFiles>(std::move(files));
    return true;
}

HWND CMainFrame::GetVideoWindow()
{
    if (!videoWnd_) videoWnd_ = CVideoWnd::Create(*this, video_, shared_);
    return videoWnd_ ? videoWnd_->hwnd_ : nullptr;
}

void CMainFrame::DestroyVideoWindow()
{
    if (!videoWnd_) return;
    videoWnd_->DestroyWindow();
    // The puck is no longer a control over the video; the engine may get here at any
    // time, when the graph that drew into the window is released.
    UpdateVisibility(false);
}

CVideoRenderer* CMainFrame::VideoRenderer() const
{
    return engine_ ? engine_->GetRenderer() : nullptr;
}

void CMainFrame::OnVideoWindowGone()
{
    videoWnd_ = nullptr;
    // Full screen belongs to the video window: it ends with it, and the cursor hidden
    // over it shows again over whatever comes up instead.
    video_.fullScreen = false;
    SetCursorShown(true);
}

bool CMainFrame::GraphRunning() const
{
    return engine_ && engine_->GetState() == CPlayEngine::STATE_RUNNING;
}

bool CMainFrame::DvdMenuShown() const
{
    return engine_ && engine_->DvdInMenu();
}

void CMainFrame::DvdPointer(POINT client, bool activate)
{
    if (!engine_) return;
    if (activate)
        engine_->DvdActivateAt(client);
    else
        engine_->DvdSelectAt(client);
}

void CMainFrame::FitVideo(SIZE displaySize)
{
    if (videoWnd_) videoWnd_->FitVideo(displaySize);
}

void CMainFrame::ApplyZoom(SIZE displaySize)
{
    if (videoWnd_) videoWnd_->ApplyZoom(displaySize);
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
            if (wp == kTrackTimer)
                OnTrackTimer();
            else if (wp == kFadeTimer)
                OnFadeTimer();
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
        case WM_CAPTURECHANGED:
            // Another window took the mouse (a menu, a drag elsewhere, the fade's cancel):
            // the button-up that would end the press or the ring drag goes elsewhere.
            if (reinterpret_cast<HWND>(lp) != hwnd_) CancelMouseTracking();
            return 0;
        case WM_CANCELMODE:
            CancelMouseTracking();
            return Default();  // releases the capture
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
        case WM_APPCOMMAND:
            // From any window of the program (the video and manager windows post theirs
            // here), a keyboard, a remote or the shell.
            if (OnAppCommand(GET_APPCOMMAND_LPARAM(lp))) return TRUE;
            return Default();
        case WM_GETOBJECT:
            return OnGetObject(wp, lp);
        case WM_HOTKEY:
            if (int command = MediaHotKeys::AppCommandOfHotKey(wp)) OnAppCommand(command);
            return 0;
        case WM_MEDIAREQUEST:
            OnMediaRequest(static_cast<MediaRequest>(wp), lp);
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
        case WM_APPMSG: {
            AppMsg<ToPlayer> received(wp, lp);
            return OnAppMsg(received);
        }
        case WM_SIZE:
            // Back from the taskbar: what changed while minimised shows now.
            if (wp == SIZE_RESTORED) RedrawPuck();
            return CFrameWnd::WindowProc(msg, wp, lp);
        case WM_DPICHANGED:
            OnDpiChanged(DpiOfDpiChanged(wp), *reinterpret_cast<const RECT*>(lp));
            return 0;
        default:
            return CFrameWnd::WindowProc(msg, wp, lp);
    }
}
