#include "managerui/MngrFrm.h"

#include "manager/MngrThr.h"
#include "manager/Protocol.h"
#include "manager/model/PlayModel.h"

CMngrFrm::CMngrFrm(CMngrThr& thread, MngrFrmSlot& slot) : thread_(thread), slot_(slot) {}

CMngrFrm::~CMngrFrm()
{
    if (slot_.frame == this) slot_.frame = nullptr;
}

void CMngrFrm::OnClose()
{
    // Sent, not posted: the player has handled the close before this window goes.
    SendAppMsg<ToPlayer::ManagerState>(thread_.PlayerWindow(), 0);
    DestroyWindow();
}

LRESULT CMngrFrm::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
        case WM_CREATE:
            slot_.frame = this;
            break;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_DESTROY:
            if (slot_.frame == this) slot_.frame = nullptr;
            // Without a window the model keeps only what plays.
            thread_.Model().ReleaseLists();
            break;
        default:
            break;
    }
    return CFrameWnd::WindowProc(msg, wp, lp);
}
