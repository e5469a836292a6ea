#pragma once
#include "fw/App.h"
#include "manager/Protocol.h"
#include "manager/SharedState.h"
#include "player/AppServices.h"
#include "prefs/PrefsSheet.h"

#include <memory>
#include <string>

class CMainFrame;

// The application object: walks the command line, starts OLE and GDI+, and creates
// the player window with everything it is wired to.
class CVekPlayerApp : public CWinApp, public AppServices {
public:
    CVekPlayerApp();
    ~CVekPlayerApp() override;

    bool InitInstance() override;
    int ExitInstance() override;

    // AppServices.
    void OpenFileLocation(const std::wstring& path) override;
    void StartNewWindow(const std::wstring& path) override;
    void ShowPreferences(HWND owner, int page) override;
    HWND OpenSheet() const override { return sheet_.Window(); }
    // Command 32848 "&Website".
    void OpenWebsite() override;
    void LeaveStuckThreads() override { stuckThreads_ = true; }

    // Starts exePath with commandLine; nothing is reported on failure.
    static void StartSecondInstance(const std::wstring& exePath, const std::wstring& commandLine);

protected:
    // The player window object, not yet created; the program's is NewPlayerWindow's.
    virtual CMainFrame* MakePlayerWindow(SharedState& shared, std::unique_ptr<FileList> files);

private:
    std::unique_ptr<FileList> files_;
    SharedState shared_;
    ULONG_PTR gdiplusToken_ = 0;
    bool oleStarted_ = false;
    bool stuckThreads_ = false;
    SheetSlot sheet_;  // the one preferences sheet, from either thread
};
