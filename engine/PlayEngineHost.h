#pragma once
// What the playback engine needs from the player window that owns it: the video window
// and the reaction to the graph's news. All calls come on the main thread, from the
// engine's operations or from its window's handling of a graph thread's messages.
#include <windows.h>

#include <dshow.h>

class CPlayEngineHost {
public:
    // The video window, created hidden on first use; null when it cannot be created.
    virtual HWND GetVideoWindow() = 0;
    // Destroys the video window if there is one; called when no graph draws into it.
    virtual void DestroyVideoWindow() = 0;
    // Fits the video window to the display size, showing it.
    virtual void FitVideo(SIZE displaySize) = 0;
    // Applies the current zoom factor to the display size.
    virtual void ApplyZoom(SIZE displaySize) = 0;
    // The open asked for last is done: the graph exists. runResult is the first Run's
    // (a failure: the graph stands stopped).
    virtual void OnOpened(HRESULT runResult) = 0;
    // The open asked for last failed or took too long; no graph exists.
    virtual void OnOpenFailed(HRESULT hr) = 0;
    // One event of the current graph, with the filter graph's state right after it.
    virtual void OnGraphEvent(long code, LONG_PTR param1, LONG_PTR param2, OAFilterState graphState) = 0;
    // A command to the graph failed; GetState now tells the graph's state.
    virtual void OnGraphStateChanged() = 0;

protected:
    ~CPlayEngineHost() = default;
};
