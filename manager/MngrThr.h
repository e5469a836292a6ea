#pragma once
// The manager thread: owns the playlist model, the database and the manager window,
// and answers the player's WM_APPMSG codes.
#include "fw/Thread.h"
#include "manager/AppMsg.h"

#include <memory>

class CMngrThr : public CWinThread {
public:
    CMngrThr();
    ~CMngrThr() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    void OnThreadMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void OnAppMsg(WPARAM code, LPARAM lp);
    void OnShowManager();
    // Posts code 2 with 0 to the player: nothing is left to play.
    void PostNothingToPlay();

    bool oleStarted_ = false;
};

// The manager thread object; set by the player when it starts the thread and by the
// thread itself, cleared by the object's destructor.
extern CMngrThr* MngrThread;
