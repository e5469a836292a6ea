#pragma once
// What a media graph needs from whoever runs it: the renderer setting and the video
// window while it builds, and the reaction to its events. Every call comes on the
// graph's thread, from inside CMediaGraph's operations.
#include <windows.h>

class CMediaGraphHost {
public:
    // The "VidRenderer" setting: the first renderer kind to try; kinds above 2 (or
    // negative values) mean no video renderer.
    virtual int VideoRendererIndex() const = 0;
    // The window a video renderer draws into; null when there is none, and the video
    // then stays unrendered. May take a while: the window belongs to another thread.
    virtual HWND GetVideoWindow() = 0;
    // One event taken off the graph's queue; the graph frees its parameters afterwards.
    virtual void OnGraphEvent(long code, LONG_PTR param1, LONG_PTR param2) = 0;

protected:
    ~CMediaGraphHost() = default;
};
