// The current item: taking it from the manager thread, opening it, and tracking where
// playback stands inside it. The player, not the graph, decides when an item (a whole
// file or a slice of one) is over: a stop position 0.1 s before its end.
#include "player/MainFrame.h"

#include "engine/PlayEngine.h"
#include "video/VideoWnd.h"
#include "res/resource.h"

namespace {

constexpr int64_t kTenthSecond = 1000000;
constexpr int64_t kSecond = 10000000;

}  // namespace

bool CMainFrame::TakeItem(std::unique_ptr<NowPlaying> item)
{
    loopIndex_ = 0;
    for (int64_t& mark : bookmarks_) mark = 0;

    std::unique_ptr<NowPlaying> old = std::move(current_);
    current_ = std::move(item);

    if (old && engine_ && engine_->GetGraph() && _wcsicmp(old->path.c_str(), current_->path.c_str()) == 0) {
        // The next track of the same file, or the same file again: the graph goes on.
        if (position_ < current_->begin - kTenthSecond || position_ > current_->begin + kTenthSecond) RewindItem();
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
    } else {
        position_ = 0;
        elapsed_ = 0;
        elapsedSeconds_ = 0;
        remainingSeconds_ = 0;
        RefreshDuration();
        UpdateStopPosition();
        ApplyVolume();
        if (current_->begin > 0) SeekTo(current_->begin);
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
    const bool wasUnknown = current_->duration == 0;
    LONGLONG duration = current_->duration;
    if (SUCCEEDED(engine_->GetDuration(&duration))) current_->duration = duration;
    if (current_->end > 0 && current_->duration > current_->end) current_->duration = current_->end;
    current_->duration -= current_->begin;
    if (current_->duration < 0) current_->duration = 0;
    if (wasUnknown && current_->duration > 0) ReportDuration();
}

void CMainFrame::UpdateStopPosition()
{
    if (!current_) return;
    stopPosition_ = INT64_MAX;
    if (loopIndex_ == 0 && current_->duration <= 0) return;
    if (current_->end > 0)
        stopPosition_ = current_->end;
    else if (current_->duration > 0)
        stopPosition_ = current_->begin + current_->duration;
    if (loopIndex_ != 0 && bookmarks_[loopIndex_ + 1] <= stopPosition_) stopPosition_ = bookmarks_[loopIndex_ + 1];
    stopPosition_ -= kTenthSecond;
}

void CMainFrame::UpdateTimes()
{
    if (!current_) return;
    int64_t elapsed = position_ - current_->begin;
    if (elapsed < 0) elapsed = 0;
    if (elapsed > current_->duration) elapsed = current_->duration;
    elapsed_ = elapsed;
    const auto elapsedSeconds = static_cast<int32_t>(elapsed / kSecond);
    const auto remainingSeconds =
        current_->duration > 0 ? static_cast<int32_t>((current_->duration - elapsed) / kSecond) : 0;
    if (elapsedSeconds == elapsedSeconds_ && remainingSeconds == remainingSeconds_) return;
    elapsedSeconds_ = elapsedSeconds;
    remainingSeconds_ = remainingSeconds;
    if (painter_.TextMode() == 1 || painter_.TextMode() == 2) painter_.DropTextImage();
}

bool CMainFrame::SeekTo(int64_t time)
{
    if (!engine_ || FAILED(engine_->SetPosition(time))) return false;
    position_ = time;
    painter_.DropTextImage();
    UpdateTimes();
    return true;
}

bool CMainFrame::SeekToFraction(double fraction)
{
    if (!current_) return false;
    const int64_t begin = current_->begin;
    const int64_t end = current_->end ? current_->end : begin + current_->duration;
    if (begin >= end) return false;
    return SeekTo(begin + static_cast<int64_t>(static_cast<double>(end - begin) * fraction));
}

bool CMainFrame::RewindItem()
{
    if (!current_) return false;
    return SeekTo(current_->begin);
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
    loopIndex_ = 0;
    for (int64_t& mark : bookmarks_) mark = 0;
    current_.reset();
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
    LONGLONG position = position_;
    if (SUCCEEDED(engine_->GetPosition(&position))) position_ = position;
    UpdateTimes();

    if (position_ > stopPosition_) {
        if (loopIndex_ != 0)
            JumpToBookmark(loopIndex_);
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

void CMainFrame::OnGraphEvent(long code, LONG_PTR)
{
    switch (code) {
    case EC_COMPLETE:
        // An item with a duration is ended by the timer, 0.1 s before its end.
        if (current_ && current_->duration <= 0) {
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
    default:
        break;
    }
}
