#include "managerui/MngrFrm.h"

#include "manager/AppMsg.h"
#include "manager/MngrThr.h"
#include "manager/model/PlayModel.h"
#include "player/MainFrame.h"

CMngrFrm* MngrFrame = nullptr;

CMngrFrm::CMngrFrm() = default;

CMngrFrm::~CMngrFrm()
{
    if (MngrFrame == this) MngrFrame = nullptr;
}

void CMngrFrm::OnClose()
{
    // Sent, not posted: the player has handled the close before this window goes.
    if (MainFrame) ::SendMessageW(MainFrame->m_hWnd, WM_APPMSG, APPMSG_MANAGERSTATE, 0);
    DestroyWindow();
}

LRESULT CMngrFrm::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        MngrFrame = this;
        break;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_DESTROY:
        if (MngrFrame == this) MngrFrame = nullptr;
        // Without a window the model keeps only what plays.
        if (MngrThread) MngrThread->Model().ReleaseLists();
        break;
    default:
        break;
    }
    return CFrameWnd::WindowProc(msg, wp, lp);
}
