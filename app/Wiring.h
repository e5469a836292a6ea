#pragma once
// Where the program's process-wide objects are put together: the player window gets
// the state it shares with the manager thread, the manager thread (with the manager
// window's side), the application's services and the command-line files. The program
// and the tests that run a whole player make it this way.
#include "manager/Protocol.h"

#include <memory>

class AppServices;
class CMainFrame;
class SharedState;

// A new player window object, not yet created; it deletes itself when its window goes.
CMainFrame* NewPlayerWindow(SharedState& shared, AppServices* app, std::unique_ptr<FileList> files);
