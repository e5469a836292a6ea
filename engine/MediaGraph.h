#pragma once
// One DirectShow filter graph for one opened medium, rendered to the video renderer
// and the DirectSound renderer, with run, pause, stop, seek, volume and events. Every
// call may block inside the platform's media stack, so the player makes one on a graph
// thread of its own (CGraphThread) and never calls it from a window thread; tests call
// it directly. The graph posts WM_GRAPHNOTIFY to the window it is given, whose handler
// calls PumpEvents.
// One thread only: the one that created it.
#include <windows.h>

#include <dshow.h>
#include <dvdevcod.h>

#include <functional>
#include <memory>
#include <string_view>

#include "engine/VideoRenderer.h"
#include "fw/ComPtr.h"

class CMediaGraphHost;

constexpr UINT WM_GRAPHNOTIFY = WM_APP + 1;  // the filter graph's events to its window

// The navigator's interfaces while a DVD graph exists. The line-21 decoder (closed
// captions) is held but not used; some SDKs do not declare its interface.
struct DvdRecord {
    ComPtr<IDvdControl2> control;
    ComPtr<IDvdInfo2> info;
    ComPtr<IUnknown> line21;
    ComPtr<IDvdGraphBuilder> builder;
    // The frame rate of the last time code the navigator reported (DVD_TIMECODE_FLAGS).
    ULONG timeCodeFlags = DVD_TC_FLAG_30fps;
};

// Makes the DVD graph builder. The default one creates the platform's builder
// in-process; tests hand in their own.
using DvdBuilderFactory = std::function<HRESULT(IDvdGraphBuilder** builder)>;
HRESULT CreatePlatformDvdBuilder(IDvdGraphBuilder** builder);

class CMediaGraph {
public:
    enum State : int {
        STATE_NOGRAPH = 0,
        STATE_RUNNING = 1,
        STATE_PAUSED = 2,
        STATE_STOPPED = 3,
    };

    // notifyWindow receives WM_GRAPHNOTIFY; host outlives the graph.
    CMediaGraph(HWND notifyWindow, CMediaGraphHost& host);
    CMediaGraph(const CMediaGraph&) = delete;
    CMediaGraph& operator=(const CMediaGraph&) = delete;
    ~CMediaGraph();

    // A new empty graph (the old one released first); STATE_STOPPED on success. After a
    // failure the interfaces obtained so far stay until the next ReleaseGraph.
    HRESULT CreateGraph();
    // Stops the graph and lets it go with its renderers.
    void ReleaseGraph();
    // A new graph with the file rendered, STATE_STOPPED. On failure no graph is left.
    HRESULT OpenFile(const wchar_t* path);
    // Renders every output pin of source to the renderers the graph puts into itself,
    // and removes those that stay unconnected: the sound renderer first, then, only
    // when some stream is left unrendered, a video renderer (CreateVideoRenderer).
    // VFW_E_CANNOT_RENDER when no pin could be rendered.
    HRESULT RenderSource(IBaseFilter* source);
    // Walks the renderer kinds from the configured one upward until one can be added
    // to the graph. E_FAIL when no kind was tried.
    HRESULT CreateVideoRenderer();
    // A new graph built by the DVD graph builder for the volume (empty: the builder
    // chooses the disc), STATE_STOPPED. On failure no graph is left.
    HRESULT OpenDvd(const wchar_t* path);
    void SetDvdBuilderFactory(DvdBuilderFactory factory) { dvdBuilderFactory_ = std::move(factory); }
    // Non-null while a DVD graph exists.
    const DvdRecord* Dvd() const { return dvd_.get(); }
    // The navigator's control, or null without a DVD graph.
    IDvdControl2* DvdControl() const { return dvd_ ? dvd_->control.Get() : nullptr; }

    // Run from paused or stopped, Pause from running, Stop from running or paused;
    // otherwise VFW_E_WRONG_STATE without calling the graph. The graph's result is
    // returned (S_FALSE while the change is still under way); the state changes only
    // when it succeeds.
    HRESULT Run();
    HRESULT Pause();
    HRESULT Stop();
    State GetState() const { return state_; }
    // IMediaControl::GetState with a zero time-out.
    HRESULT GetGraphState(OAFilterState* graphState);

    // Times in 100-ns units. E_NOINTERFACE without a graph that can seek. A DVD goes
    // through the navigator: its current location, its title time (0 when unknown).
    HRESULT GetPosition(LONGLONG* time);
    // Seeks to the key frame at or before time; the stop position is kept. A running or
    // paused file graph is stopped for the seek and then set going again as it was.
    HRESULT SetPosition(LONGLONG time);
    HRESULT GetDuration(LONGLONG* time);

    // level 0 to 100: one decibel per step below full volume at 100, silence at 0.
    HRESULT SetVolume(int level);
    static long VolumeToAttenuation(int level) { return (level - 100) * 100; }

    // The handler of WM_GRAPHNOTIFY: hands every queued event to the host, in order.
    // E_UNEXPECTED without a graph.
    HRESULT PumpEvents();

    IGraphBuilder* GetGraph() const { return graph_.Get(); }
    // The video renderer, shared with the window that shows its picture.
    const std::shared_ptr<CVideoRenderer>& GetRenderer() const { return renderer_; }

    // True when the path's extension (from its last '.', or the whole path without
    // one) is ".mp3" in any case; such files are tried with the ASF reader first.
    static bool HasMp3Extension(std::wstring_view path);

private:
    HRESULT RenderWithAsfReader(const wchar_t* path, bool* graphChanged);
    HRESULT RenderWithSourceFilter(const wchar_t* path);
    HRESULT BuildDvdGraph(const wchar_t* path);
    HRESULT RenderDvdVolume(const wchar_t* path);
    HRESULT SeekStopped(LONGLONG time);

    State state_ = STATE_NOGRAPH;
    HWND notifyWindow_;
    CMediaGraphHost& host_;
    ComPtr<IGraphBuilder> graph_;
    ComPtr<IMediaControl> control_;
    ComPtr<IMediaEventEx> events_;
    std::shared_ptr<CVideoRenderer> renderer_;
    ComPtr<IMediaSeeking> seeking_;
    std::unique_ptr<DvdRecord> dvd_;
    DvdBuilderFactory dvdBuilderFactory_ = CreatePlatformDvdBuilder;
};
