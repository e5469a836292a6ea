#pragma once
// The playlist manager window, on the manager thread.
#include "fw/FrameWnd.h"

class CMngrFrm : public CFrameWnd {
public:
    CMngrFrm();
    ~CMngrFrm() override;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void OnClose();
};

// The manager window, or null. Manager thread only.
extern CMngrFrm* MngrFrame;
