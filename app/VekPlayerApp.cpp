#include "app/VekPlayerApp.h"

#include "app/CommandLine.h"
#include "app/Wiring.h"
#include "player/MainFrame.h"
#include "prefs/Associations.h"
#include "res/resource.h"
#include "settings/Settings.h"

#include <commctrl.h>
#include <objbase.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gdiplus.h>

#include <cstdio>

CVekPlayerApp::CVekPlayerApp() = default;
CVekPlayerApp::~CVekPlayerApp() = default;

bool CVekPlayerApp::InitInstance()
{
    if (WalkCommandLine(ProcessArguments(), files_)) {
        RegisterRememberedExtensions();
        return false;
    }

    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_LINK_CLASS};
    InitCommonControlsEx(&icc);

    if (!CWinApp::InitInstance()) return false;

    if (FAILED(OleInitialize(nullptr))) {
        wchar_t text[256] = L"";
        LoadStringW(GetModuleHandleW(nullptr), IDS_OLE_INIT_FAILED, text, 256);
        MessageBoxW(nullptr, text, L"Plumora", MB_OK);
        return false;
    }
    oleStarted_ = true;

    Gdiplus::GdiplusStartupInput gdiplusInput;
    Gdiplus::GdiplusStartup(&gdiplusToken_, &gdiplusInput, nullptr);

    CMainFrame* frame = MakePlayerWindow(shared_, std::move(files_));
    if (!frame) return false;
    mainWnd_ = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, 0xCF8000)) {
        // No window came of it (its creation was refused, or the manager thread could
        // not start): the object never became the window's and is still ours. Nothing
        // would ever end the message loop, so the program ends here, quietly.
        mainWnd_ = nullptr;
        delete frame;
        return false;
    }
    return true;
}

CMainFrame* CVekPlayerApp::MakePlayerWindow(SharedState& shared, std::unique_ptr<FileList> files)
{
    return NewPlayerWindow(shared, this, std::move(files), RealSystemParts());
}

int CVekPlayerApp::ExitInstance()
{
    // A thread stuck in the platform's code could hold up the orderly end (the system
    // libraries' own clean-up waits for it): the process ends here instead, everything
    // of ours being saved and closed already.
    if (stuckThreads_) TerminateProcess(GetCurrentProcess(), 0);
    if (gdiplusToken_) {
        Gdiplus::GdiplusShutdown(gdiplusToken_);
        gdiplusToken_ = 0;
    }
    if (oleStarted_) {
        OleUninitialize();
        oleStarted_ = false;
    }
    return CWinApp::ExitInstance();
}

void CVekPlayerApp::ShowPreferences(HWND owner, int page)
{
    ::ShowPreferences(sheet_, owner, page, mainWnd_ ? mainWnd_->hwnd_ : nullptr, shared_);
}

void CVekPlayerApp::OpenWebsite()
{
    ShellExecuteW(nullptr, nullptr, LoadWebsite().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CVekPlayerApp::OpenFileLocation(const std::wstring& path)
{
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop))) return;
    PIDLIST_RELATIVE pidl = nullptr;
    if (SUCCEEDED(
            desktop->ParseDisplayName(nullptr, nullptr, const_cast<LPWSTR>(path.c_str()), nullptr, &pidl, nullptr)) &&
        pidl) {
        SHOpenFolderAndSelectItems(reinterpret_cast<PCIDLIST_ABSOLUTE>(pidl), 0, nullptr, 0);
        CoTaskMemFree(pidl);
    }
    desktop->Release();
}

void CVekPlayerApp::StartSecondInstance(const std::wstring& exePath, const std::wstring& commandLine)
{
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    std::wstring cmd = commandLine;  // CreateProcessW may write into it
    if (CreateProcessW(exePath.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

void CVekPlayerApp::StartNewWindow(const std::wstring& path)
{
    wchar_t exe[MAX_PATH];
    DWORD len = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    if (len == 0 || len >= MAX_PATH) return;
    std::wstring cmd = L"\"" + std::wstring(exe) + L"\"";
    if (!path.empty()) cmd += L" \"" + path + L"\"";
    StartSecondInstance(exe, cmd);
}
