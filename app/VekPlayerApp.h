#pragma once
#include "fw/App.h"
#include "manager/AppMsg.h"

#include <memory>
#include <string>

class CWnd;

// The application object: walks the command line, starts OLE and GDI+, and creates
// the player window.
class CVekPlayerApp : public CWinApp {
public:
    CVekPlayerApp();
    ~CVekPlayerApp() override;

    bool InitInstance() override;
    int ExitInstance() override;

    // The command-line files, handed over once to the player window (null afterwards).
    std::unique_ptr<FileList> TakeFiles() { return std::move(m_files); }

    // Command 57664 "About...": the preferences sheet at its About page.
    void OnAppAbout();
    // Command 32848 "&Website".
    void OnWebsite();

    // Opens the folder holding path with the file selected. Failures are silent.
    static void OpenFileLocation(const std::wstring& path);
    // Starts exePath with commandLine; nothing is reported on failure.
    static void StartSecondInstance(const std::wstring& exePath, const std::wstring& commandLine);
    // "New Window": the program again, on path (or without a file when path is empty).
    static void StartNewWindow(const std::wstring& path);

    CWnd* m_sheet = nullptr;  // the open preferences sheet, or null

private:
    std::unique_ptr<FileList> m_files;
    ULONG_PTR m_gdiplusToken = 0;
    bool m_oleStarted = false;
};

CVekPlayerApp* GetPlayerApp();
