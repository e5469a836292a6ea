#pragma once
// The playlist manager window, on the manager thread.
#include "fw/FrameWnd.h"

class CMngrThr;
class CMngrFrm;

// Where the manager window is recorded while it exists; the window clears it when it
// is destroyed. Manager thread only.
struct MngrFrmSlot {
    CMngrFrm* frame = nullptr;
};

class CMngrFrm : public CFrameWnd {
public:
    CMngrFrm(CMngrThr& thread, MngrFrmSlot& slot);
    ~CMngrFrm() override;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void OnClose();

    CMngrThr& thread_;
    MngrFrmSlot& slot_;
};
