// State, position, volume and events of the open graph.
#include "engine/MediaGraph.h"

#include "engine/DvdTime.h"
#include "engine/MediaGraphHost.h"

HRESULT CMediaGraph::Run()
{
    if (state_ != STATE_PAUSED && state_ != STATE_STOPPED) return VFW_E_WRONG_STATE;
    HRESULT hr = control_->Run();
    if (SUCCEEDED(hr)) state_ = STATE_RUNNING;
    return hr;
}

HRESULT CMediaGraph::Pause()
{
    if (state_ != STATE_RUNNING) return VFW_E_WRONG_STATE;
    HRESULT hr = control_->Pause();
    if (SUCCEEDED(hr)) state_ = STATE_PAUSED;
    return hr;
}

HRESULT CMediaGraph::Stop()
{
    if (state_ != STATE_RUNNING && state_ != STATE_PAUSED) return VFW_E_WRONG_STATE;
    HRESULT hr = control_->Stop();
    if (SUCCEEDED(hr)) state_ = STATE_STOPPED;
    return hr;
}

HRESULT CMediaGraph::GetGraphState(OAFilterState* graphState)
{
    if (!control_) return E_NOINTERFACE;
    return control_->GetState(0, graphState);
}

HRESULT CMediaGraph::GetPosition(LONGLONG* time)
{
    if (dvd_ && dvd_->info) {
        DVD_PLAYBACK_LOCATION2 location{};
        RETURN_IF_FAILED(dvd_->info->GetCurrentLocation(&location));
        dvd_->timeCodeFlags = location.TimeCodeFlags;
        *time = DvdTimeCodeToTime(location.TimeCode, location.TimeCodeFlags);
        return S_OK;
    }
    if (!seeking_) return E_NOINTERFACE;
    return seeking_->GetCurrentPosition(time);
}

HRESULT CMediaGraph::SetPosition(LONGLONG time)
{
    if (dvd_ && dvd_->control) {
        DVD_HMSF_TIMECODE code = TimeToDvdTimeCode(time, dvd_->timeCodeFlags);
        return dvd_->control->PlayAtTime(&code, DVD_CMD_FLAG_Flush, nullptr);
    }
    if (!seeking_) return E_NOINTERFACE;
    if (state_ == STATE_STOPPED) return SeekStopped(time);
    // A splitter seeks its streams between a flush and the restart of its streaming
    // threads. Wine's GStreamer splitter wakes only one of its threads after such a
    // seek; with sound and video the other stays asleep, and the graph's Stop then
    // waits for it for ever. A stopped graph has no streaming threads: each one starts
    // afresh at the new position when the graph goes again.
    const State before = state_;
    RETURN_IF_FAILED(control_->Stop());
    state_ = STATE_STOPPED;
    const HRESULT hr = SeekStopped(time);
    const HRESULT resumed = before == STATE_RUNNING ? control_->Run() : control_->Pause();
    if (FAILED(resumed)) return resumed;
    state_ = before;
    return hr;
}

HRESULT CMediaGraph::SeekStopped(LONGLONG time)
{
    return seeking_->SetPositions(&time, AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame, nullptr,
                                  AM_SEEKING_NoPositioning);
}

HRESULT CMediaGraph::GetDuration(LONGLONG* time)
{
    if (dvd_ && dvd_->info) {
        DVD_HMSF_TIMECODE code{};
        ULONG flags = 0;
        HRESULT hr = dvd_->info->GetTotalTitleTime(&code, &flags);
        *time = SUCCEEDED(hr) ? DvdTimeCodeToTime(code, flags) : 0;
        return hr;
    }
    if (!seeking_) return E_NOINTERFACE;
    return seeking_->GetDuration(time);
}

HRESULT CMediaGraph::SetVolume(int level)
{
    if (!graph_) return E_NOINTERFACE;
    ComPtr<IBasicAudio> audio;
    // IBasicAudio has no __uuidof in every SDK; its IID is named.
    RETURN_IF_FAILED(graph_->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(audio.ReleaseAndGetAddressOf())));
    return audio->put_Volume(VolumeToAttenuation(level));
}

HRESULT CMediaGraph::PumpEvents()
{
    if (!events_) return E_UNEXPECTED;
    // The host's reaction may release or replace the graph; the queue being emptied
    // stays alive until this loop is done with it.
    ComPtr<IMediaEventEx> events = events_;
    long code;
    LONG_PTR param1;
    LONG_PTR param2;
    while (SUCCEEDED(events->GetEvent(&code, &param1, &param2, 0))) {
        // The frame rate of the time code, which the host reads through DvdEventTime.
        if (code == EC_DVD_CURRENT_HMSF_TIME && dvd_) dvd_->timeCodeFlags = static_cast<ULONG>(param2);
        host_.OnGraphEvent(code, param1, param2);
        RETURN_IF_FAILED(events->FreeEventParams(code, param1, param2));
        if (events_.Get() != events.Get()) break;
    }
    return S_OK;
}
