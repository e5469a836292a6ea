#pragma once
// What the manager window asks of the shell's taskbar list (ITaskbarList3) for its
// taskbar button: thumbnail buttons and a progress bar. The application makes the real
// one; tests hand in a fake. Manager thread only: the factory is called there, since the
// shell's object belongs to the thread that makes it.
#include <windows.h>
#include <shobjidl.h>

#include <functional>
#include <memory>

class TaskbarList {
public:
    virtual ~TaskbarList() = default;
    virtual HRESULT AddButtons(HWND window, UINT count, THUMBBUTTON* buttons) = 0;
    virtual HRESULT UpdateButtons(HWND window, UINT count, THUMBBUTTON* buttons) = 0;
    virtual HRESULT SetProgressState(HWND window, TBPFLAG state) = 0;
    virtual HRESULT SetProgressValue(HWND window, ULONGLONG done, ULONGLONG total) = 0;
};

// Makes the taskbar list, or null where the shell has none.
using TaskbarListFactory = std::function<std::unique_ptr<TaskbarList>()>;
