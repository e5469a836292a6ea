#include "fw/App.h"

namespace {
CWinApp* theApp = nullptr;
}

CWinApp* AfxGetApp()
{
    return theApp;
}

CWinApp::CWinApp()
{
    theApp = this;
    m_bAutoDelete = false;
}

CWinApp::~CWinApp()
{
    if (theApp == this) theApp = nullptr;
}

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
