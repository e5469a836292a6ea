#pragma once
// The manager thread: owns the playlist model, the database and the manager window,
// and answers the player's WM_APPMSG codes.
#include "fw/Thread.h"
#include "manager/AppMsg.h"
#include "manager/model/ModelHost.h"

#include <memory>

class PlayModel;

class CMngrThr : public CWinThread, private ModelHost {
public:
    CMngrThr();
    ~CMngrThr() override;

    bool InitInstance() override;
    int ExitInstance() override;
    void OnThreadMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    // The playlist model. Manager thread only.
    PlayModel& Model() { return *model_; }

private:
    void OnAppMsg(WPARAM code, LPARAM lp);
    void OnShowManager();
    // Frees the payload of a code that will not be handled.
    static void DiscardAppMsg(WPARAM code, LPARAM lp);

    // ModelHost: the model's way out to the player and the manager window.
    void PostPlay(std::unique_ptr<NowPlaying> item) override;
    void PostStop() override;
    bool ShuffleOn() const override;
    bool HasManagerWindow() const override;
    void RedrawItemRows(int32_t itemId) override;
    void RefreshListView(uint32_t listId, size_t count) override;
    void AddListTab(uint32_t listId, const std::wstring& name) override;

    std::unique_ptr<PlayModel> model_;
    bool oleStarted_ = false;
};

// The manager thread object; set by the player when it starts the thread and by the
// thread itself, cleared by the object's destructor.
extern CMngrThr* MngrThread;
