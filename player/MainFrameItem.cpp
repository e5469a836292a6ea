// The current item: taking it from the manager thread, opening it, and tracking where
// playback stands inside it. The player, not the graph, decides when an item (a whole
// file or a slice of one) is over: a stop position 0.1 s before its end. The arithmetic
// is the item clock's; this file asks the engine and acts on the answers.
#include "player/MainFrame.h"

#include "engine/PlayEngine.h"
#include "res/resource.h"
#include "settings/Strings.h"
#include "video/VideoWnd.h"

bool CMainFrame::TakeItem(std::unique_ptr<NowPlaying> item)
{
    std::unique_ptr<NowPlaying> old = std::move(current_);
    current_ = std::move(item);
    clock_.TakeItem(current_->begin, current_->end, current_->duration);

    if (old && engine_ && engine_->GetGraph() && _wcsicmp(old->path.c_str(), current_->path.c_str()) == 0) {
        // The next track of the same file, or the same file again: the graph goes on.
        if (clock_.AwayFromBegin()) RewindItem();
        RefreshDuration();
        UpdateStopPosition();
        int state = engine_->GetState();
        if (state == CPlayEngine::STATE_PAUSED || state == CPlayEngine::STATE_STOPPED) engine_->Run();
        painter_.DropButtonImage();
        RefreshTitle();
        return true;
    }
    return OpenItem();
}

bool CMainFrame::OpenItem()
{
    bool result = false;
    HRESULT hr = engine_ ? engine_->OpenFile(current_->path.c_str()) : E_POINTER;
    if (FAILED(hr)) {
        current_.reset();
        clock_.Close();
    } else {
        clock_.ResetPosition();
        RefreshDuration();
        UpdateStopPosition();
        ApplyVolume();
        if (clock_.Begin() > 0) SeekTo(clock_.Begin());
        int state = engine_->GetState();
        if (state == CPlayEngine::STATE_PAUSED || state == CPlayEngine::STATE_STOPPED)
            result = SUCCEEDED(engine_->Run());
    }
    painter_.DropButtonImage();
    RefreshTitle();
    UpdateVisibility(false);
    return result;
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
    if (engine_ && engine_->Dvd()) {
        IDvdControl2* dvd = engine_->DvdControl();
        return dvd && SUCCEEDED(dvd->ShowMenu(DVD_MENU_Title, DVD_CMD_FLAG_Flush, nullptr));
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

    HRESULT hr = engine_ ? engine_->OpenDvd(current_->path.c_str()) : E_POINTER;
    if (FAILED(hr)) {
        current_.reset();
        clock_.Close();
    } else {
        clock_.ResetPosition();
        ApplyVolume();
        int state = engine_->GetState();
        if (state == CPlayEngine::STATE_PAUSED || state == CPlayEngine::STATE_STOPPED) engine_->Run();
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
    if (state != CPlayEngine::STATE_RUNNING && state != CPlayEngine::STATE_PAUSED) return VFW_E_WRONG_STATE;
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
    if (engine_) engine_->ReleaseGraph();
    DestroyVideoWindow();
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
    if (painter_.ScrollTick() && !(engine_ && engine_->GetState() == CPlayEngine::STATE_RUNNING)) RedrawPuck();

    if (!engine_ || engine_->GetState() != CPlayEngine::STATE_RUNNING) return;
    // A DVD's position comes with the navigator's time events instead.
    if (!engine_->Dvd()) {
        LONGLONG position = clock_.Position();
        if (SUCCEEDED(engine_->GetPosition(&position))) clock_.SetPosition(position);
        UpdateTimes();
    }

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
        ExecuteCommand(ID_PLAY_STOP);
        if (video_.fullScreen) ExecuteCommand(ID_VIEW_FULLSCREEN);
    } else if (RewindItem()) {
        Resume();
    }
}

void CMainFrame::OnGraphNotify()
{
    if (engine_) engine_->PumpEvents();
}

void CMainFrame::OnGraphEvent(long code, LONG_PTR param1)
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
        case EC_ERRORABORT: {
            OAFilterState state = State_Running;
            if (engine_ && SUCCEEDED(engine_->GetGraphState(&state)) && state == State_Stopped)
                ExecuteCommand(ID_PLAY_STOP);
            break;
        }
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
            if (engine_) clock_.SetPosition(engine_->DvdEventTime(param1));
            UpdateTimes();
            break;
        default:
            break;
    }
}
