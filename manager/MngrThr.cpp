#include "manager/MngrThr.h"

#include "fw/Wnd.h"
#include "manager/SharedState.h"
#include "manager/model/PlayModel.h"
#include "res/resource.h"
#include "store/PlayStore.h"

#include <ole2.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The manager thread's own message that runs the next slice of an add.
constexpr UINT WM_ADDSLICE = WM_APP + 0x38;
constexpr UINT_PTR AddTimerId = 1;

}  // namespace

CMngrThr::CMngrThr(SharedState& shared, std::unique_ptr<ManagerUi> ui) : shared_(shared), ui_(std::move(ui)) {}

CMngrThr::~CMngrThr() = default;

bool CMngrThr::Start(HWND player)
{
    player_ = player;
    autoDelete_ = false;  // the player deletes the object after waiting for the thread
    return CreateThread(THREAD_PRIORITY_NORMAL) && MessageWindow();
}

bool CMngrThr::InitInstance()
{
    mainWnd_ = nullptr;  // closing the manager window never ends the thread

    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    srand(now.dwLowDateTime);

    oleStarted_ = SUCCEEDED(OleInitialize(nullptr));
    model_ = std::make_unique<PlayModel>(static_cast<ModelHost&>(*this), MakeStore());
    return true;
}

std::unique_ptr<ListStore> CMngrThr::MakeStore()
{
    return std::make_unique<PlayStore>();
}

int CMngrThr::ExitInstance()
{
    // Codes still queued behind code 0 are never handled, but their payloads are ours.
    MSG msg;
    while (PeekMessageW(&msg, MessageWindow(), WM_APPMSG, WM_APPMSG, PM_REMOVE))
        AppMsg<ToManager>(msg.wParam, msg.lParam);
    adds_.clear();
    if (model_) {
        model_->ReleaseLists();
        model_.reset();  // closes the database
    }
    ui_.reset();
    if (oleStarted_) {
        OleUninitialize();
        oleStarted_ = false;
    }
    return CWinThread::ExitInstance();
}

void CMngrThr::OnThreadMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_ADDSLICE) {
        OnAddSlice();
        return;
    }
    if (msg != WM_APPMSG) return;
    AppMsg<ToManager> received(wp, lp);
    OnAppMsg(received);
}

void CMngrThr::OnAppMsg(AppMsg<ToManager>& msg)
{
    switch (msg.Code()) {
        case ToManager::Quit:
            if (ui_) ui_->DestroyWindow();
            PostQuitMessage(0);
            break;
        case ToManager::PlayFiles:
            if (auto files = msg.Take<ToManager::PlayFiles>()) PlayFiles(std::move(*files));
            break;
        case ToManager::Next:
            model_->Next(msg.Value() != 0);
            break;
        case ToManager::Stopped: {
            auto report = msg.Take<ToManager::Stopped>();
            model_->Deactivate(report ? report->ticket : 0);
            break;
        }
        case ToManager::OpenFailed:
            if (auto report = msg.Take<ToManager::OpenFailed>())
                model_->SkipFailed(report->ticket, report->repeat == 2);
            break;
        case ToManager::Previous:
            model_->Previous();
            break;
        case ToManager::Start:
            model_->StartQueue();
            break;
        case ToManager::ShowManager:
            OnShowManager();
            break;
        case ToManager::ShuffleChanged:
            model_->RebuildShuffle();
            break;
        case ToManager::Duration:
            if (auto report = msg.Take<ToManager::Duration>())
                model_->SetCurrentDuration(report->ticket, report->duration);
            break;
        default:
            break;
    }
}

void CMngrThr::AddFiles(std::vector<std::wstring> paths, uint32_t listId)
{
    if (paths.empty()) return;
    adds_.push_back(PendingAdd{std::move(paths), 0, listId});
    ScheduleAddSlice();
}

void CMngrThr::CancelAdd()
{
    // A slice already on its way finds nothing left to do.
    adds_.clear();
}

void CMngrThr::ScheduleAddSlice()
{
    if (addScheduled_ || adds_.empty()) return;
    // GetMessage hands out posted messages before input and before painting, so a
    // slice that always posted the next would keep both out until the add ends.
    const bool waiting = (HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT)) & (QS_INPUT | QS_PAINT)) != 0;
    if (waiting) {
        addScheduled_ = SetTimer(MessageWindow(), AddTimerId, USER_TIMER_MINIMUM, &CMngrThr::OnAddTimer) != 0;
    } else {
        addScheduled_ = PostMessageW(MessageWindow(), WM_ADDSLICE, 0, 0) != FALSE;
    }
}

void CALLBACK CMngrThr::OnAddTimer(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    KillTimer(hwnd, id);
    // Called from DispatchMessage in whatever loop runs: no exception may leave here.
    try {
        if (auto* self = static_cast<CMngrThr*>(AfxGetThread())) self->OnAddSlice();
    } catch (...) {
        ReportCaughtException(L"add files", WM_TIMER);
    }
}

void CMngrThr::PlayFiles(std::vector<std::wstring> paths)
{
    if (paths.empty()) return;
    // What was still to be added to the queue would only be cleared with it.
    adds_.erase(
        std::remove_if(adds_.begin(), adds_.end(), [](const PendingAdd& add) { return add.listId == QUEUE_LIST_ID; }),
        adds_.end());
    PendingAdd play{std::move(paths), 0, QUEUE_LIST_ID};
    play.replaceQueue = true;
    adds_.push_front(std::move(play));
    RunAddSlice();
    ScheduleAddSlice();
}

void CMngrThr::OnAddSlice()
{
    addScheduled_ = false;
    RunAddSlice();
    ScheduleAddSlice();
}

void CMngrThr::RunAddSlice()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + addSliceTime_;
    bool timeUp = false;
    while (!adds_.empty() && !timeUp) {
        PendingAdd& add = adds_.front();
        const uint32_t listId = add.listId;
        std::vector<PlayEntry> entries = std::move(add.held);
        add.held.clear();
        while (add.next < add.paths.size() && !timeUp) {
            const size_t first = entries.size();
            model_->AddFile(add.paths[add.next++], entries);
            for (size_t i = first; i < entries.size(); ++i)
                PlayModel::ReadInfo(*entries[i].item);
            timeUp = Clock::now() >= deadline;
        }
        const bool allRead = add.next == add.paths.size();
        bool play = false;
        if (add.replaceQueue) {
            if (!allRead && (entries.empty() || ShuffleOn())) {
                add.held = std::move(entries);
                continue;
            }
            add.replaceQueue = false;  // the rest is appended to the new queue
            play = true;
        }
        if (allRead) adds_.pop_front();
        if (entries.empty()) continue;
        // Appending refreshes the shown list, and the window may do anything then, also
        // cancel or drop adds: the add is not touched after this.
        if (play) {
            model_->PlayEntries(entries);
        } else {
            model_->AppendEntries(entries, listId);
        }
    }
}

void CMngrThr::OnShowManager()
{
    if (ui_ && ui_->ShowWindow(*this)) PostAppMsg<ToPlayer::ManagerState>(player_, 1);
}

void CMngrThr::PostPlay(std::unique_ptr<NowPlaying> item)
{
    PostAppMsg<ToPlayer::Play>(player_, std::move(item));
}

void CMngrThr::PostStop()
{
    // As the accelerator would send it.
    if (player_) PostMessageW(player_, WM_COMMAND, MAKEWPARAM(ID_PLAY_STOP, 1), 0);
}

bool CMngrThr::ShuffleOn() const
{
    return shared_.shuffle.load(std::memory_order_relaxed);
}

bool CMngrThr::HasManagerWindow() const
{
    return ui_ && ui_->HasWindow();
}

void CMngrThr::RedrawItemRows(int32_t itemId)
{
    if (ui_) ui_->RedrawItemRows(itemId);
}

void CMngrThr::RefreshListView(uint32_t listId, size_t count)
{
    if (ui_) ui_->RefreshListView(listId, count);
}

void CMngrThr::AddListTab(uint32_t listId, const std::wstring& name)
{
    if (ui_) ui_->AddListTab(listId, name);
}

void CMngrThr::ListDeleted(uint32_t listId)
{
    // The rest of an add to the list has nowhere to go; a list made later may even get
    // the same id.
    adds_.erase(
        std::remove_if(adds_.begin(), adds_.end(), [listId](const PendingAdd& add) { return add.listId == listId; }),
        adds_.end());
}
