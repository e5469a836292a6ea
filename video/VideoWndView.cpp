// Fitting the video window to the video, zooming, panning and sizing from the edges.
#include "video/VideoWnd.h"

#include "engine/VideoRenderer.h"
#include "settings/Settings.h"

namespace {

SIZE SizeOf(const RECT& r)
{
    return {r.right - r.left, r.bottom - r.top};
}

// The whole monitor nearest the window; the primary work area when it cannot be asked.
RECT MonitorNearWindow(HWND hwnd)
{
    MONITORINFO mi = {sizeof(mi)};
    if (GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi)) return mi.rcMonitor;
    return PrimaryWorkArea();
}

}  // namespace

CVideoRenderer* CVideoWnd::RendererWithVideo() const
{
    CVideoRenderer* renderer = host_.VideoRenderer();
    return renderer && renderer->HasVideo() ? renderer : nullptr;
}

SIZE CVideoWnd::AtDpi(SIZE display) const
{
    return {ScaleForDpi(display.cx, dpi_), ScaleForDpi(display.cy, dpi_)};
}

void CVideoWnd::FitVideo(SIZE displaySize)
{
    if (!RendererWithVideo()) return;
    display_ = displaySize;
    const bool fullScreen = state_.fullScreen;
    const RECT box = fullScreen ? MonitorNearWindow(hwnd_) : WorkAreaNearWindow(hwnd_);
    state_.zoomFactor = geometry_.Fit(AtDpi(displaySize), SizeOf(box), fullScreen);
    if (!IsWindowVisible(hwnd_)) SetForegroundWindow(hwnd_);
    if (fullScreen) {
        if (!host_.Shown() && !host_.ContextMenuOpen()) SetTimer(hwnd_, kCursorTimer, 1000, nullptr);
        SetWindowPos(hwnd_, HWND_TOPMOST, box.left, box.top, geometry_.winW, geometry_.winH, SWP_SHOWWINDOW);
    } else {
        RECT r = CentredRect(geometry_.winW, geometry_.winH, state_.centre);
        MoveIntoArea(r, box);
        host_.SetCursorShown(true);
        SetWindowPos(hwnd_, state_.onTop ? HWND_TOPMOST : HWND_NOTOPMOST, r.left, r.top, geometry_.winW, geometry_.winH,
                     SWP_SHOWWINDOW);
    }
    UpdatePan(true);
}

void CVideoWnd::ApplyZoom(SIZE displaySize)
{
    if (!RendererWithVideo()) return;
    display_ = displaySize;
    const RECT area = WorkAreaNearWindow(hwnd_);
    state_.zoomFactor = geometry_.Zoom(AtDpi(displaySize), state_.zoomFactor, state_.fullScreen, SizeOf(area));
    if (!state_.fullScreen) {
        RECT r = CentredRect(geometry_.winW, geometry_.winH, state_.centre);
        MoveIntoArea(r, area);
        SetWindowPos(hwnd_, state_.onTop ? HWND_TOPMOST : HWND_NOTOPMOST, r.left, r.top, geometry_.winW, geometry_.winH,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }
    UpdatePan(false);
}

void CVideoWnd::UpdatePan(bool recentre)
{
    geometry_.UpdatePan(recentre);
    UpdateVideoRect();
}

void CVideoWnd::UpdateVideoRect()
{
    CVideoRenderer* renderer = RendererWithVideo();
    if (!renderer) return;
    const RECT dest = {0, 0, geometry_.winW, geometry_.winH};
    const MFVideoNormalizedRect source = geometry_.Source(state_.fullScreen);
    renderer->SetVideoRect(&dest, &source);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void CVideoWnd::OnSize(UINT type, int width, int height)
{
    // The window's own placements keep the size they were computed for.
    if (type == SIZE_MINIMIZED || (width == geometry_.winW && height == geometry_.winH)) return;
    geometry_.Resize(width, height, sizingEdge_);
    UpdateVideoRect();
}

void CVideoWnd::OnGetMinMaxInfo(MINMAXINFO* info)
{
    Default();
    // No larger than the zoomed video; before the first fit there is nothing to limit to.
    if (geometry_.zoomW > 0 && geometry_.zoomH > 0) info->ptMaxTrackSize = {geometry_.zoomW, geometry_.zoomH};
}
