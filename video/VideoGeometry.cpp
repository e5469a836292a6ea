#include "video/VideoGeometry.h"

#include <algorithm>

namespace {

int ToInteger(double value)
{
    return static_cast<int>(value + 0.5);
}

}  // namespace

int SizingEdgeAt(POINT client, int winW, int winH, int border)
{
    const bool left = client.x < border;
    const bool right = client.x >= winW - border;
    const bool top = client.y < border;
    const bool bottom = client.y >= winH - border;
    if (left) return top ? EDGE_TOPLEFT : bottom ? EDGE_BOTTOMLEFT : EDGE_LEFT;
    if (right) return top ? EDGE_TOPRIGHT : bottom ? EDGE_BOTTOMRIGHT : EDGE_RIGHT;
    if (top) return EDGE_TOP;
    if (bottom) return EDGE_BOTTOM;
    return EDGE_NONE;
}

const wchar_t* SizingCursor(int edge)
{
    switch (edge) {
        case EDGE_TOPLEFT:
        case EDGE_BOTTOMRIGHT:
            return IDC_SIZENWSE;
        case EDGE_TOPRIGHT:
        case EDGE_BOTTOMLEFT:
            return IDC_SIZENESW;
        case EDGE_LEFT:
        case EDGE_RIGHT:
            return IDC_SIZEWE;
        case EDGE_TOP:
        case EDGE_BOTTOM:
            return IDC_SIZENS;
        default:
            return nullptr;
    }
}

RECT CentredRect(int width, int height, POINT centre)
{
    RECT r;
    r.right = width / 2 + centre.x;
    r.left = r.right - width;
    r.bottom = height / 2 + centre.y;
    r.top = r.bottom - height;
    return r;
}

float VideoGeometry::Fit(SIZE display, SIZE box, bool fullScreen)
{
    // A renderer that knows no size reports 0 by 0; a one-pixel video keeps the
    // divisions defined until it reports a real one.
    displayW = std::max<int>(display.cx, 1);
    displayH = std::max<int>(display.cy, 1);
    if (fullScreen) {
        winW = box.cx;
        winH = box.cy;
        zoomW = box.cx;
        zoomH = box.cy;
    } else {
        zoomW = std::min<int>(displayW, box.cx);
        zoomH = std::min<int>(displayH, box.cy);
    }
    const int w = ToInteger(static_cast<double>(zoomH) * displayW / displayH);
    if (zoomW > w) {
        zoomW = w;
    } else {
        const int h = ToInteger(static_cast<double>(zoomW) * displayH / displayW);
        if (zoomH > h) zoomH = h;
    }
    if (!fullScreen) {
        winW = zoomW;
        winH = zoomH;
    }
    return static_cast<float>(zoomW) / static_cast<float>(displayW);
}

float VideoGeometry::Zoom(SIZE display, float factor, bool fullScreen, SIZE workArea)
{
    displayW = std::max<int>(display.cx, 1);
    displayH = std::max<int>(display.cy, 1);
    const int shorter = std::min(displayW, displayH);
    const float minFactor = shorter > kMinZoomedSide ? static_cast<float>(kMinZoomedSide) / shorter : 1.0f;
    factor = std::max(factor, minFactor);
    zoomH = ToInteger(factor * displayH);
    zoomW = ToInteger(factor * displayW);
    if (!fullScreen) {
        winW = std::min<int>(zoomW, workArea.cx);
        winH = std::min<int>(zoomH, workArea.cy);
    }
    return factor;
}

void VideoGeometry::UpdateCentreFractions()
{
    centreFracX = static_cast<float>((winW * 0.5 + panX) / zoomW);
    centreFracY = static_cast<float>((winH * 0.5 + panY) / zoomH);
}

void VideoGeometry::UpdatePan(bool recentre)
{
    maxPanX = zoomW - winW;
    maxPanY = zoomH - winH;
    if (recentre) {
        panX = maxPanX / 2;
        panY = maxPanY / 2;
        UpdateCentreFractions();
        return;
    }
    panX = maxPanX > 0 ? std::clamp(ToInteger(centreFracX * zoomW - winW / 2), 0, maxPanX) : maxPanX / 2;
    panY = maxPanY > 0 ? std::clamp(ToInteger(centreFracY * zoomH - winH / 2), 0, maxPanY) : maxPanY / 2;
}

bool VideoGeometry::DragPan(POINT start, POINT startPan, POINT now)
{
    int x = std::min<int>(startPan.x - (now.x - start.x), maxPanX);
    int y = std::min<int>(startPan.y - (now.y - start.y), maxPanY);
    if (x <= 0) x = 0;
    if (y <= 0) y = 0;
    const bool changed = x != panX || y != panY;
    panX = x;
    panY = y;
    UpdateCentreFractions();
    return changed;
}

void VideoGeometry::Resize(int width, int height, int edge)
{
    maxPanX = zoomW - width;
    maxPanY = zoomH - height;
    if (edge == EDGE_LEFT || edge == EDGE_TOPLEFT || edge == EDGE_BOTTOMLEFT) panX += winW - width;
    if (edge == EDGE_TOP || edge == EDGE_TOPLEFT || edge == EDGE_TOPRIGHT) panY += winH - height;
    panX = std::min(maxPanX, std::max(panX, 0));
    panY = std::min(maxPanY, std::max(panY, 0));
    winW = width;
    winH = height;
    UpdateCentreFractions();
}

void VideoGeometry::Rescale(UINT to, UINT from)
{
    displayW = ScaleForDpi(displayW, to, from);
    displayH = ScaleForDpi(displayH, to, from);
    zoomW = ScaleForDpi(zoomW, to, from);
    zoomH = ScaleForDpi(zoomH, to, from);
    winW = ScaleForDpi(winW, to, from);
    winH = ScaleForDpi(winH, to, from);
    panX = ScaleForDpi(panX, to, from);
    panY = ScaleForDpi(panY, to, from);
    maxPanX = zoomW - winW;
    maxPanY = zoomH - winH;
}

MFVideoNormalizedRect VideoGeometry::Source(bool fullScreen) const
{
    if (fullScreen) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(zoomW);
    const float h = static_cast<float>(zoomH);
    return {panX / w, panY / h, 1.0f - (zoomW - panX - winW) / w, 1.0f - (zoomH - panY - winH) / h};
}
