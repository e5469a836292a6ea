#pragma once
// The application object: the main thread's CWinThread. Exactly one exists, created
// statically; wWinMain runs it.
#include "fw/Thread.h"

class CWinApp : public CWinThread {
public:
    CWinApp();
    ~CWinApp() override;

    // The start sequence of the main thread: InitInstance, then the message loop, or
    // ExitInstance at once when InitInstance fails.
    int WinMain(HINSTANCE instance, int showCmd);

    bool InitInstance() override;

    HINSTANCE instance_ = nullptr;
    int showCmd_ = SW_SHOWNORMAL;
};
