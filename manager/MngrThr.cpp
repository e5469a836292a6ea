#include "manager/MngrThr.h"

#include "fw/Wnd.h"
#include "manager/PathExpansion.h"
#include "manager/SharedState.h"
#include "manager/media/FileBytes.h"
#include "manager/media/PlaylistWriter.h"
#include "manager/model/PlayModel.h"
#include "res/resource.h"
#include "store/PlayStore.h"

#include <ole2.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT_PTR ApplyTimerId = 1;
// How long the thread's end waits for reader threads to finish the reads under way,
// and then for job threads (a walk stops between files; a list being written ends).
constexpr std::chrono::milliseconds kReaderExitWait{1000};
constexpr std::chrono::milliseconds kJobExitWait{250};

std::u16string U16(const std::wstring& text)
{
    return std::u16string(text.begin(), text.end());
}

}  // namespace

CMngrThr::CMngrThr(SharedState& shared, std::unique_ptr<ManagerUi> ui)
    : shared_(shared), ui_(std::move(ui)), mediaReader_(ReadMediaInfo)
{
}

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
    reader_ = std::make_unique<AddReader>(MessageWindow(), mediaReader_);
    jobs_ = std::make_unique<JobThreads>(MessageWindow());
    return true;
}

std::unique_ptr<ListStore> CMngrThr::MakeStore()
{
    return std::make_unique<PlayStore>();
}

int CMngrThr::ExitInstance()
{
    // No reader or job posts from now on; one stuck in a read is left behind.
    if (jobs_) jobs_->Stop(std::chrono::milliseconds(0));
    if (reader_) reader_->Stop(kReaderExitWait);
    if (jobs_) jobs_->Stop(kJobExitWait);
    // Codes still queued behind code 0 are never handled, but their payloads are ours.
    MSG msg;
    while (PeekMessageW(&msg, MessageWindow(), WM_APPMSG, WM_APPMSG, PM_REMOVE))
        AppMsg<ToManager>(msg.wParam, msg.lParam);
    adds_.clear();
    unread_.clear();
    reader_.reset();
    jobs_.reset();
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
                model_->SkipFailed(report->ticket, report->repeat == 2, report->error);
            break;
        case ToManager::Opened:
            if (auto report = msg.Take<ToManager::Opened>()) model_->Opened(report->ticket);
            break;
        case ToManager::Previous:
            model_->Previous();
            break;
        case ToManager::Start:
            model_->StartQueue();
            break;
        case ToManager::Resume:
            model_->Resume();
            break;
        case ToManager::Position:
            if (auto report = msg.Take<ToManager::Position>()) model_->SavePosition(report->ticket, report->position);
            break;
        case ToManager::ShowManager:
            OnShowManager();
            break;
        case ToManager::ShuffleChanged:
            model_->RebuildShuffle();
            break;
        case ToManager::PlayState:
            if (ui_ && ui_->HasWindow()) ui_->ShowPlaying(msg.Value() != 0);
            break;
        case ToManager::Duration:
            if (auto report = msg.Take<ToManager::Duration>())
                model_->SetCurrentDuration(report->ticket, report->duration);
            break;
        case ToManager::FilesRead:
            if (auto reads = msg.Take<ToManager::FilesRead>()) {
                reader_->Received();
                for (FileEntries& read : *reads)
                    OnFileRead(std::move(read));
            }
            break;
        case ToManager::AddExpanded:
            if (auto expanded = msg.Take<ToManager::AddExpanded>()) OnAddExpanded(std::move(*expanded));
            break;
        case ToManager::ListSaved:
            if (auto saved = msg.Take<ToManager::ListSaved>()) OnListSaved(*saved);
            break;
        default:
            break;
    }
}

void CMngrThr::AddFiles(std::vector<std::wstring> paths, uint32_t listId)
{
    if (paths.empty()) return;
    PendingAdd add;
    add.ticket = ++lastAddTicket_;
    add.listId = listId;
    Expand(add, std::move(paths));
    adds_.push_back(std::move(add));
    StartFrontAdd();
    ReportAddProgress();
}

void CMngrThr::Expand(PendingAdd& add, std::vector<std::wstring> paths)
{
    // Telling a folder or a playlist file from a media file takes the disk, which the
    // manager thread never waits for: names that tell are taken as they are.
    if (std::any_of(paths.begin(), paths.end(), &PathExpansion::NeedsDisk)) {
        add.expansion =
            jobs_->Start<ToManager::AddExpanded>([ticket = add.ticket, paths](const std::atomic<bool>& stop) {
                PathExpansion expansion(stop);
                for (const std::wstring& path : paths)
                    expansion.Add(path);
                auto expanded = std::make_unique<ExpandedAdd>();
                expanded->add = ticket;
                expanded->items = std::move(expansion.Items());
                expanded->remote = expansion.Remote();
                return expanded;
            });
        if (add.expansion != 0) return;
    }
    // Without a job thread the paths go to the readers as they are.
    for (std::wstring& path : paths)
        add.files.push_back(MediaFields{std::move(path)});
}

void CMngrThr::OnAddExpanded(ExpandedAdd expanded)
{
    auto add =
        std::find_if(adds_.begin(), adds_.end(), [&expanded](const PendingAdd& a) { return a.ticket == expanded.add; });
    // An add stopped or dropped meanwhile is gone.
    if (add == adds_.end() || add->expansion == 0) return;
    add->expansion = 0;
    add->files = std::move(expanded.items);
    add->remote = expanded.remote;
    if (add == adds_.begin()) StartFrontAdd();
}

void CMngrThr::CancelAdd()
{
    DropAdds([](const PendingAdd&) { return true; });
}

template <class Pred>
void CMngrThr::DropAdds(Pred pred)
{
    for (auto add = adds_.begin(); add != adds_.end();) {
        if (!pred(*add)) {
            ++add;
            continue;
        }
        reader_->Drop(add->ticket);
        if (add->expansion != 0) jobs_->Cancel(add->expansion);
        unread_.erase(unread_.lower_bound({add->ticket, 0}), unread_.lower_bound({add->ticket + 1, 0}));
        add = adds_.erase(add);
    }
    StartFrontAdd();
    ReportAddProgress();
}

void CMngrThr::PlayFiles(std::vector<std::wstring> paths)
{
    if (paths.empty()) return;
    // What was still to be added to the queue would only be cleared with it.
    DropAdds([](const PendingAdd& add) { return add.listId == QUEUE_LIST_ID; });
    // The add under way waits its turn behind this one: its paths not being read yet
    // leave the readers' queue, so these are read first.
    if (!adds_.empty()) {
        PendingAdd& waiting = adds_.front();
        reader_->Drop(waiting.ticket);
        waiting.requested = waiting.next;
        waiting.waitingSince = Clock::time_point();
    }
    PendingAdd play;
    play.ticket = ++lastAddTicket_;
    play.listId = QUEUE_LIST_ID;
    play.replaceQueue = true;
    Expand(play, std::move(paths));
    adds_.push_front(std::move(play));
    StartFrontAdd();
}

void CMngrThr::StartFrontAdd()
{
    if (adds_.empty()) return;
    PendingAdd& add = adds_.front();
    // Under way already, or its files are not known yet.
    if (add.waitingSince != Clock::time_point() || add.expansion != 0) return;
    std::vector<AddReader::Request> requests;
    RequestReads(add, requests);
    reader_->Read(std::move(requests));
    // Its entries are applied as their reads come back, or after the grace; an add of
    // no files (a folder without media) ends at once.
    ScheduleApply(add.files.empty() ? Clock::duration::zero() : Clock::duration(readGrace_));
}

void CMngrThr::RequestReads(PendingAdd& add, std::vector<AddReader::Request>& requests)
{
    if (add.waitingSince == Clock::time_point()) add.waitingSince = Clock::now();
    while (add.requested < add.files.size() && add.requested < add.next + readAhead_) {
        const size_t index = add.requested++;
        // A file read before the add was set aside is not read again.
        if (add.read.count(index) == 0) requests.push_back(AddReader::Request{add.ticket, index, add.files[index]});
    }
}

void CMngrThr::OnFileRead(FileEntries read)
{
    auto add = std::find_if(adds_.begin(), adds_.end(), [&read](const PendingAdd& a) { return a.ticket == read.add; });
    if (add != adds_.end() && read.index >= add->next) {
        add->read[read.index] = std::move(read.entries);
        if (add == adds_.begin() && read.index == add->next) ScheduleApply(Clock::duration::zero());
        return;
    }
    // A media file whose entry went in without its read: the entry takes it now.
    if (read.entries.size() != 1) return;
    if (add != adds_.end()) {
        auto held = add->heldUnread.find(read.index);
        if (held != add->heldUnread.end()) {
            PlayModel::TakeInfo(*held->second, read.entries.front());
            add->heldUnread.erase(held);
            return;
        }
    }
    // Stored already; an add stopped or dropped has none here.
    auto unread = unread_.find({read.add, read.index});
    if (unread == unread_.end()) return;
    const int32_t itemId = unread->second;
    unread_.erase(unread);
    model_->UpdateItemInfo(itemId, read.entries.front());
}

void CMngrThr::ScheduleApply(Clock::duration delay)
{
    const Clock::time_point due = Clock::now() + delay;
    if (applyDue_ != Clock::time_point() && applyDue_ <= due) return;
    // A timer comes after posted messages, input and painting: the window keeps
    // answering, and the reads that came back meanwhile are applied together.
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(delay).count();
    const UINT elapse = static_cast<UINT>(std::max<long long>(ms, USER_TIMER_MINIMUM));
    if (SetTimer(MessageWindow(), ApplyTimerId, elapse, &CMngrThr::OnApplyTimer)) applyDue_ = due;
}

void CALLBACK CMngrThr::OnApplyTimer(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    KillTimer(hwnd, id);
    // Called from DispatchMessage in whatever loop runs: no exception may leave here.
    try {
        if (auto* self = static_cast<CMngrThr*>(AfxGetThread())) {
            self->applyDue_ = Clock::time_point();
            self->ApplyReads();
        }
    } catch (...) {
        ReportCaughtException(L"add files", WM_TIMER);
    }
}

void CMngrThr::ApplyReads()
{
    bool flushed = false;  // reads not sent yet were asked for: they are waited for
    while (!adds_.empty()) {
        PendingAdd& add = adds_.front();
        if (add.expansion != 0) break;  // OnAddExpanded starts it
        std::vector<AddReader::Request> requests;
        RequestReads(add, requests);
        const Clock::time_point now = Clock::now();
        bool slowRead = false;
        std::vector<PlayEntry> entries = std::move(add.held);
        add.held.clear();
        std::map<size_t, ItemRef> unread = std::move(add.heldUnread);
        add.heldUnread.clear();
        while (add.next < add.files.size()) {
            auto got = add.read.find(add.next);
            if (got != add.read.end()) {
                for (MediaFields& fields : got->second)
                    entries.push_back(PlayModel::NewEntry(std::move(fields)));
                add.read.erase(got);
            } else if (!AddReader::IsSheet(add.files[add.next]) && now - add.waitingSince >= readGrace_) {
                // Its read may be back but not sent yet: that comes first.
                if (flushed || reader_->PostPending()) {
                    flushed = true;
                    ScheduleApply(Clock::duration::zero());
                    break;
                }
                // A slow media file does not hold back the rest: it goes in with what is
                // known without reading it, and takes its read when that comes.
                MediaFields known = add.files[add.next];
                if (known.duration <= 0 && known.end > known.begin) known.duration = known.end - known.begin;
                entries.push_back(PlayModel::NewEntry(std::move(known)));
                unread.emplace(add.next, entries.back().item);
                slowRead = true;
            } else {
                // A CUE sheet's entries are only known once it is read: the rest waits.
                break;
            }
            ++add.next;
            add.waitingSince = now;
            RequestReads(add, requests);
        }
        reader_->Read(std::move(requests));
        if (slowRead) reader_->StandInForSlowReads(readGrace_);
        const bool allIn = add.next == add.files.size();
        if (add.replaceQueue && !allIn && (entries.empty() || ShuffleOn())) {
            add.held = std::move(entries);
            add.heldUnread = std::move(unread);
            break;
        }
        const bool play = add.replaceQueue;
        add.replaceQueue = false;  // the rest is appended to the new queue
        const uint64_t ticket = add.ticket;
        const uint32_t listId = add.listId;
        const size_t remote = add.remote;
        if (allIn) {
            adds_.pop_front();
            if (ui_ && ui_->HasWindow()) ui_->ShowRemoteLeftOut(remote);
        }
        if (entries.empty()) {
            if (allIn) continue;
            break;
        }
        // Appending refreshes the shown list, and the window may do anything then, also
        // stop or drop adds: the add is looked for again afterwards.
        if (play) {
            model_->PlayEntries(entries);
        } else {
            model_->AppendEntries(entries, listId);
        }
        const bool kept = allIn || std::any_of(adds_.begin(), adds_.end(),
                                               [ticket](const PendingAdd& a) { return a.ticket == ticket; });
        if (!kept) continue;
        for (const auto& [index, item] : unread) {
            if (item->id != 0) unread_[{ticket, index}] = item->id;
        }
    }
    ReportAddProgress();
    // The add first in line waits for the read of a media file only as long as the grace.
    if (adds_.empty()) return;
    const PendingAdd& add = adds_.front();
    if (add.next < add.files.size() && add.read.count(add.next) == 0 && !AddReader::IsSheet(add.files[add.next]))
        ScheduleApply(add.waitingSince + readGrace_ - Clock::now());
}

void CMngrThr::ReportAddProgress()
{
    if (!ui_ || !ui_->HasWindow()) return;
    size_t done = 0, total = 0;
    bool known = true;  // a folder still being walked has no count yet
    for (const PendingAdd& add : adds_) {
        if (add.expansion != 0) known = false;
        done += add.next;
        total += add.files.size();
    }
    ui_->ShowAddProgress(!adds_.empty(), done, known ? total : 0);
}

uint32_t CMngrThr::SaveList(uint32_t listId, const std::wstring& path)
{
    const PlayList* list = model_->GetList(listId);
    if (!list) return ERROR_NOT_FOUND;
    std::vector<PlaylistEntry> entries;
    entries.reserve(list->Count());
    for (const PlayEntry& entry : *list) {
        const PlayItem& item = *entry.item;
        PlaylistEntry& out = entries.emplace_back();
        out.location = U16(item.path);
        out.title = U16(item.title);
        out.artist = U16(item.artist);
        out.album = U16(item.album);
        out.track = item.track;
        out.duration = item.duration;
        out.begin = item.begin;
        out.end = item.end;
    }
    const JobThreads::JobId job = jobs_->Start<ToManager::ListSaved>([entries, path](const std::atomic<bool>&) {
        auto saved = std::make_unique<SavedList>();
        saved->path = path;
        saved->error = WriteFileBytes(path, WriteM3u8(entries, U16(path)));
        return saved;
    });
    return job != 0 ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY;
}

void CMngrThr::OnListSaved(const SavedList& saved)
{
    if (saved.error != 0 && ui_ && ui_->HasWindow()) ui_->ShowSaveFailed(saved.path, saved.error);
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

bool CMngrThr::ListTabs(std::vector<ListHeader>& tabs) const
{
    return ui_ && ui_->ListTabs(tabs);
}

void CMngrThr::CaptureView(ViewState& view) const
{
    if (ui_) ui_->CaptureView(view);
}

void CMngrThr::ShowRestored(const std::vector<ListHeader>& tabs, const ViewState& view)
{
    if (ui_) ui_->ShowRestored(tabs, view);
}

void CMngrThr::ListDeleted(uint32_t listId)
{
    // The rest of an add to the list has nowhere to go; a list made later may even get
    // the same id.
    DropAdds([listId](const PendingAdd& add) { return add.listId == listId; });
}
