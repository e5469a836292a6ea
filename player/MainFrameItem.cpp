// The current item: taking it from the manager thread, opening it, and tracking where
// playback stands inside it. The player, not the graph, decides when an item (a whole
// file or a slice of one) is over: a stop position 0.1 s before its end. The arithmetic
// is the item clock's; this file asks the engine and acts on the answers.
#include "player/MainFrame.h"

#include "engine/PlayEngine.h"
#include "res/resource.h"
#include "settings/Strings.h"
#include "video/VideoWnd.h"

#include <algorithm>

HRESULT CMainFrame::TakeItem(std::unique_ptr<NowPlaying> item)
{
    std::unique_ptr<NowPlaying> old = std::move(current_);
    current_ = std::move(item);
    clock_.TakeItem(current_->begin, current_->end, current_->duration);

    if (old && engine_ && engine_->HasGraph() && _wcsicmp(old->path.c_str(), current_->path.c_str()) == 0) {
        // The next track of the same file, or the same file again: the graph goes on.
        if (clock_.AwayFromBegin()) RewindItem();
        RefreshDuration();
        UpdateStopPosition();
        int state = engine_->GetState();
        if (state == CPlayEngine::STATE_PAUSED || state == CPlayEngine::STATE_STOPPED) engine_->Run();
        painter_.DropButtonImage();
        RefreshTitle();
        SyncSystemControls();
        return S_OK;
    }
    return OpenItem();
}

int64_t CMainFrame::StartPosition() const
{
    return current_->paused ? std::max(current_->at, clock_.Begin()) : clock_.Begin();
}

OpenRequest CMainFrame::MakeOpenRequest(const std::wstring& path, bool dvd) const
{
    OpenRequest request;
    request.path = path;
    request.dvd = dvd;
    request.begin = clock_.Begin();
    request.volume = mute_ ? 0 : volume_;
    request.rendererIndex = settings_.vidRenderer;
    return request;
}

// The item shows at once; its graph is built on a thread of its own, and OnOpened or
// OnOpenFailed follows. A failure when not even that could start.
HRESULT CMainFrame::OpenItem()
{
    OpenRequest request = MakeOpenRequest(current_->path, false);
    if (current_->paused) {
        // Where the last run left off: shown paused there, Play goes on.
        request.run = false;
        request.pause = true;
        request.begin = StartPosition();
    }
    HRESULT hr = engine_ ? engine_->Open(request) : E_POINTER;
    if (FAILED(hr)) {
        current_.reset();
        clock_.Close();
    } else {
        clock_.ResetPosition();
    }
    painter_.DropButtonImage();
    RefreshTitle();
    UpdateVisibility(false);
    SyncSystemControls();
    return hr;
}

void CMainFrame::OnOpened(HRESULT runResult)
{
    if (!current_) return;
    clock_.ResetPosition();
    // The graph was put at the item's begin (or where the last run left off) before it
    // ran.
    const int64_t start = StartPosition();
    if (start > 0) clock_.SetPosition(start);
    RefreshDuration();
    UpdateStopPosition();
    UpdateTimes();
    painter_.DropButtonImage();
    painter_.DropTextImage();
    UpdateMenuHeader();
    if (videoWnd_) {
        // Made while the graph was built: it gets the title now.
        SetWindowTextW(videoWnd_->hwnd_, (current_->title + L" - Plumora").c_str());
        ShowTag(std::wstring());
    }
    RedrawPuck();
    UpdateVisibility(false);
    // One that opened but does not run stops the player.
    ReportOpened();
    if (FAILED(runResult)) ReportStopped();
    SyncSystemControls();
}

void CMainFrame::OnOpenFailed(HRESULT hr)
{
    if (!current_) return;
    const uint64_t ticket = current_->ticket;
    current_.reset();
    clock_.Close();
    painter_.DropButtonImage();
    RefreshTitle();
    UpdateVisibility(false);
    SyncSystemControls();
    // The disc is the player's own item; a queue entry is skipped by the manager.
    if (ticket != 0) ReportOpenFailed(ticket, hr);
}

void CMainFrame::OnGraphStateChanged()
{
    painter_.DropButtonImage();
    RedrawPuck();
    SyncSystemControls();
}

void CMainFrame::RefreshDuration()
{
    if (!current_ || !engine_) return;
    LONGLONG duration = clock_.Duration();
    if (FAILED(engine_->GetDuration(&duration))) duration = clock_.Duration();
    const bool measuredNow = clock_.ApplyGraphDuration(duration);
    current_->duration = clock_.Duration();
    if (measuredNow) ReportDuration();
}

void CMainFrame::UpdateStopPosition()
{
    clock_.UpdateStopPosition();
}

// The text image is made again only when the time line changes, once a second.
void CMainFrame::UpdateTimes()
{
    if (clock_.UpdateTimes() && (painter_.TextMode() == PUCKTEXT_PRODUCT || painter_.TextMode() == PUCKTEXT_TIMES))
        painter_.DropTextImage();
}

bool CMainFrame::SeekTo(int64_t time)
{
    if (!engine_ || FAILED(engine_->SetPosition(time))) return false;
    clock_.SetPosition(time);
    painter_.DropTextImage();
    UpdateTimes();
    return true;
}

bool CMainFrame::SeekToFraction(double fraction)
{
    const std::optional<int64_t> target = clock_.FractionTarget(fraction);
    return target && SeekTo(*target);
}

// The item is a whole file or a slice of one; the title menu stands for a DVD's begin.
bool CMainFrame::RewindItem()
{
    if (!current_) return false;
    if (engine_ && engine_->IsDvd()) {
        engine_->DvdTitleMenu();
        return true;
    }
    return SeekTo(clock_.Begin());
}

// The disc plays as an item of the player's own, titled "DVD" with no path; its length
// and stop position come with the navigator's first domain change.
void CMainFrame::OnPlayDvd(UINT)
{
    ExecuteCommand(ID_PLAY_STOP);
    current_.reset();
    clock_.Close();
    current_ = std::make_unique<NowPlaying>();
    current_->title = L"DVD";
    clock_.TakeItem(0, 0, 0);

    HRESULT hr = engine_ ? engine_->Open(MakeOpenRequest(std::wstring(), true)) : E_POINTER;
    if (FAILED(hr)) {
        current_.reset();
        clock_.Close();
    } else {
        clock_.ResetPosition();
    }
    painter_.DropButtonImage();
    RefreshTitle();
    UpdateVisibility(false);
}

void CMainFrame::Restart()
{
    if (RewindItem()) RedrawPuck();
}

HRESULT CMainFrame::Resume()
{
    if (!engine_) return VFW_E_WRONG_STATE;
    int state = engine_->GetState();
    if (state != CPlayEngine::STATE_PAUSED && state != CPlayEngine::STATE_STOPPED) return VFW_E_WRONG_STATE;
    HRESULT hr = engine_->Run();
    if (SUCCEEDED(hr)) {
        painter_.DropButtonImage();
        RedrawPuck();
    }
    return hr;
}

HRESULT CMainFrame::StopPlayback()
{
    if (!engine_) return VFW_E_WRONG_STATE;
    int state = engine_->GetState();
    if (state != CPlayEngine::STATE_RUNNING && state != CPlayEngine::STATE_PAUSED &&
        state != CPlayEngine::STATE_OPENING)
        return VFW_E_WRONG_STATE;
    HRESULT hr = engine_->Stop();
    if (SUCCEEDED(hr)) {
        ReportStopped();
        painter_.DropButtonImage();
        painter_.DropTextImage();
        RedrawPuck();
    }
    return hr;
}

void CMainFrame::CloseMedia()
{
    ExecuteCommand(ID_PLAY_STOP);
    // The video window goes once the graph is released on its thread.
    if (engine_) engine_->Close();
    current_.reset();
    clock_.Close();
    RefreshTitle();
    RedrawPuck();
}

void CMainFrame::ApplyVolume()
{
    if (engine_) engine_->SetVolume(mute_ ? 0 : volume_);
}

void CMainFrame::OnTrackTimer()
{
    SyncSystemControls();
    if (painter_.ScrollTick() && !(engine_ && engine_->GetState() == CPlayEngine::STATE_RUNNING)) RedrawPuck();

    if (!engine_ || engine_->GetState() != CPlayEngine::STATE_RUNNING) return;
    // A DVD's position comes with the navigator's time events instead. While a seek is
    // on its way the clock keeps the position it was sent to.
    if (!engine_->IsDvd()) {
        LONGLONG position = 0;
        if (engine_->GetPosition(&position) == S_OK) clock_.SetPosition(position);
        UpdateTimes();
    }

    if (GetTickCount64() - positionReported_ >= kPositionSaveMs) ReportPosition();

    if (clock_.PastStop()) {
        if (clock_.LoopIndex() != 0)
            JumpToBookmark(clock_.LoopIndex());
        else if (settings_.repeat == 1)
            Restart();
        else
            PostToManager<ToManager::Next>(settings_.repeat);
        return;
    }
    RedrawPuck();
}

void CMainFrame::OnEndOfList()
{
    if (settings_.repeat == 0) {
        // Also while the last item is still being opened (the menu's Stop waits for a
        // graph): it ends stopped, and the manager hears so.
        OnStop(0);
        if (video_.fullScreen) ExecuteCommand(ID_VIEW_FULLSCREEN);
    } else if (RewindItem()) {
        Resume();
    }
}

void CMainFrame::OnGraphEvent(long code, LONG_PTR param1, LONG_PTR param2, OAFilterState graphState)
{
    switch (code) {
        case EC_COMPLETE:
            // An item with a duration is ended by the timer, 0.1 s before its end.
            if (current_ && clock_.Duration() <= 0) {
                if (settings_.repeat == 1)
                    Restart();
                else
                    PostToManager<ToManager::Next>(settings_.repeat);
            }
            break;
        case EC_USERABORT:
            ExecuteCommand(ID_PLAY_STOP);
            break;
        case EC_ERRORABORT:
            if (graphState == State_Stopped) ExecuteCommand(ID_PLAY_STOP);
            break;
        case EC_PAUSED:
            if (engine_) engine_->RefreshVideoSize();
            break;
        case EC_DVD_DOMAIN_CHANGE:
            if (engine_) engine_->RefreshVideoSize();
            RefreshDuration();
            UpdateStopPosition();
            break;
        case EC_DVD_TITLE_CHANGE:
            if (engine_) engine_->RefreshVideoSize();
            if (current_) {
                current_->title = FormatResString(IDS_DVD_TITLE, static_cast<int>(param1));
                RefreshTitle();
            }
            break;
        case EC_DVD_CHAPTER_START:
            ShowMessage(FormatResString(IDS_DVD_CHAPTER, static_cast<int>(param1)), false);
            break;
        case EC_DVD_CURRENT_HMSF_TIME:
            clock_.SetPosition(CPlayEngine::DvdEventTime(param1, param2));
            UpdateTimes();
            break;
        default:
            break;
    }
}
