#include "manager/MngrThr.h"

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

BOOL CMngrThr::InitInstance()
{
    m_bAutoDelete = false;  // the player deletes the object after waiting for the thread
    m_pMainWnd = nullptr;   // closing the manager window never ends the thread
    MngrThread = this;

    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    srand(now.dwLowDateTime);

    oleStarted_ = SUCCEEDED(OleInitialize(nullptr));
    return TRUE;
}

int CMngrThr::ExitInstance()
{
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
    case APPMSG_PLAYFILES: {
        auto files = AdoptPayload<FileList>(lp);
        break;
    }
    case APPMSG_NEXT:
    case APPMSG_PREVIOUS:
        PostNothingToPlay();
        break;
    case APPMSG_SHOWMANAGER:
        OnShowManager();
        break;
    case APPMSG_DURATION: {
        auto duration = AdoptPayload<int64_t>(lp);
        break;
    }
    default:
        break;
    }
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

void CMngrThr::PostNothingToPlay()
{
    if (MainFrame) PostMessageW(MainFrame->m_hWnd, WM_APPMSG, APPMSG_PLAY, 0);
}
