#pragma once
// The video window's arithmetic, kept apart from the window so that it can be tested
// without one: how the display size is fitted into a box and zoomed, which part of
// the zoomed video the window shows (the pan), and what the window's edges do.
// Halving truncates toward zero; "to integer" adds 0.5 and truncates toward zero.
#include "fw/Dpi.h"

#include <windows.h>

#include <evr.h>

// Sizing-edge codes as WM_SIZING and SC_SIZE use them; 0 for none.
enum SizingEdge : int {
    EDGE_NONE = 0,
    EDGE_LEFT = WMSZ_LEFT,
    EDGE_RIGHT = WMSZ_RIGHT,
    EDGE_TOP = WMSZ_TOP,
    EDGE_TOPLEFT = WMSZ_TOPLEFT,
    EDGE_TOPRIGHT = WMSZ_TOPRIGHT,
    EDGE_BOTTOM = WMSZ_BOTTOM,
    EDGE_BOTTOMLEFT = WMSZ_BOTTOMLEFT,
    EDGE_BOTTOMRIGHT = WMSZ_BOTTOMRIGHT,
};

constexpr int kSizingBorder = 6;  // at 96 dpi
// The smallest the zoomed video gets on its shorter side, in pixels: still a picture
// with room inside the sizing border.
constexpr int kMinZoomedSide = 32;

// The edge under a client point of a window of the given size: a border 6 pixels wide,
// or border pixels.
int SizingEdgeAt(POINT client, int winW, int winH, int border = kSizingBorder);
// The system cursor for an edge (IDC_SIZEWE and the like); null for EDGE_NONE.
const wchar_t* SizingCursor(int edge);
// A rectangle of the given size centred on a point the way the video window is placed
// around its centre: right = width/2 + x, left = right - width, likewise vertically.
RECT CentredRect(int width, int height, POINT centre);

struct VideoGeometry {
    int displayW = 0;  // the display size being shown
    int displayH = 0;
    int zoomW = 0;  // the zoomed video
    int zoomH = 0;
    int winW = 320;  // the window (it has no frame: client and window size agree)
    int winH = 240;
    int panX = 0;  // the window's top-left corner inside the zoomed video
    int panY = 0;
    int maxPanX = 0;  // zoom minus window; negative when the window is the larger
    int maxPanY = 0;
    float centreFracX = 0;  // the window's centre inside the zoomed video, as fractions
    float centreFracY = 0;

    // Fits the display size into the box keeping its aspect: in full screen the box is
    // the monitor and the video grows to fill it, windowed it is the work area and the
    // video only shrinks. Sets the zoom and, windowed, the window to the zoomed size; in
    // full screen the window takes the whole box. Returns the zoom factor zoomW/displayW.
    float Fit(SIZE display, SIZE box, bool fullScreen);
    // Applies a zoom factor to the display size; windowed, the window follows the zoom
    // up to the work area. Zooming out stops where the zoomed video's shorter side is
    // kMinZoomedSide pixels (a video smaller than that stops at its own size), so the
    // zoomed size never reaches 0 by 0. Returns the factor applied.
    float Zoom(SIZE display, float factor, bool fullScreen, SIZE workArea);
    // Recomputes the pan limits; recentre shows the middle of the video, otherwise the
    // point at the centre fractions stays in the middle.
    void UpdatePan(bool recentre);
    // A pan drag from start (with the pan it had then) to now. True when the pan changed.
    bool DragPan(POINT start, POINT startPan, POINT now);
    // The window was sized to width by height from an edge: a left or top edge keeps the
    // right or bottom part of the picture in place.
    void Resize(int width, int height, int edge);
    // The part of the video frame shown: the whole frame in full screen (the renderer
    // letter-boxes it), otherwise the visible part of the zoomed video.
    MFVideoNormalizedRect Source(bool fullScreen) const;
    void UpdateCentreFractions();
    // Every length (display, zoom, window, pan) from one dpi to another: the same part
    // of the same picture at the size it has on a monitor of the new scale.
    void Rescale(UINT to, UINT from);
};
