// The player's commands with their enabling and check-mark rules, the keys and the wheel.
#include "player/MainFrame.h"

#include "engine/PlayEngine.h"
#include "manager/SharedState.h"
#include "player/AppServices.h"
#include "player/PuckGeometry.h"
#include "res/resource.h"
#include "settings/Strings.h"
#include "video/VideoWnd.h"

#include <commdlg.h>
#include <shlobj.h>

#include <cwchar>

struct CMainFrame::CommandTable {
    static const CommandEntry<CMainFrame> entries[];
};

const CommandEntry<CMainFrame> CMainFrame::CommandTable::entries[] = {
    {ID_FILE_OPEN, ID_FILE_OPEN, &CMainFrame::OnOpen, nullptr},
    {ID_SWITCH_PLAYLIST, ID_SWITCH_PLAYLIST, &CMainFrame::OnSwitchToPlaylist, nullptr},
    {ID_FILE_LOCATION, ID_FILE_LOCATION, &CMainFrame::OnFileLocation, &CMainFrame::OnUpdateHasGraph},
    {ID_FILE_PROPERTIES, ID_FILE_PROPERTIES, &CMainFrame::OnProperties, &CMainFrame::OnUpdateHasGraph},
    {ID_SHOW_CONTROL, ID_SHOW_CONTROL, &CMainFrame::OnShowControl, &CMainFrame::OnUpdateShowControl},
    {ID_PLAY_PAUSE, ID_PLAY_PAUSE, &CMainFrame::OnPlayPause, &CMainFrame::OnUpdateHasGraph},
    {ID_PLAY_STOP, ID_PLAY_STOP, &CMainFrame::OnStop, &CMainFrame::OnUpdateHasGraph},
    {ID_PLAY_RESTART, ID_PLAY_RESTART, &CMainFrame::OnRestart, &CMainFrame::OnUpdateHasGraph},
    {ID_PLAY_NEXT, ID_PLAY_NEXT, &CMainFrame::OnNext, &CMainFrame::OnUpdateHasGraph},
    {ID_PLAY_PREVIOUS, ID_PLAY_PREVIOUS, &CMainFrame::OnPrevious, &CMainFrame::OnUpdateHasGraph},
    {ID_VOLUME_UP, ID_VOLUME_DOWN, &CMainFrame::OnVolume, nullptr},
    {ID_MUTE, ID_MUTE, &CMainFrame::OnVolume, &CMainFrame::OnUpdateMute},
    {ID_SET_BOOKMARK1, ID_SET_BOOKMARK1 + 8, &CMainFrame::OnSetBookmark, &CMainFrame::OnUpdateHasGraph},
    {ID_GOTO_BOOKMARK1, ID_GOTO_BOOKMARK1 + 8, &CMainFrame::OnGotoBookmark, &CMainFrame::OnUpdateGotoBookmark},
    {ID_LOOP_MARKS1, ID_LOOP_MARKS1 + 7, &CMainFrame::OnLoopMarks, &CMainFrame::OnUpdateLoopMarks},
    {ID_CLEAR_LOOP, ID_CLEAR_LOOP, &CMainFrame::OnClearLoop, &CMainFrame::OnUpdateClearLoop},
    {ID_VIEW_FULLSCREEN, ID_VIEW_FULLSCREEN, &CMainFrame::OnFullScreen, &CMainFrame::OnUpdateFullScreen},
    {ID_VIEW_NEWWINDOW, ID_VIEW_NEWWINDOW, &CMainFrame::OnNewWindow, &CMainFrame::OnUpdateHasVideo},
    {ID_ALWAYS_ON_TOP, ID_ALWAYS_ON_TOP, &CMainFrame::OnAlwaysOnTop, &CMainFrame::OnUpdateAlwaysOnTop},
    {ID_VIEW_ZOOMIN, ID_VIEW_ZOOMOUT, &CMainFrame::OnZoom, &CMainFrame::OnUpdateZoom},
    {ID_PREFERENCES, ID_PREFERENCES, &CMainFrame::OnPreferences, nullptr},
    {ID_APP_ABOUT, ID_APP_ABOUT, &CMainFrame::OnPreferences, nullptr},
    {ID_APP_EXIT_PLAYER, ID_APP_EXIT_PLAYER, &CMainFrame::OnExit, nullptr},
    {ID_REPEAT_CYCLE, ID_REPEAT_OFF, &CMainFrame::OnRepeat, nullptr},
    {ID_SHUFFLE, ID_SHUFFLE, &CMainFrame::OnShuffle, nullptr},
    {ID_PLAY_DVD, ID_PLAY_DVD, &CMainFrame::OnPlayDvd, nullptr},
};

bool CMainFrame::OnCmdMsg(UINT id, CCmdUI* ui)
{
    return RouteCommand(this, CommandTable::entries, id, ui);
}

bool CMainFrame::HasGraph() const
{
    return engine_ && engine_->HasGraph();
}

bool CMainFrame::HasVideo() const
{
    return engine_ && engine_->GetRenderer() && engine_->GetRenderer()->HasVideo();
}

void CMainFrame::OnUpdateHasGraph(CCmdUI& ui)
{
    ui.Enable(HasGraph());
}

void CMainFrame::OnUpdateHasVideo(CCmdUI& ui)
{
    ui.Enable(HasVideo());
}

void CMainFrame::OnUpdateShowControl(CCmdUI& ui)
{
    ui.Enable(TransientMode());
    ui.SetCheck(ShowControl() ? 1 : 0);
}

void CMainFrame::OnUpdateMute(CCmdUI& ui)
{
    ui.SetCheck(mute_ ? 1 : 0);
}

void CMainFrame::OnUpdateFullScreen(CCmdUI& ui)
{
    ui.Enable(HasVideo());
    ui.SetCheck(video_.fullScreen ? 1 : 0);
}

void CMainFrame::OnUpdateAlwaysOnTop(CCmdUI& ui)
{
    if (videoWnd_) {
        ui.Enable(!video_.fullScreen);
        ui.SetCheck(video_.onTop || video_.fullScreen ? 1 : 0);
    } else {
        ui.Enable(!managerOpen_);
        ui.SetCheck(settings_.mainOnTop || managerOpen_ ? 1 : 0);
    }
}

void CMainFrame::OnUpdateZoom(CCmdUI& ui)
{
    ui.Enable(HasVideo() && !video_.fullScreen);
}

void CMainFrame::ShowTag(const std::wstring& text)
{
    if (!videoWnd_) return;
    // No text: the title the context menu shows as its header.
    videoWnd_->ShowTag(text.empty() ? MenuHeaderText() : text, painter_.Colours(), painter_.MenuFontDescription());
}

void CMainFrame::OnPlayPause(UINT)
{
    const int state = engine_ ? engine_->GetState() : CPlayEngine::STATE_NOGRAPH;
    if (state == CPlayEngine::STATE_RUNNING) {
        if (SUCCEEDED(engine_->Pause())) {
            painter_.DropButtonImage();
            RedrawPuck();
            if (videoWnd_) ShowTag(LoadResString(IDS_PAUSE));
        }
    } else if (state == CPlayEngine::STATE_PAUSED) {
        if (SUCCEEDED(Resume()) && videoWnd_) ShowTag(LoadResString(IDS_PLAY));
    } else {
        // A stopped item is not resumed: the manager starts the queue.
        PostToManager<ToManager::Start>();
    }
}

void CMainFrame::OnStop(UINT)
{
    if (SUCCEEDED(StopPlayback()) && videoWnd_) ShowTag(LoadResString(IDS_STOP));
}

void CMainFrame::OnRestart(UINT)
{
    Restart();
}

void CMainFrame::OnNext(UINT)
{
    PostToManager<ToManager::Next>(2);
}

void CMainFrame::OnPrevious(UINT)
{
    PostToManager<ToManager::Previous>(2);
}

void CMainFrame::OnSwitchToPlaylist(UINT)
{
    PostToManager<ToManager::ShowManager>();
}

void CMainFrame::OnShowControl(UINT)
{
    if (!TransientMode()) return;
    const bool on = !ShowControl();
    shared_.showControl = on;
    UpdateVisibility(on);
}

void CMainFrame::OnVolume(UINT id)
{
    if (id == ID_MUTE) {
        mute_ = !mute_;
    } else {
        mute_ = false;
        if (id == ID_VOLUME_UP && volume_ < 100) ++volume_;
        if (id == ID_VOLUME_DOWN && volume_ > 0) --volume_;
    }
    ApplyVolume();
    ShowVolumeMessage();
}

void CMainFrame::ShowVolumeMessage()
{
    ShowMessage(mute_ ? LoadResString(IDS_MUTE) : FormatResString(IDS_VOLUME, volume_), true);
}

void CMainFrame::OnRepeat(UINT id)
{
    int& mode = settings_.repeat;
    if (id == ID_REPEAT_CYCLE)
        mode = mode == 2 ? 0 : 2;
    else if (id == ID_REPEAT_ONE)
        mode = mode == 1 ? 0 : 1;
    else
        mode = 0;
    shared_.repeat = mode;
    painter_.DropButtonImage();
    ShowRepeatMessage();
    SyncSystemControls();
}

void CMainFrame::ShowRepeatMessage()
{
    const int mode = settings_.repeat;
    ShowMessage(LoadResString(mode == 0 ? IDS_REPEAT_OFF : mode == 1 ? IDS_REPEAT_1 : IDS_REPEAT), false);
}

void CMainFrame::OnShuffle(UINT)
{
    const bool on = !ShuffleOn();
    shared_.shuffle = on;  // written before the manager thread is told
    PostToManager<ToManager::ShuffleChanged>(on ? 1 : 0);
    painter_.DropButtonImage();
    ShowMessage(LoadResString(on ? IDS_SHUFFLE : IDS_SHUFFLE_OFF), false);
    SyncSystemControls();
}

void CMainFrame::OnOpen(UINT)
{
    // "All Files|*.*||" as the dialog wants it: pairs separated by zeros.
    std::wstring filter = LoadResString(IDS_ALL_FILES);
    filter += L'\0';
    filter += L"*.*";
    filter += L'\0';
    filter += L'\0';

    std::vector<wchar_t> buffer(64 * 1024, L'\0');
    OPENFILENAMEW ofn = {sizeof(ofn)};
    ofn.hwndOwner = hwnd_;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.Flags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_EXPLORER;
    if (GetOpenFileNameW(&ofn)) {
        auto files = std::make_unique<FileList>();
        // One file: the full path. Several: the folder, then each name, zero-separated.
        const wchar_t* p = buffer.data();
        std::wstring first = p;
        p += first.size() + 1;
        if (*p == 0) {
            files->push_back(first);
        } else {
            if (!first.empty() && first.back() != L'\\') first += L'\\';
            for (; *p; p += wcslen(p) + 1)
                files->push_back(first + p);
        }
        if (!files->empty()) PostToManager<ToManager::PlayFiles>(std::move(files));
    }
    HideIfTransient();
}

void CMainFrame::OnFileLocation(UINT)
{
    if (current_ && app_) app_->OpenFileLocation(current_->path);
}

void CMainFrame::OnProperties(UINT)
{
    if (current_) SHObjectProperties(nullptr, SHOP_FILEPATH, current_->path.c_str(), nullptr);
}

void CMainFrame::OnFullScreen(UINT)
{
    if (!videoWnd_) return;
    video_.fullScreen = !video_.fullScreen;
    if (HasVideo()) engine_->FitVideoWindow();
    UpdateMenuHeader();
    painter_.DropTextImage();
    RedrawPuck();
    ShowTag(std::wstring());
    UpdateVisibility(false);
}

void CMainFrame::OnNewWindow(UINT)
{
    if (current_ && app_) app_->StartNewWindow(current_->path);
}

void CMainFrame::OnAlwaysOnTop(UINT)
{
    if (videoWnd_) {
        video_.onTop = !video_.onTop;
        SetWindowPos(GetVideoWindow(), video_.onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        return;
    }
    settings_.mainOnTop = !settings_.mainOnTop;
    UpdateVisibility(false);
}

void CMainFrame::OnZoom(UINT id)
{
    if (video_.fullScreen || !HasVideo()) return;
    video_.zoomFactor = ZoomStep(video_.zoomFactor, id == ID_VIEW_ZOOMIN);
    engine_->ZoomVideoWindow();
    UpdateMenuHeader();
    painter_.DropTextImage();
    RedrawPuck();
    ShowTag(std::wstring());
}

void CMainFrame::OnExit(UINT)
{
    if (managerOpen_ && videoWnd_ && GetActiveWindow() == GetVideoWindow()) {
        CloseMedia();
        return;
    }
    PostMessage(WM_CLOSE);
}

void CMainFrame::OnPreferences(UINT id)
{
    if (app_) app_->ShowPreferences(hwnd_, id == ID_APP_ABOUT ? 2 : 0);
}

void CMainFrame::OnWheel(UINT flags, short delta, POINT)
{
    const int action = WheelStep(wheelAccumulator_, delta);
    if (action == 0) return;
    if (flags & MK_CONTROL) {
        OnZoom(action > 0 ? ID_VIEW_ZOOMIN : ID_VIEW_ZOOMOUT);
        return;
    }
    if (!current_) return;
    const int64_t step = static_cast<int64_t>(settings_.wheelSeeking) * ItemClock::kSecond;
    const int64_t position = clock_.Position();
    if (SeekTo(clock_.ClampToItem(action > 0 ? position - step : position + step))) RedrawPuck();
}

void CMainFrame::OnKey(UINT key)
{
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (key >= '1' && key <= '9') {
        UINT base = ctrl ? ID_SET_BOOKMARK1 : shift ? ID_LOOP_MARKS1 : ID_GOTO_BOOKMARK1;
        PostMessage(WM_COMMAND, MAKEWPARAM(base + (key - '1'), 1), 0);
        return;
    }
    if (int command = AppCommandOfMediaKey(key)) {
        OnAppCommand(command);
        return;
    }
    // Tab moves the keyboard focus among the buttons; Enter presses the focused one.
    if (key == VK_TAB) {
        MoveButtonFocus(shift);
        return;
    }
    if (key == VK_RETURN && focusedRegion_ != 0) {
        RunHotRegion(focusedRegion_);
        return;
    }
    switch (key) {
        case VK_SPACE:
            OnPlayPause(0);
            break;
        case VK_PRIOR:
            OnPrevious(0);
            break;
        case VK_NEXT:
            OnNext(0);
            break;
        case VK_END:
            OnStop(0);
            break;
        case VK_HOME:
            OnRestart(0);
            break;
        case VK_UP:
            ctrl ? OnZoom(ID_VIEW_ZOOMIN) : OnVolume(ID_VOLUME_UP);
            break;
        case VK_DOWN:
            ctrl ? OnZoom(ID_VIEW_ZOOMOUT) : OnVolume(ID_VOLUME_DOWN);
            break;
        case VK_DELETE:
            OnVolume(ID_MUTE);
            break;
        default:
            break;
    }
}

bool CMainFrame::OnAppCommand(int appCommand)
{
    const bool running = engine_ && engine_->GetState() == CPlayEngine::STATE_RUNNING;
    switch (MediaActionOf(appCommand)) {
        case MediaAction::PlayPause:
            OnPlayPause(0);
            return true;
        case MediaAction::Play:
            if (!running) OnPlayPause(0);
            return true;
        case MediaAction::Pause:
            if (running) OnPlayPause(0);
            return true;
        case MediaAction::Stop:
            OnStop(0);
            return true;
        case MediaAction::Next:
            OnNext(0);
            return true;
        case MediaAction::Previous:
            OnPrevious(0);
            return true;
        case MediaAction::VolumeUp:
            OnVolume(ID_VOLUME_UP);
            return true;
        case MediaAction::VolumeDown:
            OnVolume(ID_VOLUME_DOWN);
            return true;
        case MediaAction::Mute:
            OnVolume(ID_MUTE);
            return true;
        case MediaAction::None:
            return false;
    }
    return false;
}

bool CMainFrame::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_SHIFT && !(msg->lParam & (1 << 30)))
        UpdateVisibility(true);
    else if (msg->message == WM_KEYUP && msg->wParam == VK_SHIFT)
        HideIfTransient();
    return CFrameWnd::PreTranslateMessage(msg);
}
