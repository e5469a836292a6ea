#pragma once
// The manager thread: owns the playlist model, the database and the manager window,
// and answers the player's WM_APPMSG codes.
#include "fw/Thread.h"
#include "manager/ManagerUi.h"
#include "manager/Protocol.h"
#include "manager/model/ModelHost.h"
#include "manager/model/PlayEntry.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class ListStore;
class PlayModel;
class SharedState;

class CMngrThr : public CWinThread, private ModelHost {
public:
    CMngrThr(SharedState& shared, std::unique_ptr<ManagerUi> ui);
    ~CMngrThr() override;

    // Starts the thread for the player window; returns once codes can be posted to it.
    // False when the thread or its message window could not be made; the thread is not
    // running then. Main thread. Virtual so that a test can stand in a failing start.
    virtual bool Start(HWND player);

    // Posts a code to the thread (any thread); see Protocol.h.
    template <ToManager Code, class... Args>
    bool Post(Args&&... args) const
    {
        return PostAppMsg<Code>(MessageWindow(), std::forward<Args>(args)...);
    }

    bool InitInstance() override;
    int ExitInstance() override;
    void OnThreadMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    // Manager thread only.
    PlayModel& Model() { return *model_; }
    // Adds the files, in order, at the end of the list: a ".cue" file gives one entry
    // per track, any other file one entry. Used by the manager window for Add Files,
    // dropped and pasted files. Returns at once: the files are read and stored in
    // slices of a few tens of milliseconds, each appended as it is done (so the rows
    // arrive), with the window's messages handled in between. Adds run one after the
    // other in the order they were asked for; an add whose list is deleted is dropped.
    void AddFiles(std::vector<std::wstring> paths, uint32_t listId);
    // Whether an add is still under way, and stopping it (the entries added so far stay).
    bool Adding() const { return !adds_.empty(); }
    void CancelAdd();
    // How long one slice of an add reads files before it stores them and lets the
    // window's messages in; tests make it short to see many slices.
    void SetAddSliceTime(std::chrono::milliseconds time) { addSliceTime_ = time; }
    HWND PlayerWindow() const { return player_; }
    SharedState& Shared() const { return shared_; }

protected:
    // The store the model is made with: the database in the documents folder. A test
    // hands in one of its own.
    virtual std::unique_ptr<ListStore> MakeStore();

private:
    void OnAppMsg(AppMsg<ToManager>& msg);
    void OnShowManager();
    // Adding in slices: the next slice is posted, or, while input or painting waits
    // (which posted messages would pass), started by a timer, which comes after both.
    struct PendingAdd {
        std::vector<std::wstring> paths;
        size_t next = 0;  // the first path not read yet
        uint32_t listId = 0;
        // Code 1: the first entries replace the queue and start playing; with shuffle on
        // only once all are read (entries held meanwhile), so any of them may start.
        bool replaceQueue = false;
        std::vector<PlayEntry> held;
    };
    // Code 1: the files replace the queue and play. The first slice runs at once.
    void PlayFiles(std::vector<std::wstring> paths);
    void ScheduleAddSlice();
    void OnAddSlice();
    void RunAddSlice();
    static void CALLBACK OnAddTimer(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);

    // ModelHost: the model's way out to the player and the manager window.
    void PostPlay(std::unique_ptr<NowPlaying> item) override;
    void PostStop() override;
    bool ShuffleOn() const override;
    bool HasManagerWindow() const override;
    void RedrawItemRows(int32_t itemId) override;
    void RefreshListView(uint32_t listId, size_t count) override;
    void AddListTab(uint32_t listId, const std::wstring& name) override;
    void ListDeleted(uint32_t listId) override;

    SharedState& shared_;
    std::unique_ptr<ManagerUi> ui_;
    HWND player_ = nullptr;
    std::unique_ptr<PlayModel> model_;
    bool oleStarted_ = false;
    std::deque<PendingAdd> adds_;
    bool addScheduled_ = false;  // a slice is posted or its timer is set
    std::chrono::milliseconds addSliceTime_{30};
};
