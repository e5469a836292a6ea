#pragma once
// The shell's taskbar list (ITaskbarList3) behind the manager window's taskbar button.
// Made on the manager thread; New gives null where the shell has none (Wine's may lack
// it), and the window then goes without thumbnail buttons and progress.
#include "fw/ComPtr.h"
#include "managerui/TaskbarList.h"

class ShellTaskbarList : public TaskbarList {
public:
    static std::unique_ptr<TaskbarList> New();

    HRESULT AddButtons(HWND window, UINT count, THUMBBUTTON* buttons) override;
    HRESULT UpdateButtons(HWND window, UINT count, THUMBBUTTON* buttons) override;
    HRESULT SetProgressState(HWND window, TBPFLAG state) override;
    HRESULT SetProgressValue(HWND window, ULONGLONG done, ULONGLONG total) override;

private:
    explicit ShellTaskbarList(ComPtr<ITaskbarList3> list) : list_(std::move(list)) {}
    ComPtr<ITaskbarList3> list_;
};
