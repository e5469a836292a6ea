#pragma once
// What the playback engine needs from the player window that owns it: the renderer
// setting, the video window, and the reaction to the graph's events. All calls come
// on the main thread, from inside engine operations.
#include <windows.h>

class CPlayEngineHost {
public:
    // The "VidRenderer" setting: the first renderer kind to try; kinds above 2 (or
    // negative values) mean no video renderer.
    virtual int VideoRendererIndex() const = 0;
    // The video window, created hidden on first use; null when it cannot be created.
    virtual HWND GetVideoWindow() = 0;
    // Destroys the video window if there is one.
    virtual void DestroyVideoWindow() = 0;
    // Fits the video window to the display size, showing it.
    virtual void FitVideo(SIZE displaySize) = 0;
    // Applies the current zoom factor to the display size.
    virtual void ApplyZoom(SIZE displaySize) = 0;
    // One event taken off the graph's queue; the engine frees its parameters afterwards.
    virtual void OnGraphEvent(long code, LONG_PTR param1) = 0;

protected:
    ~CPlayEngineHost() = default;
};
