#include "fw/App.h"

CWinApp::CWinApp()
{
    m_bAutoDelete = false;
}

CWinApp::~CWinApp() = default;

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::WinMain(HINSTANCE instance, int showCmd)
{
    m_hInstance = instance;
    m_nCmdShow = showCmd;
    AttachToCurrentThread();
    if (!InitInstance()) {
        // The main window may exist already; it goes with the object.
        return ExitInstance();
    }
    return Run();
}
