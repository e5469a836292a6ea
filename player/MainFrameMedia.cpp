// The system's media controls: the player tells them what it plays and where it
// stands, and takes what the user asks there as its own commands.
#include "player/MainFrame.h"

#include "engine/PlayEngine.h"
#include "manager/SharedState.h"
#include "res/resource.h"

#include <algorithm>

void CMainFrame::AttachMediaControls()
{
    // The media keys while another program has the focus: through the system's controls,
    // or, where those are missing, as global hot keys.
    if (mediaControls_ && mediaControls_->Attach(hwnd_)) {
        coverJobs_ = std::make_unique<JobThreads>(hwnd_);
        mediaFeed_.Connect(mediaControls_.get());
        SyncSystemControls();
    } else {
        mediaControls_.reset();
        if (settings_.mediaHotKeys) hotKeys_.Register(hwnd_);
    }
}

void CMainFrame::SyncSystemControls()
{
    const bool playing = current_ && engine_ && engine_->GetState() == CPlayEngine::STATE_RUNNING;
    if (playing != shared_.playing.load()) {
        shared_.playing = playing;
        PostToManager<ToManager::PlayState>(playing ? 1 : 0);
    }
    if (!mediaControls_) return;
    FollowCover(current_ ? current_->path : std::wstring());
    MediaControlsFeed::State now;
    now.repeat = settings_.repeat;
    now.shuffle = ShuffleOn();
    if (current_) {
        MediaTrack track;
        track.title = current_->title;
        track.artist = current_->artist;
        track.album = current_->album;
        track.path = current_->path;
        now.track = std::move(track);
        now.thumbnail = cover_;
        now.timeline.end = clock_.Duration();
        now.timeline.position = std::max<int64_t>(0, clock_.Elapsed());
        switch (engine_ ? engine_->GetState() : CPlayEngine::STATE_NOGRAPH) {
            case CPlayEngine::STATE_RUNNING:
                now.playback = MediaPlayback::Playing;
                break;
            case CPlayEngine::STATE_PAUSED:
                now.playback = MediaPlayback::Paused;
                break;
            case CPlayEngine::STATE_STOPPED:
                now.playback = MediaPlayback::Stopped;
                break;
            case CPlayEngine::STATE_OPENING:
                now.playback = MediaPlayback::Changing;
                break;
            default:
                now.playback = MediaPlayback::Closed;
                break;
        }
    }
    mediaFeed_.Update(now);
}

void CMainFrame::FollowCover(const std::wstring& path)
{
    if (path == coverPath_ || !coverJobs_) return;
    coverPath_ = path;
    cover_.reset();
    if (coverJob_) coverJobs_->Cancel(coverJob_);
    coverJob_ = 0;
    if (path.empty()) return;
    coverJob_ = coverJobs_->Start<ToPlayer::CoverRead>([path, read = coverReader_](const std::atomic<bool>&) {
        auto result = std::make_unique<CoverRead>();
        result->path = path;
        if (!read(path, result->picture)) result->picture = CoverPicture();
        return result;
    });
}

void CMainFrame::OnCoverRead(std::unique_ptr<CoverRead> read)
{
    // A read for a file played before comes too late.
    if (read->path != coverPath_) return;
    coverJob_ = 0;
    if (!read->picture.bytes.empty()) cover_ = std::make_shared<const CoverPicture>(std::move(read->picture));
    SyncSystemControls();
}

void CMainFrame::OnMediaRequest(MediaRequest request, LPARAM value)
{
    switch (request) {
        case MediaRequest::Play:
            OnAppCommand(APPCOMMAND_MEDIA_PLAY);
            break;
        case MediaRequest::Pause:
            OnAppCommand(APPCOMMAND_MEDIA_PAUSE);
            break;
        case MediaRequest::Stop:
            OnAppCommand(APPCOMMAND_MEDIA_STOP);
            break;
        case MediaRequest::Next:
            OnAppCommand(APPCOMMAND_MEDIA_NEXTTRACK);
            break;
        case MediaRequest::Previous:
            OnAppCommand(APPCOMMAND_MEDIA_PREVIOUSTRACK);
            break;
        case MediaRequest::Seek:
            if (current_ && value >= 0 &&
                SeekTo(clock_.ClampToItem(clock_.Begin() + value * (ItemClock::kSecond / 1000))))
                RedrawPuck();
            break;
        case MediaRequest::Repeat:
            if (value == settings_.repeat || value < 0 || value > 2) break;
            OnRepeat(value == 0 ? ID_REPEAT_OFF : value == 1 ? ID_REPEAT_ONE : ID_REPEAT_CYCLE);
            break;
        case MediaRequest::Shuffle:
            if ((value != 0) != ShuffleOn()) OnShuffle(ID_SHUFFLE);
            break;
    }
    SyncSystemControls();
}
