// The player's side of the protocol with the manager thread, and the drawing texts
// (window title, menu header, passing messages).
#include "player/MainFrame.h"

#include "settings/Strings.h"
#include "engine/PlayEngine.h"
#include "manager/MoveLink.h"
#include "res/resource.h"
#include "video/VideoState.h"
#include "video/VideoWnd.h"

#include <cwchar>

LRESULT CMainFrame::OnAppMsg(WPARAM code, LPARAM lp)
{
    switch (code) {
    case APPMSG_PLAY:
        if (auto item = AdoptPayload<NowPlaying>(lp)) {
            if (!TakeItem(std::move(item))) PostToManager(APPMSG_STOPPED, 0);
        } else {
            OnEndOfList();
        }
        break;
    case APPMSG_MANAGERSTATE:
        OnManagerState(lp);
        break;
    case APPMSG_TOGGLECONTROL:
        OnShowControl(0);
        break;
    case APPMSG_MANAGERACTIVATE:
        if (lp == 0) OnActivate(WA_INACTIVE, nullptr);
        break;
    case APPMSG_FOLLOWMOVE:
        OnFollowMove(false);
        break;
    case APPMSG_FOLLOWMOVEEND:
        OnFollowMove(true);
        break;
    default:
        break;
    }
    return 0;
}

void CMainFrame::OnManagerState(LPARAM state)
{
    if (state == 1) {
        managerOpen_ = true;
        UpdateVisibility(false);
        return;
    }
    managerOpen_ = false;
    if (state == 0 && !VideoWnd) {
        PostMessage(WM_CLOSE);
        return;
    }
    UpdateVisibility(false);
    if (VideoWnd) SetForegroundWindow(GetVideoWindow());
}

void CMainFrame::OnFollowMove(bool end)
{
    if (!showControl_) return;
    MoveLink link;
    if (end) {
        std::unique_ptr<MoveLink> taken = TakeMoveLink();
        if (!taken) return;
        link = *taken;
        RECT r = {link.x - link.dx, link.y - link.dy, link.x - link.dx + 108, link.y - link.dy + 108};
        MoveIntoArea(r, WorkAreaNearWindow(m_hWnd));
        settings_.mainPos = {r.left, r.top};
        SetWindowPos(m_hWnd, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    if (!ReadMoveLink(link)) return;
    SetWindowPos(m_hWnd, nullptr, link.x - link.dx, link.y - link.dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainFrame::ShowMessage(const std::wstring& text, bool alsoOnTag)
{
    painter_.ShowMessage(text, m_hWnd);
    RedrawPuck();
    if (alsoOnTag && VideoWnd) ShowTag(text);
}

void CMainFrame::RefreshTitle()
{
    std::wstring caption = current_ ? current_->title + L" - Plumora" : std::wstring(L"Plumora");
    SetWindowTextW(m_hWnd, caption.c_str());
    if (VideoWnd) SetWindowTextW(VideoWnd->m_hWnd, caption.c_str());
    UpdateMenuHeader();
    ShowMessage(current_ ? current_->title : std::wstring(), false);
    if (VideoWnd) ShowTag(std::wstring());
}

void CMainFrame::UpdateMenuHeader()
{
    if (!current_) {
        menuHeader_ = LoadResString(IDS_NO_MEDIA);
        return;
    }
    if (HasVideo()) {
        wchar_t buf[64];
        swprintf(buf, 64, L" (%i%%)", static_cast<int>(ZoomFactor * 100));
        menuHeader_ = current_->title + buf;
    } else {
        menuHeader_ = current_->title;
    }
}
