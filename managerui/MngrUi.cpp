/*
 * Opens, raises and destroys the manager window and passes the model's changes on to it. A slot
 * shared with the frame tells whether there is a window: ShowWindow hands it to the new frame, and
 * the other calls test it first, so that without a window they do nothing. The playing state and
 * the progress of adding go to the frame's taskbar object.
 */
#include "managerui/MngrUi.h"

#include "res/resource.h"

bool CMngrUi::ShowWindow(CMngrThr& thread)
{
    // A window that is already there is brought to the front. False means that no new window was
    // made, which covers a failed creation too.
    if (slot_.frame) {
        SetForegroundWindow(slot_.frame->hwnd_);
        return false;
    }
    auto* frame = new CMngrFrm(thread, slot_, app_, taskbar_);
    if (!frame->LoadFrame(IDR_MNGRFRAME, WS_OVERLAPPEDWINDOW, nullptr)) {
        delete frame;
        return false;
    }
    ::ShowWindow(frame->hwnd_, SW_SHOWNORMAL);
    SetForegroundWindow(frame->hwnd_);
    return true;
}

void CMngrUi::DestroyWindow()
{
    if (slot_.frame) slot_.frame->DestroyWindow();
}

void CMngrUi::RedrawItemRows(int32_t itemId)
{
    if (slot_.frame) slot_.frame->RedrawItemRows(itemId);
}

void CMngrUi::RefreshListView(uint32_t listId, size_t count)
{
    if (slot_.frame) slot_.frame->RefreshListView(listId, count);
}

void CMngrUi::AddListTab(uint32_t listId, const std::wstring& name)
{
    if (slot_.frame) slot_.frame->AddListTab(listId, name);
}

void CMngrUi::ShowRemoteLeftOut(size_t count)
{
    if (slot_.frame) slot_.frame->ShowRemoteLeftOut(count);
}

void CMngrUi::ShowSaveFailed(const std::wstring& path, uint32_t error)
{
    if (slot_.frame) slot_.frame->ShowSaveFailed(path, error);
}

void CMngrUi::ShowPlaying(bool playing)
{
    if (slot_.frame) slot_.frame->Taskbar().ShowPlaying(playing);
}

void CMngrUi::ShowAddProgress(bool adding, size_t done, size_t total)
{
    if (slot_.frame) slot_.frame->Taskbar().ShowProgress(adding, done, total);
}

// False without a window; tabs is then left as it was.
bool CMngrUi::ListTabs(std::vector<ListHeader>& tabs) const
{
    return slot_.frame && slot_.frame->ListTabs(tabs);
}

void CMngrUi::CaptureView(ViewState& view) const
{
    if (slot_.frame) slot_.frame->CaptureView(view);
}

void CMngrUi::ShowRestored(const std::vector<ListHeader>& tabs, const ViewState& view)
{
    if (slot_.frame) slot_.frame->ShowRestored(tabs, view);
}
