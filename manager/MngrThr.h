#pragma once
// The manager thread: owns the playlist model, the database and the manager window,
// and answers the player's WM_APPMSG codes.
#include "fw/Thread.h"
#include "manager/AddReader.h"
#include "manager/JobThreads.h"
#include "manager/ManagerUi.h"
#include "manager/Protocol.h"
#include "manager/media/MediaInfo.h"
#include "manager/model/ItemRef.h"
#include "manager/model/ModelHost.h"
#include "manager/model/PlayEntry.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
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
    // Adds the files, in order, at the end of the list: a folder gives the media files
    // below it and a playlist file the entries it lists (PathExpansion, on a job thread,
    // before anything is read), a ".cue" file gives one entry per track, any other file
    // one entry. Used by the manager window for Add Files, Add Folder, dropped and
    // pasted files. Returns at once: reader threads read the files, and the entries are
    // stored and appended in the order of the files as the reads come back, with the
    // window's messages handled in between. A media file whose read takes longer than
    // the grace goes in at its place with its file name as title, so the rest can
    // follow; its row takes the read's texts when the read returns. Adds run one after
    // the other in the order they were asked for; an add whose list is deleted is
    // dropped. When an add is in, the manager window is told how many entries of
    // playlist files it left out as on the web.
    void AddFiles(std::vector<std::wstring> paths, uint32_t listId);
    // Whether an add is still under way, and stopping it (the entries added so far
    // stay; its reads, and the walk of its folders, that come back later are dropped).
    bool Adding() const { return !adds_.empty(); }
    void CancelAdd();
    // Before Start: the function that reads one media file's fields for adds, on the
    // reader threads (ReadMediaInfo unless a test hands in another).
    void SetMediaReader(MediaReader read) { mediaReader_ = std::move(read); }
    // How long the entries after a media file wait for its read; tests make it short.
    void SetReadGrace(std::chrono::milliseconds grace) { readGrace_ = grace; }
    // How many paths may be read ahead of the entries applied; tests make it small to
    // see an add arrive in many steps.
    void SetReadAhead(size_t paths) { readAhead_ = paths; }
    // Writes the list's entries to an M3U8 file at path (WriteM3u8) on a job thread; the
    // manager window is told when that fails. Returns 0 once the write is under way, or
    // the system's error code why it is not (the list cannot be loaded, no thread).
    uint32_t SaveList(uint32_t listId, const std::wstring& path);
    HWND PlayerWindow() const { return player_; }
    SharedState& Shared() const { return shared_; }

protected:
    // The store the model is made with: the database in the documents folder. A test
    // hands in one of its own.
    virtual std::unique_ptr<ListStore> MakeStore();

private:
    using Clock = std::chrono::steady_clock;

    void OnAppMsg(AppMsg<ToManager>& msg);
    void OnShowManager();
    struct PendingAdd {
        uint64_t ticket = 0;
        // The files to read: the paths given, or what they stand for once expanded.
        std::vector<MediaFields> files;
        // The job expanding the paths into files; 0 once they are in files.
        JobThreads::JobId expansion = 0;
        size_t remote = 0;  // entries of playlist files left out as on the web
        uint32_t listId = 0;
        // Code 1: the first entries replace the queue and start playing; with shuffle on
        // only once all are in (entries held meanwhile), so any of them may start.
        bool replaceQueue = false;
        size_t next = 0;       // the first file whose entries are not applied yet
        size_t requested = 0;  // the files from next to here are with the readers
        // Since when the file at next is waited for; unset while the add waits its turn.
        Clock::time_point waitingSince;
        std::map<size_t, std::vector<MediaFields>> read;  // reads back, by file number
        std::vector<PlayEntry> held;
        // Entries held that went in without their read, by file number.
        std::map<size_t, ItemRef> heldUnread;
    };
    // Code 1: the files replace the queue and play.
    void PlayFiles(std::vector<std::wstring> paths);
    // The add's files: the paths as they are when their names tell what they are, else
    // what a job thread's PathExpansion makes of them, which comes back as
    // ToManager::AddExpanded.
    void Expand(PendingAdd& add, std::vector<std::wstring> paths);
    void OnAddExpanded(ExpandedAdd expanded);
    void OnListSaved(const SavedList& saved);
    // Hands the first add's paths to the readers when it has not started yet.
    void StartFrontAdd();
    // The add's files up to the read-ahead that the readers have not been given yet.
    void RequestReads(PendingAdd& add, std::vector<AddReader::Request>& requests);
    // A reader's result: kept for its add, or given to the entry that went in without it.
    void OnFileRead(FileEntries read);
    // Stores and appends, in order, what the reads let through, and waits for the rest.
    void ApplyReads();
    // ApplyReads runs after delay, or sooner when it is already due sooner.
    void ScheduleApply(Clock::duration delay);
    static void CALLBACK OnApplyTimer(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);
    // Tells the manager window how far the adds under way are, or that none is.
    void ReportAddProgress();
    // Drops adds; their reads still under way are dropped when they come back.
    template <class Pred>
    void DropAdds(Pred pred);

    // ModelHost: the model's way out to the player and the manager window.
    void PostPlay(std::unique_ptr<NowPlaying> item) override;
    void PostStop() override;
    bool ShuffleOn() const override;
    bool HasManagerWindow() const override;
    void RedrawItemRows(int32_t itemId) override;
    void RefreshListView(uint32_t listId, size_t count) override;
    void AddListTab(uint32_t listId, const std::wstring& name) override;
    void ListDeleted(uint32_t listId) override;
    bool ListTabs(std::vector<ListHeader>& tabs) const override;
    void CaptureView(ViewState& view) const override;
    void ShowRestored(const std::vector<ListHeader>& tabs, const ViewState& view) override;

    SharedState& shared_;
    std::unique_ptr<ManagerUi> ui_;
    HWND player_ = nullptr;
    std::unique_ptr<PlayModel> model_;
    bool oleStarted_ = false;
    MediaReader mediaReader_;
    std::unique_ptr<AddReader> reader_;
    std::unique_ptr<JobThreads> jobs_;
    std::chrono::milliseconds readGrace_{1000};
    size_t readAhead_ = 512;
    std::deque<PendingAdd> adds_;
    uint64_t lastAddTicket_ = 0;
    // Stored entries that went in without their read: (add ticket, file number) → the
    // item's id. An id, not a reference: the item may be removed meanwhile.
    std::map<std::pair<uint64_t, size_t>, int32_t> unread_;
    Clock::time_point applyDue_;  // when the apply timer fires; unset while none is set
};
