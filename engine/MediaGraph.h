#pragma once
// The playback engine: one DirectShow filter graph per opened medium, rendered to the
// video renderer and the DirectSound renderer, with run, pause, stop, seek, volume and
// video-size operations. It has no thread of its own: the graph posts WM_GRAPHNOTIFY
// to the player window, whose handler calls PumpEvents.
// Main thread only.
#include <windows.h>

#include <dshow.h>
#include <dvdevcod.h>

#include <functional>
#include <memory>
#include <string_view>

#include "engine/VideoRenderer.h"
#include "fw/ComPtr.h"

class CPlayEngineHost;

constexpr UINT WM_GRAPHNOTIFY = WM_APP + 1;  // the filter graph's events to the player window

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

class CPlayEngine {
public:
    enum State : int {
        STATE_NOGRAPH = 0,
        STATE_RUNNING = 1,
        STATE_PAUSED = 2,
        STATE_STOPPED = 3,
    };

    // notifyWindow receives WM_GRAPHNOTIFY; host outlives the engine.
    CPlayEngine(HWND notifyWindow, CPlayEngineHost& host);
    CPlayEngine(const CPlayEngine&) = delete;
    CPlayEngine& operator=(const CPlayEngine&) = delete;
    ~CPlayEngine();

    // A new empty graph (the old one released first); STATE_STOPPED on success. After a
    // failure the interfaces obtained so far stay until the next ReleaseGraph.
    HRESULT CreateGraph();
    void ReleaseGraph();
    // A new graph with the file rendered, STATE_STOPPED. On failure no graph is left
    // and the video window is destroyed.
    HRESULT OpenFile(const wchar_t* path);
    // Renders every output pin of source to the renderers the engine puts into the
    // graph, and removes those that stay unconnected: the sound renderer first, then,
    // only when some stream is left unrendered, a video renderer (CreateVideoRenderer).
    // VFW_E_CANNOT_RENDER when no pin could be rendered.
    HRESULT RenderSource(IBaseFilter* source);
    // Walks the renderer kinds from the configured one upward until one can be added
    // to the graph. E_FAIL when no kind was tried.
    HRESULT CreateVideoRenderer();
    // A new graph built by the DVD graph builder for the volume (empty: the builder
    // chooses the disc), STATE_STOPPED. On failure no graph is left and the video
    // window is destroyed.
    HRESULT OpenDvd(const wchar_t* path);
    void SetDvdBuilderFactory(DvdBuilderFactory factory) { dvdBuilderFactory_ = std::move(factory); }
    // Non-null while a DVD graph exists.
    const DvdRecord* Dvd() const { return dvd_.get(); }
    // The navigator's control, or null without a DVD graph.
    IDvdControl2* DvdControl() const { return dvd_ ? dvd_->control.Get() : nullptr; }
    // The time an EC_DVD_CURRENT_HMSF_TIME event's first parameter carries.
    LONGLONG DvdEventTime(LONG_PTR param1) const;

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
    // Seeks to the key frame at or before time; the stop position is kept.
    HRESULT SetPosition(LONGLONG time);
    HRESULT GetDuration(LONGLONG* time);

    // level 0 to 100: one decibel per step below full volume at 100, silence at 0.
    HRESULT SetVolume(int level);
    static long VolumeToAttenuation(int level) { return (level - 100) * 100; }

    // The renderer's native size, and that size corrected for the picture aspect ratio.
    HRESULT ComputeVideoSizes(SIZE* native, SIZE* display);
    // The display size for a native size and aspect ratio: the native size shrunk in
    // one direction to the aspect, never grown.
    static SIZE DisplaySizeForAspect(SIZE native, SIZE aspect);
    // With video: computes the sizes and fits the video window to them; true. Without
    // a renderer that has video: false.
    bool FitVideoWindow();
    void ZoomVideoWindow();
    // Fits the video window again when the renderer reports other sizes than before.
    void RefreshVideoSize();
    SIZE NativeSize() const { return nativeSize_; }
    SIZE DisplaySize() const { return displaySize_; }

    // The handler of WM_GRAPHNOTIFY: hands every queued event to the host, in order.
    // E_UNEXPECTED without a graph.
    HRESULT PumpEvents();

    IGraphBuilder* GetGraph() const { return graph_.Get(); }
    CVideoRenderer* GetRenderer() const { return renderer_.get(); }

    // True when the path's extension (from its last '.', or the whole path without
    // one) is ".mp3" in any case; such files are tried with the ASF reader first.
    static bool HasMp3Extension(std::wstring_view path);

private:
    HRESULT RenderWithAsfReader(const wchar_t* path, bool* graphChanged);
    HRESULT RenderWithSourceFilter(const wchar_t* path);
    HRESULT BuildDvdGraph(const wchar_t* path);
    HRESULT RenderDvdVolume(const wchar_t* path);

    SIZE nativeSize_{};
    SIZE displaySize_{};
    State state_ = STATE_NOGRAPH;
    HWND notifyWindow_;
    CPlayEngineHost& host_;
    ComPtr<IGraphBuilder> graph_;
    ComPtr<IMediaControl> control_;
    ComPtr<IMediaEventEx> events_;
    std::unique_ptr<CVideoRenderer> renderer_;
    ComPtr<IMediaSeeking> seeking_;
    std::unique_ptr<DvdRecord> dvd_;
    DvdBuilderFactory dvdBuilderFactory_ = CreatePlatformDvdBuilder;
};
