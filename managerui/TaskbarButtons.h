#pragma once
// The manager window's taskbar button: Previous, Play/Pause and Next thumbnail buttons,
// whose clicks are the player's commands, and the progress of an add. The shell takes
// buttons only once the taskbar button exists, which it says with the registered
// message "TaskbarButtonCreated" (again after Explorer restarts). Without a taskbar
// list (a shell without one, or none handed in) everything here does nothing. Manager
// thread only.
#include "fw/GdiHolders.h"
#include "managerui/TaskbarList.h"

#include <cstddef>

class CTaskbarButtons {
public:
    explicit CTaskbarButtons(TaskbarListFactory factory) : factory_(std::move(factory)) {}

    // The registered message "TaskbarButtonCreated".
    static UINT ButtonCreatedMessage();
    // The player's command of a thumbnail button's id (WM_COMMAND with THBN_CLICKED), or 0.
    static UINT CommandOf(UINT buttonId);

    // The window whose taskbar button this is, and the dpi its icons are drawn at.
    void Attach(HWND window, UINT dpi);
    // The window is on a monitor of another dpi: the icons are drawn again at its size
    // and the buttons shown take them.
    void OnDpiChanged(UINT dpi);
    void Detach();
    // "TaskbarButtonCreated": the taskbar list is made when needed, and the buttons added.
    void OnButtonCreated();
    // Play/Pause shows Pause while the player plays, Play otherwise.
    void ShowPlaying(bool playing);
    // An add's progress: done of total files applied (total 0: not known yet); adding
    // false ends the progress.
    void ShowProgress(bool adding, size_t done, size_t total);

private:
    static constexpr UINT kButtonCount = 3;
    struct Icons {
        UniqueIcon previous, play, pause, next;
    };
    void MakeIcons(UINT dpi);
    void FillButtons(THUMBBUTTON (&buttons)[kButtonCount]) const;

    TaskbarListFactory factory_;
    std::unique_ptr<TaskbarList> list_;
    HWND window_ = nullptr;
    bool added_ = false;
    bool playing_ = false;
    Icons icons_;
    UINT iconDpi_ = 0;
};
