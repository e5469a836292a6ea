// The player's side of the protocol with the manager thread, and the drawing texts
// (window title, menu header, passing messages).
#include "player/MainFrame.h"

#include "engine/PlayEngine.h"
#include "manager/SharedState.h"
#include "res/resource.h"
#include "settings/Strings.h"
#include "video/VideoWnd.h"

#include <cwchar>

LRESULT CMainFrame::OnAppMsg(AppMsg<ToPlayer>& msg)
{
    switch (msg.Code()) {
        case ToPlayer::Play:
            if (auto item = msg.Take<ToPlayer::Play>()) {
                const uint64_t ticket = item->ticket;
                // An item that cannot be opened (gone, empty, not a medium) is skipped;
                // one that opened but does not run stops the player.
                if (const HRESULT hr = TakeItem(std::move(item)); FAILED(hr)) {
                    if (current_) {
                        ReportStopped();
                    } else {
                        ReportOpenFailed(ticket, hr);
                    }
                }
            } else {
                OnEndOfList();
            }
            break;
        case ToPlayer::ManagerState:
            OnManagerState(msg.Value());
            break;
        case ToPlayer::ToggleControl:
            OnShowControl(0);
            break;
        case ToPlayer::ManagerActivate:
            if (msg.Value() == 0) OnActivate(WA_INACTIVE, nullptr);
            break;
        case ToPlayer::FollowMove:
            OnFollowMove(false);
            break;
        case ToPlayer::FollowMoveEnd:
            OnFollowMove(true);
            break;
        case ToPlayer::ApplyPrefs:
            if (auto change = msg.Take<ToPlayer::ApplyPrefs>()) OnApplyPrefs(*change);
            break;
        case ToPlayer::CoverRead:
            if (auto read = msg.Take<ToPlayer::CoverRead>()) OnCoverRead(std::move(read));
            break;
        case ToPlayer::CountPuckUpdates:
            return static_cast<LRESULT>(painter_.WindowUpdates());
        default:
            break;
    }
    return 0;
}

void CMainFrame::OnApplyPrefs(const PrefsChange& change)
{
    if (change.appearance) {
        settings_.playerColor = change.playerColor;
        settings_.wheelSeeking = change.wheelSeeking;
        shared_.playerColor = settings_.playerColor;
        shared_.wheelSeeking = settings_.wheelSeeking;
        painter_.DeriveColours(ArgbToColorRef(settings_.playerColor));  // drops the cached images
        SaveAppearanceGroup(settings_.playerColor, settings_.wheelSeeking);
        RedrawPuck();
    }
    if (change.renderer) {
        settings_.vidRenderer = change.vidRenderer;  // from the next opened medium on
        shared_.vidRenderer = settings_.vidRenderer;
        SaveVidRenderer(settings_.vidRenderer);
    }
}

void CMainFrame::ReportStopped()
{
    std::unique_ptr<ItemReport> report;
    if (current_) report.reset(new ItemReport{current_->ticket, 0});
    PostToManager<ToManager::Stopped>(std::move(report));
}

void CMainFrame::ReportOpenFailed(uint64_t ticket, HRESULT error)
{
    PostToManager<ToManager::OpenFailed>(
        std::make_unique<ItemReport>(ItemReport{ticket, 0, settings_.repeat, 0, static_cast<int32_t>(error)}));
}

void CMainFrame::ReportOpened()
{
    // The disc is the player's own item (ticket 0).
    if (current_ && current_->ticket != 0)
        PostToManager<ToManager::Opened>(std::make_unique<ItemReport>(ItemReport{current_->ticket}));
}

void CMainFrame::ReportDuration()
{
    if (current_)
        PostToManager<ToManager::Duration>(
            std::make_unique<ItemReport>(ItemReport{current_->ticket, current_->duration}));
}

void CMainFrame::ReportPosition()
{
    positionReported_ = GetTickCount64();
    // Without an item the place stored last stays (the item shown at the start may
    // not have come yet). The disc is the player's own item (ticket 0): the place is
    // forgotten.
    if (!current_) return;
    PostToManager<ToManager::Position>(
        std::make_unique<ItemReport>(ItemReport{current_->ticket, 0, 0, clock_.Position()}));
}

void CMainFrame::OnManagerState(LPARAM state)
{
    if (state == 1) {
        managerOpen_ = true;
        UpdateVisibility(false);
        return;
    }
    managerOpen_ = false;
    if (state == 0 && !videoWnd_) {
        PostMessage(WM_CLOSE);
        return;
    }
    UpdateVisibility(false);
    if (videoWnd_) SetForegroundWindow(GetVideoWindow());
}

void CMainFrame::OnFollowMove(bool end)
{
    MoveLink link;
    if (end) {
        // The move is over: its record goes now, also when the puck does not follow,
        // or the next show would jump to where this move ended.
        if (!shared_.TakeMoveLink(link) || !ShowControl()) return;
        RECT r = {link.x - link.dx, link.y - link.dy, link.x - link.dx + 108, link.y - link.dy + 108};
        MoveIntoArea(r, WorkAreaNearWindow(hwnd_));
        settings_.mainPos = {r.left, r.top};
        SetWindowPos(hwnd_, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    if (!ShowControl() || !shared_.ReadMoveLink(link)) return;
    SetWindowPos(hwnd_, nullptr, link.x - link.dx, link.y - link.dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainFrame::ShowMessage(const std::wstring& text, bool alsoOnTag)
{
    painter_.ShowMessage(text, hwnd_);
    RedrawPuck();
    if (alsoOnTag && videoWnd_) ShowTag(text);
}

void CMainFrame::RefreshTitle()
{
    std::wstring caption = current_ ? current_->title + L" - Plumora" : std::wstring(L"Plumora");
    SetWindowTextW(hwnd_, caption.c_str());
    if (videoWnd_) SetWindowTextW(videoWnd_->hwnd_, caption.c_str());
    UpdateMenuHeader();
    ShowMessage(current_ ? current_->title : std::wstring(), false);
    if (videoWnd_) ShowTag(std::wstring());
}

void CMainFrame::UpdateMenuHeader()
{
    if (!current_) {
        menuHeader_ = LoadResString(IDS_NO_MEDIA);
        return;
    }
    if (HasVideo()) {
        wchar_t buf[64];
        swprintf(buf, 64, L" (%i%%)", static_cast<int>(video_.zoomFactor * 100));
        menuHeader_ = current_->title + buf;
    } else {
        menuHeader_ = current_->title;
    }
}
