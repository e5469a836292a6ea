// The video window's life, its messages, painting, activation and moving.
#include "video/VideoWnd.h"

#include "engine/VideoRenderer.h"
#include "manager/Protocol.h"
#include "manager/SharedState.h"
#include "res/resource.h"
#include "settings/Settings.h"
#include "video/TagWnd.h"

#include <windowsx.h>

#include <memory>

CVideoWnd* CVideoWnd::Create(VideoHost& host, VideoState& state, SharedState& shared)
{
    std::unique_ptr<CVideoWnd> wnd(new CVideoWnd(host, state, shared));
    const wchar_t* cls =
        RegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    // 320 by 240 at 96 dpi, sized for the monitor it is made on.
    const POINT origin = {10, 10};
    const UINT dpi = DpiNearPoint(origin);
    wnd->dpi_ = dpi;
    wnd->geometry_.winW = ScaleForDpi(wnd->geometry_.winW, dpi);
    wnd->geometry_.winH = ScaleForDpi(wnd->geometry_.winH, dpi);
    if (!wnd->CreateEx(WS_EX_APPWINDOW, cls, L"Plumora", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, origin.x, origin.y,
                       wnd->geometry_.winW, wnd->geometry_.winH, nullptr, nullptr)) {
        return nullptr;
    }
    wnd->SetAutoDelete();  // a failed creation leaves the object to Create
    return wnd.release();
}

LRESULT CVideoWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
        case WM_CREATE:
            OnCreate();
            return 0;
        case WM_DESTROY:
            OnDestroy();
            return Default();
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_ERASEBKGND:
            return TRUE;
        case WM_DISPLAYCHANGE:
            if (CVideoRenderer* renderer = host_.VideoRenderer()) renderer->OnDisplayChange();
            return 0;
        case WM_SETCURSOR:
            return OnSetCursor(reinterpret_cast<HWND>(wp));
        case WM_LBUTTONDOWN:
            OnLButtonDown({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            return 0;
        case WM_LBUTTONUP:
            OnLButtonUp();
            return 0;
        case WM_CAPTURECHANGED:
            // Another window took the mouse; the button-up that ends a pan goes there.
            if (reinterpret_cast<HWND>(lp) != hwnd_) CancelPanning();
            return 0;
        case WM_CANCELMODE:
            CancelPanning();
            return Default();  // releases the capture
        case WM_LBUTTONDBLCLK:
            host_.RunPlayerCommand(ID_VIEW_FULLSCREEN);
            return 0;
        case WM_MBUTTONDOWN:
            return 0;
        case WM_MBUTTONUP:
            host_.RunPlayerCommand(ID_SHOW_CONTROL);
            return 0;
        case WM_CONTEXTMENU:
            ::SendMessageW(host_.PlayerWindow(), WM_CONTEXTMENU, wp, lp);
            return 0;
        case WM_MOUSEWHEEL:
            host_.OnWheel(GET_KEYSTATE_WPARAM(wp), GET_WHEEL_DELTA_WPARAM(wp), {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            return 0;
        case WM_APPCOMMAND:
            // The player's commands: it takes them as its own.
            ::PostMessageW(host_.PlayerWindow(), WM_APPCOMMAND, reinterpret_cast<WPARAM>(hwnd_), lp);
            return TRUE;
        case WM_KEYDOWN:
            PostMessage(WM_SETCURSOR, 0, 0);
            host_.OnKey(static_cast<UINT>(wp));
            return 0;
        case WM_KEYUP:
            PostMessage(WM_SETCURSOR, 0, 0);
            return 0;
        case WM_SYSCOMMAND:
            return OnSysCommand(wp);
        case WM_MOVING:
            return OnMoving(reinterpret_cast<RECT*>(lp));
        case WM_EXITSIZEMOVE:
            OnExitSizeMove();
            return Default();
        case WM_MOVE: {
            const LRESULT result = Default();
            if (tag_) tag_->FollowOwner();
            return result;
        }
        case WM_SIZE:
            OnSize(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
            return 0;
        case WM_GETMINMAXINFO:
            OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lp));
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(DpiOfDpiChanged(wp), *reinterpret_cast<const RECT*>(lp));
            return 0;
        case WM_ACTIVATE:
            Default();
            OnActivate(LOWORD(wp));
            return 0;
        case WM_TIMER:
            if (wp != kCursorTimer) return Default();
            OnCursorTimer();
            return 0;
        case WM_COMMAND:
            if (LOWORD(wp) == ID_ALWAYS_ON_TOP && !state_.fullScreen) {
                state_.onTop = !state_.onTop;
                ApplyOnTop();
                return 0;
            }
            return Default();
        default:
            return Default();
    }
}

void CVideoWnd::OnCreate()
{
    // The system places a per-monitor aware window at its monitor's dpi.
    dpi_ = DpiOfWindow(hwnd_);
    if (state_.centre.y < 0) {
        RECT work = WorkAreaNearWindow(hwnd_);
        state_.centre = {(work.left + work.right) / 2, (work.top + work.bottom) / 2};
    }
    dropTarget_.Register(hwnd_);
}

void CVideoWnd::OnDestroy()
{
    KillTimer(hwnd_, kCursorTimer);
    dropTarget_.Revoke();
    // A cursor hidden over full-screen video must not stay hidden once the video is gone.
    host_.SetCursorShown(true);
    host_.OnVideoWindowGone();
}

void CVideoWnd::OnClose()
{
    // With the manager window open the program goes on without the medium.
    if (host_.ManagerOpen() && GetActiveWindow() == hwnd_)
        host_.CloseMedia();
    else
        ::PostMessageW(host_.PlayerWindow(), WM_CLOSE, 0, 0);
}

void CVideoWnd::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    if (CVideoRenderer* renderer = RendererWithVideo()) {
        // While the graph runs, the renderer draws every frame itself.
        if (!host_.GraphRunning()) renderer->Repaint(hwnd_, dc);
    } else {
        FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        RECT client;
        GetClientRect(hwnd_, &client);
        DrawTextW(dc, L"Plumora", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    EndPaint(hwnd_, &ps);
}

void CVideoWnd::OnActivate(UINT state)
{
    const bool pinnedOverVideo = (state_.fullScreen || state_.onTop) && host_.ShowControl();
    if (state != WA_INACTIVE) {
        // Coming back to a full-screen or topmost video unpins the puck.
        if (pinnedOverVideo) host_.RunPlayerCommand(ID_SHOW_CONTROL);
        return;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &pid);
    if (pid == GetCurrentProcessId()) return;
    host_.HideIfTransient();
}

void CVideoWnd::ApplyOnTop()
{
    SetWindowPos(hwnd_, state_.onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

LRESULT CVideoWnd::OnSysCommand(WPARAM command)
{
    switch (command & 0xFFF0) {
        case SC_SCREENSAVE:
            if (state_.fullScreen) return 0;
            break;
        case SC_MOVE: {
            RECT own;
            RECT player;
            GetWindowRect(hwnd_, &own);
            if (GetWindowRect(host_.PlayerWindow(), &player))
                shared_.InstallMoveLink({own.left - player.left, own.top - player.top, own.left, own.top});
            break;
        }
        default:
            break;
    }
    return Default();
}

LRESULT CVideoWnd::OnMoving(RECT* proposed)
{
    LRESULT result = Default();
    if (shared_.UpdateMoveLink(proposed->left, proposed->top)) PostAppMsg<ToPlayer::FollowMove>(host_.PlayerWindow());
    return result;
}

void CVideoWnd::OnExitSizeMove()
{
    RECT r;
    GetWindowRect(hwnd_, &r);
    state_.centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (shared_.UpdateMoveLink(r.left, r.top)) PostAppMsg<ToPlayer::FollowMoveEnd>(host_.PlayerWindow());
}

void CVideoWnd::OnDpiChanged(UINT dpi, const RECT& suggested)
{
    const UINT old = dpi_;
    dpi_ = dpi;
    if (state_.fullScreen && RendererWithVideo()) {
        // Full screen covers its monitor whatever the scale; the picture is fitted anew.
        FitVideo(display_);
        return;
    }
    geometry_.Rescale(dpi, old);
    // The rescaled window size is the suggested one (give or take rounding): WM_SIZE
    // then keeps the pan inside the picture.
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    UpdatePan(false);
}

void CVideoWnd::ShowTag(const std::wstring& text, const PuckColors& colours, const LOGFONTW& font)
{
    CTagWnd::ShowTag(tag_, text, hwnd_, colours, font);
}
