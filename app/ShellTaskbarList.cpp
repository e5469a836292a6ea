#include "app/ShellTaskbarList.h"

std::unique_ptr<TaskbarList> ShellTaskbarList::New()
{
    ComPtr<ITaskbarList3> list;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&list))) ||
        FAILED(list->HrInit()))
        return nullptr;
    return std::unique_ptr<TaskbarList>(new ShellTaskbarList(std::move(list)));
}

HRESULT ShellTaskbarList::AddButtons(HWND window, UINT count, THUMBBUTTON* buttons)
{
    return list_->ThumbBarAddButtons(window, count, buttons);
}

HRESULT ShellTaskbarList::UpdateButtons(HWND window, UINT count, THUMBBUTTON* buttons)
{
    return list_->ThumbBarUpdateButtons(window, count, buttons);
}

HRESULT ShellTaskbarList::SetProgressState(HWND window, TBPFLAG state)
{
    return list_->SetProgressState(window, state);
}

HRESULT ShellTaskbarList::SetProgressValue(HWND window, ULONGLONG done, ULONGLONG total)
{
    return list_->SetProgressValue(window, done, total);
}
