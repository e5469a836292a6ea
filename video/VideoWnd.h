#pragma once
// The borderless top-level window in which video is shown; at most one at a time, made
// and recorded by the player. The engine has it created (hidden) before rendering and shown
// once the medium has video. It sizes itself to the video, zooms, pans, sizes from its
// edges, drags the pinned puck along while moved, and goes full screen on its monitor,
// where it hides the cursor after a second without mouse activity. Keys, the wheel, the
// context menu and double clicks go on to the player window. Sizes are those of its
// monitor's dpi: at 100 % zoom the video is as large to the eye on a monitor of any
// scale (its display size in 96-dpi units). Files: VideoWnd.cpp (life, messages,
// moving, a change of dpi), VideoWndView.cpp (fitting, zoom, pan, sizing),
// VideoWndMouse.cpp (cursor, edges, mouse, cursor hiding).
// Main thread only. The object deletes itself after its window is destroyed.
#include <windows.h>

#include "fw/Wnd.h"
#include "manager/MngrDropTarget.h"
#include "video/VideoGeometry.h"
#include "video/PlayerDropHost.h"
#include "video/VideoHost.h"
#include "video/VideoState.h"

#include <string>

class CVideoRenderer;
class CTagWnd;
class SharedState;
struct PuckColors;

class CVideoWnd : public CWnd {
public:
    // Creates the hidden window for host, with the player's video state and the
    // threads' shared state (the MoveLink record); null on failure.
    static CVideoWnd* Create(VideoHost& host, VideoState& state, SharedState& shared);

    // Fits the window to the display size: windowed around the state's centre inside
    // the work area, or over the whole monitor in full screen. Sets the zoom factor.
    void FitVideo(SIZE displaySize);
    // Applies the zoom factor to the display size.
    void ApplyZoom(SIZE displaySize);
    // Moves the window into or out of the topmost band after the onTop flag changed.
    void ApplyOnTop();
    // Shows text on the tag window above this window for three seconds.
    void ShowTag(const std::wstring& text, const PuckColors& colours, const LOGFONTW& font);
    // The tag window, or null.
    CTagWnd* Tag() const { return tag_; }

    const VideoGeometry& Geometry() const { return geometry_; }
    UINT Dpi() const { return dpi_; }

    bool PreTranslateMessage(MSG* msg) override;

    static constexpr UINT_PTR kCursorTimer = 343;  // one shot, 1000 ms

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    CVideoWnd(VideoHost& host, VideoState& state, SharedState& shared) : host_(host), state_(state), shared_(shared) {}

    // Life and messages (VideoWnd.cpp).
    void OnCreate();
    void OnDestroy();
    void OnClose();
    void OnPaint();
    void OnActivate(UINT state);
    LRESULT OnSysCommand(WPARAM command);
    LRESULT OnMoving(RECT* proposed);
    void OnExitSizeMove();
    // WM_DPICHANGED: the same picture at the new scale, in the rectangle suggested.
    void OnDpiChanged(UINT dpi, const RECT& suggested);

    // Fitting and panning (VideoWndView.cpp).
    // A display size at the window's dpi.
    SIZE AtDpi(SIZE display) const;
    void UpdatePan(bool recentre);
    void UpdateVideoRect();
    void OnSize(UINT type, int width, int height);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    // The engine's renderer while it shows video, else null.
    CVideoRenderer* RendererWithVideo() const;

    // Cursor and mouse (VideoWndMouse.cpp).
    LRESULT OnSetCursor(HWND target);
    void OnLButtonDown(POINT client);
    void OnMouseMove(POINT client);
    void OnLButtonUp();
    // The mouse was taken away during a pan drag: the drag ends where it is.
    void CancelPanning() { panning_ = false; }
    void OnCursorTimer();
    void NoteMouseActivity();

    VideoHost& host_;
    VideoState& state_;
    SharedState& shared_;
    // Files dropped on the video window play (player mode).
    PlayerDropHost dropHost_{host_};
    CMngrDropTarget dropTarget_{dropHost_};
    CTagWnd* tag_ = nullptr;
    LPARAM lastMousePos_ = 0;
    UINT dpi_ = kDesignDpi;
    SIZE display_{};  // the display size last fitted or zoomed, as the engine gave it
    VideoGeometry geometry_;
    int sizingEdge_ = EDGE_NONE;
    POINT dragStart_{};
    POINT dragPan_{};
    bool panning_ = false;
    bool panAvailable_ = false;
};
