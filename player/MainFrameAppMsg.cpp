// The player's side of the protocol with the manager thread.
#include "player/MainFrame.h"

LRESULT CMainFrame::OnAppMsg(WPARAM code, LPARAM lp)
{
    switch (code) {
    case APPMSG_PLAY:
        OnPlayMsg(AdoptPayload<NowPlaying>(lp));
        break;
    case APPMSG_MANAGERSTATE:
        OnManagerState(lp);
        break;
    default:
        break;
    }
    return 0;
}

void CMainFrame::OnPlayMsg(std::unique_ptr<NowPlaying> item)
{
    if (item) current_ = std::move(item);
}

void CMainFrame::OnManagerState(LPARAM state)
{
    if (state == 1) {
        managerOpen_ = true;
        return;
    }
    managerOpen_ = false;
    if (state == 0) PostMessage(WM_CLOSE);
}
