// The video window's cursor, edges and mouse: sizing from the 6-pixel border, panning a
// zoomed video, moving the window, and hiding the cursor over full-screen video.
#include "video/VideoWnd.h"

#include <windowsx.h>

namespace {

bool CtrlHeld()
{
    return GetKeyState(VK_CONTROL) < 0;
}

LPARAM ScreenPoint(HWND hwnd, POINT client)
{
    ClientToScreen(hwnd, &client);
    return MAKELPARAM(client.x, client.y);
}

}  // namespace

LRESULT CVideoWnd::OnSetCursor(HWND target)
{
    // Key presses and releases post this with no window (WM_KEYDOWN, WM_KEYUP), so that
    // pressing or releasing Ctrl over the window switches between the hand and the
    // arrow at once.
    if (!target) {
        POINT screen;
        if (!GetCursorPos(&screen) || WindowFromPoint(screen) != hwnd_) return 0;
    } else if (target != hwnd_) {
        return Default();
    }
    sizingEdge_ = EDGE_NONE;
    panAvailable_ = false;
    if (state_.fullScreen) return target ? Default() : 0;

    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(hwnd_, &cursor);
    sizingEdge_ = SizingEdgeAt(cursor, geometry_.winW, geometry_.winH, ScaleForDpi(kSizingBorder, dpi_));
    if ((geometry_.maxPanX > 0 || geometry_.maxPanY > 0) && !CtrlHeld()) {
        panAvailable_ = true;
        if (sizingEdge_ == EDGE_NONE) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
    }
    if (sizingEdge_ != EDGE_NONE) {
        SetCursor(LoadCursorW(nullptr, SizingCursor(sizingEdge_)));
        return TRUE;
    }
    if (!target) {
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        return TRUE;
    }
    return Default();
}

void CVideoWnd::OnLButtonDown(POINT client)
{
    if (sizingEdge_ != EDGE_NONE) {
        PostMessage(WM_SYSCOMMAND, SC_SIZE + sizingEdge_, ScreenPoint(hwnd_, client));
        return;
    }
    // While a DVD shows a menu, a click presses the button under it; otherwise the
    // click pans or moves.
    if (host_.DvdMenuShown()) {
        host_.DvdPointer(client, true);
        return;
    }
    if (panAvailable_) {
        dragStart_ = client;
        dragPan_ = {geometry_.panX, geometry_.panY};
        panning_ = true;
        SetCapture(hwnd_);
        return;
    }
    // SC_MOVE with the caption's hit test: the system's move loop, led by the mouse.
    if (!state_.fullScreen) PostMessage(WM_SYSCOMMAND, SC_MOVE | HTCAPTION, ScreenPoint(hwnd_, client));
}

void CVideoWnd::OnMouseMove(POINT client)
{
    if (!panning_) {
        if (host_.DvdMenuShown()) host_.DvdPointer(client, false);
        return;
    }
    if (geometry_.DragPan(dragStart_, dragPan_, client)) UpdateVideoRect();
}

void CVideoWnd::OnLButtonUp()
{
    if (!panning_) return;
    panning_ = false;
    ReleaseCapture();
}

bool CVideoWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->hwnd != hwnd_) return false;
    if (msg->message >= WM_LBUTTONDOWN && msg->message <= WM_MBUTTONDBLCLK) {
        NoteMouseActivity();
    } else if (msg->message == WM_MOUSEMOVE && msg->lParam != lastMousePos_) {
        // Windows repeat WM_MOUSEMOVE without a move (after a repaint, a timer, a key);
        // only a new position counts as activity.
        lastMousePos_ = msg->lParam;
        NoteMouseActivity();
    }
    return false;
}

void CVideoWnd::NoteMouseActivity()
{
    if (!state_.fullScreen || host_.Shown() || host_.ContextMenuOpen()) return;
    host_.SetCursorShown(true);
    SetTimer(hwnd_, kCursorTimer, 1000, nullptr);
}

void CVideoWnd::OnCursorTimer()
{
    KillTimer(hwnd_, kCursorTimer);
    if (!host_.CursorShown() || !state_.fullScreen || host_.Shown() || host_.ContextMenuOpen()) return;
    host_.SetCursorShown(false);
}
