#include "manager/MngrThr.h"

#include "manager/SharedState.h"
#include "manager/model/PlayModel.h"
#include "res/resource.h"
#include "store/PlayStore.h"

#include <ole2.h>

#include <cstdlib>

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
            if (auto files = msg.Take<ToManager::PlayFiles>()) model_->PlayFiles(*files);
            break;
        case ToManager::Next:
            model_->Next(msg.Value() != 0);
            break;
        case ToManager::Stopped: {
            auto report = msg.Take<ToManager::Stopped>();
            model_->Deactivate(report ? report->ticket : 0);
            break;
        }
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
    std::vector<PlayEntry> entries;
    for (const std::wstring& path : paths)
        model_->AddFile(path, entries);
    if (!entries.empty()) model_->AppendEntries(entries, listId);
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
