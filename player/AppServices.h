#pragma once
// What the windows ask of the application: the shell actions and the second instance.
// The application object implements it and hands it to the windows it makes. Each
// call is made on the caller's thread; none keeps state.
#include <windows.h>

#include <string>

class AppServices {
public:
    // Opens the folder holding path with the file selected. Failures are silent.
    virtual void OpenFileLocation(const std::wstring& path) = 0;
    // "New Window": the program again, on path (or without a file when path is empty).
    virtual void StartNewWindow(const std::wstring& path) = 0;
    // Commands 32896 "Preferences..." (page 0) and 57664 "About..." (page 2): the modal
    // preferences sheet owned by owner, run on the caller's thread; when a sheet is
    // already open, from either thread, that one comes to the foreground instead.
    virtual void ShowPreferences(HWND owner, int page) = 0;
    // The open preferences sheet's window, or null. Any thread.
    virtual HWND OpenSheet() const = 0;
    // Command 32848 "&Website": the web site in the user's browser. Failures are silent.
    virtual void OpenWebsite() = 0;
    // The player window is gone with a thread still stuck inside the platform (a graph
    // that never came back, a manager thread that did not end in time): settings and
    // the database are written, and the program ends without waiting for it. Main
    // thread. Nothing by default: only the program's own application ends the process.
    virtual void LeaveStuckThreads() {}

protected:
    ~AppServices() = default;
};
