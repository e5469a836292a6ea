#include "fw/App.h"

CWinApp::CWinApp()
{
    autoDelete_ = false;
}

CWinApp::~CWinApp() = default;

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::WinMain(HINSTANCE instance, int showCmd)
{
    instance_ = instance;
    showCmd_ = showCmd;
    AttachToCurrentThread();
    if (!InitInstance()) {
        // The main window may exist already; it goes with the object.
        return ExitInstance();
    }
    return Run();
}
