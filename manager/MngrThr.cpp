#include "manager/MngrThr.h"

#include "manager/model/PlayModel.h"
#include "managerui/MngrFrm.h"
#include "player/MainFrame.h"
#include "res/resource.h"

#include <ole2.h>

#include <cstdlib>

CMngrThr* MngrThread = nullptr;

CMngrThr::CMngrThr() = default;

CMngrThr::~CMngrThr()
{
    if (MngrThread == this) MngrThread = nullptr;
}

bool CMngrThr::InitInstance()
{
    m_bAutoDelete = false;  // the player deletes the object after waiting for the thread
    m_pMainWnd = nullptr;   // closing the manager window never ends the thread
    MngrThread = this;

    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    srand(now.dwLowDateTime);

    oleStarted_ = SUCCEEDED(OleInitialize(nullptr));
    model_ = std::make_unique<PlayModel>(static_cast<ModelHost&>(*this));  // the store opens on first use
    return true;
}

int CMngrThr::ExitInstance()
{
    // Codes still queued behind code 0 are never handled, but their payloads are ours.
    MSG msg;
    while (PeekMessageW(&msg, MessageWindow(), WM_APPMSG, WM_APPMSG, PM_REMOVE)) DiscardAppMsg(msg.wParam, msg.lParam);
    if (model_) {
        model_->ReleaseLists();
        model_->Store().Close();
        model_.reset();
    }
    if (oleStarted_) {
        OleUninitialize();
        oleStarted_ = false;
    }
    return CWinThread::ExitInstance();
}

void CMngrThr::OnThreadMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_APPMSG) OnAppMsg(wp, lp);
}

void CMngrThr::OnAppMsg(WPARAM code, LPARAM lp)
{
    switch (code) {
    case APPMSG_QUIT:
        if (MngrFrame) MngrFrame->DestroyWindow();
        PostQuitMessage(0);
        break;
    case APPMSG_PLAYFILES:
        if (auto files = AdoptPayload<FileList>(lp)) model_->PlayFiles(*files);
        break;
    case APPMSG_NEXT:
        model_->Next(lp != 0);
        break;
    case APPMSG_STOPPED:
        model_->Deactivate();
        break;
    case APPMSG_PREVIOUS:
        model_->Previous();
        break;
    case APPMSG_START:
        model_->StartQueue();
        break;
    case APPMSG_SHOWMANAGER:
        OnShowManager();
        break;
    case APPMSG_SHUFFLECHANGED:
        model_->RebuildShuffle();
        break;
    case APPMSG_DURATION:
        if (auto duration = AdoptPayload<int64_t>(lp)) model_->SetCurrentDuration(*duration);
        break;
    default:
        break;
    }
}

void CMngrThr::DiscardAppMsg(WPARAM code, LPARAM lp)
{
    if (code == APPMSG_PLAYFILES) AdoptPayload<FileList>(lp);
    if (code == APPMSG_DURATION) AdoptPayload<int64_t>(lp);
}

void CMngrThr::OnShowManager()
{
    if (MngrFrame) {
        SetForegroundWindow(MngrFrame->m_hWnd);
        return;
    }
    auto* frame = new CMngrFrm;
    if (!frame->LoadFrame(IDR_MNGRFRAME, WS_OVERLAPPEDWINDOW, nullptr)) {
        delete frame;
        return;
    }
    ShowWindow(frame->m_hWnd, SW_SHOWNORMAL);
    SetForegroundWindow(frame->m_hWnd);
    if (MainFrame) PostMessageW(MainFrame->m_hWnd, WM_APPMSG, APPMSG_MANAGERSTATE, 1);
}

void CMngrThr::PostPlay(std::unique_ptr<NowPlaying> item)
{
    if (!MainFrame) return;
    if (item)
        PostPayload(MainFrame->m_hWnd, WM_APPMSG, APPMSG_PLAY, std::move(item));
    else
        PostMessageW(MainFrame->m_hWnd, WM_APPMSG, APPMSG_PLAY, 0);
}

void CMngrThr::PostStop()
{
    // As the accelerator would send it.
    if (MainFrame) PostMessageW(MainFrame->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_PLAYER_STOP, 1), 0);
}

bool CMngrThr::ShuffleOn() const
{
    return MainFrame && MainFrame->ShuffleOn();
}

bool CMngrThr::HasManagerWindow() const
{
    return MngrFrame != nullptr;
}

void CMngrThr::RedrawItemRows(int32_t)
{
    // The manager window has no item list yet.
}

void CMngrThr::RefreshListView(uint32_t, size_t)
{
}

void CMngrThr::AddListTab(uint32_t, const std::wstring&)
{
}
