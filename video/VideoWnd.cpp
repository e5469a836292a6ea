// The video window's life, its messages, painting, activation and moving.
#include "video/VideoWnd.h"

#include "settings/Settings.h"
#include "engine/PlayEngine.h"
#include "manager/AppMsg.h"
#include "manager/MoveLink.h"
#include "player/MainFrame.h"
#include "res/resource.h"
#include "video/TagWnd.h"
#include "video/VideoState.h"

#include <windowsx.h>

#include <memory>

CVideoWnd* CVideoWnd::Create()
{
    std::unique_ptr<CVideoWnd> wnd(new CVideoWnd());
    const wchar_t* cls =
        RegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    // VideoWnd is set first: WM_CREATE and what follows may already ask for it.
    VideoWnd = wnd.get();
    if (!wnd->CreateEx(WS_EX_APPWINDOW, cls, L"Plumora", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, 10, 10, 320, 240,
                       nullptr, nullptr)) {
        VideoWnd = nullptr;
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
            if (PlayEngine && PlayEngine->GetRenderer()) PlayEngine->GetRenderer()->OnDisplayChange();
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
        case WM_LBUTTONDBLCLK:
            if (MainFrame) MainFrame->ExecuteCommand(ID_VIEW_FULLSCREEN);
            return 0;
        case WM_MBUTTONDOWN:
            return 0;
        case WM_MBUTTONUP:
            if (MainFrame) MainFrame->ExecuteCommand(ID_SHOW_CONTROL);
            return 0;
        case WM_CONTEXTMENU:
            if (MainFrame) MainFrame->SendMessage(WM_CONTEXTMENU, wp, lp);
            return 0;
        case WM_MOUSEWHEEL:
            if (MainFrame)
                MainFrame->OnWheel(GET_KEYSTATE_WPARAM(wp), GET_WHEEL_DELTA_WPARAM(wp),
                                   {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            return 0;
        case WM_KEYDOWN:
            PostMessage(WM_SETCURSOR, 0, 0);
            if (MainFrame) MainFrame->OnKey(static_cast<UINT>(wp));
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
            if (TagWnd) TagWnd->FollowOwner();
            return result;
        }
        case WM_SIZE:
            OnSize(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
            return 0;
        case WM_GETMINMAXINFO:
            OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lp));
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
            if (LOWORD(wp) == ID_ALWAYS_ON_TOP && !FullScreen) {
                VideoOnTop = !VideoOnTop;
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
    if (VideoCentre.y < 0) {
        RECT work = WorkAreaNearWindow(m_hWnd);
        VideoCentre = {(work.left + work.right) / 2, (work.top + work.bottom) / 2};
    }
}

void CVideoWnd::OnDestroy()
{
    if (VideoWnd == this) VideoWnd = nullptr;
    KillTimer(m_hWnd, kCursorTimer);
    // A cursor hidden over full-screen video must not stay hidden once the video is gone.
    if (MainFrame) MainFrame->SetCursorShown(true);
}

void CVideoWnd::OnClose()
{
    if (!MainFrame) return;
    // With the manager window open the program goes on without the medium.
    if (MainFrame->ManagerOpen() && GetActiveWindow() == m_hWnd)
        MainFrame->CloseMedia();
    else
        MainFrame->PostMessage(WM_CLOSE);
}

void CVideoWnd::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    if (CVideoRenderer* renderer = RendererWithVideo()) {
        // While the graph runs, the renderer draws every frame itself.
        if (PlayEngine->GetState() != CPlayEngine::STATE_RUNNING) renderer->Repaint(m_hWnd, dc);
    } else {
        FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        RECT client;
        GetClientRect(m_hWnd, &client);
        DrawTextW(dc, L"Plumora", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    EndPaint(m_hWnd, &ps);
}

void CVideoWnd::OnActivate(UINT state)
{
    if (!MainFrame) return;
    const bool pinnedOverVideo = (FullScreen || VideoOnTop) && MainFrame->ShowControl();
    if (state != WA_INACTIVE) {
        // Coming back to a full-screen or topmost video unpins the puck.
        if (pinnedOverVideo) MainFrame->ExecuteCommand(ID_SHOW_CONTROL);
        return;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &pid);
    if (pid == GetCurrentProcessId()) return;
    MainFrame->HideIfTransient();
}

void CVideoWnd::ApplyOnTop()
{
    SetWindowPos(m_hWnd, VideoOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

LRESULT CVideoWnd::OnSysCommand(WPARAM command)
{
    switch (command & 0xFFF0) {
        case SC_SCREENSAVE:
            if (FullScreen) return 0;
            break;
        case SC_MOVE:
            if (MainFrame) {
                RECT own;
                RECT player;
                GetWindowRect(m_hWnd, &own);
                GetWindowRect(MainFrame->m_hWnd, &player);
                auto link = std::make_unique<MoveLink>();
                link->dx = own.left - player.left;
                link->dy = own.top - player.top;
                link->x = own.left;
                link->y = own.top;
                InstallMoveLink(std::move(link));
            }
            break;
        default:
            break;
    }
    return Default();
}

LRESULT CVideoWnd::OnMoving(RECT* proposed)
{
    LRESULT result = Default();
    if (MainFrame && UpdateMoveLink(proposed->left, proposed->top))
        MainFrame->PostMessage(WM_APPMSG, APPMSG_FOLLOWMOVE, 0);
    return result;
}

void CVideoWnd::OnExitSizeMove()
{
    RECT r;
    GetWindowRect(m_hWnd, &r);
    VideoCentre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (MainFrame && UpdateMoveLink(r.left, r.top)) MainFrame->PostMessage(WM_APPMSG, APPMSG_FOLLOWMOVEEND, 0);
}
