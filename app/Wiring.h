#pragma once
// Where the program's process-wide objects are put together: the player window gets
// the state it shares with the manager thread, the manager thread (with the manager
// window's side), the application's services, the command-line files and the parts of
// the system it is wired to. The program and the tests that run a whole player make it
// this way; tests hand in fakes of the system's parts, or none.
#include "manager/Protocol.h"
#include "managerui/TaskbarList.h"
#include "player/MediaControls.h"

#include <memory>

class AppServices;
class CMainFrame;
class SharedState;

// The system's parts the windows are wired to; each may be missing.
struct SystemParts {
    std::unique_ptr<MediaControls> mediaControls;
    TaskbarListFactory taskbar;  // called on the manager thread
};

// The program's: the system's media transport controls and the shell's taskbar list.
SystemParts RealSystemParts();

// A new player window object, not yet created; it deletes itself when its window goes.
CMainFrame* NewPlayerWindow(SharedState& shared, AppServices* app, std::unique_ptr<FileList> files,
                            SystemParts parts = {});
