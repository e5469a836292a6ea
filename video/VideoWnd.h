#pragma once
// The borderless top-level window in which video is shown; at most one at a time,
// recorded in VideoWnd. The engine has it created (hidden) before rendering and shown
// once the medium has video. It sizes itself to the video, zooms, pans, sizes from its
// edges, drags the pinned puck along while moved, and goes full screen on its monitor,
// where it hides the cursor after a second without mouse activity. Keys, the wheel, the
// context menu and double clicks go on to the player window. Files: VideoWnd.cpp
// (life, messages, moving), VideoWndView.cpp (fitting, zoom, pan, sizing),
// VideoWndMouse.cpp (cursor, edges, mouse, cursor hiding).
// Main thread only. The object deletes itself after its window is destroyed.
#include <windows.h>

#include "video/VideoGeometry.h"
#include "fw/Wnd.h"

class CVideoRenderer;

class CVideoWnd : public CWnd {
public:
    // Creates the hidden window and records it as the video window; null on failure.
    static CVideoWnd* Create();

    // Fits the window to the display size: windowed around VideoCentre inside the work
    // area, or over the whole monitor in full screen. Sets ZoomFactor.
    void FitVideo(SIZE displaySize);
    // Applies ZoomFactor to the display size.
    void ApplyZoom(SIZE displaySize);
    // Moves the window into or out of the topmost band after VideoOnTop changed.
    void ApplyOnTop();

    const VideoGeometry& Geometry() const { return geometry_; }

    bool PreTranslateMessage(MSG* msg) override;

    static constexpr UINT_PTR kCursorTimer = 343;  // one shot, 1000 ms

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    CVideoWnd() = default;

    // Life and messages (VideoWnd.cpp).
    void OnCreate();
    void OnDestroy();
    void OnClose();
    void OnPaint();
    void OnActivate(UINT state);
    LRESULT OnSysCommand(WPARAM command);
    LRESULT OnMoving(RECT* proposed);
    void OnExitSizeMove();

    // Fitting and panning (VideoWndView.cpp).
    void UpdatePan(bool recentre);
    void UpdateVideoRect();
    void OnSize(UINT type, int width, int height);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    // The engine's renderer while it shows video, else null.
    static CVideoRenderer* RendererWithVideo();

    // Cursor and mouse (VideoWndMouse.cpp).
    LRESULT OnSetCursor(HWND target);
    void OnLButtonDown(POINT client);
    void OnMouseMove(POINT client);
    void OnLButtonUp();
    void OnCursorTimer();
    void NoteMouseActivity();

    LPARAM lastMousePos_ = 0;
    VideoGeometry geometry_;
    int sizingEdge_ = EDGE_NONE;
    POINT dragStart_{};
    POINT dragPan_{};
    bool panning_ = false;
    bool panAvailable_ = false;
};
