#pragma once
// What the video window needs from the player window that owns it: the player's state
// for the cursor and activation rules, the commands, keys and wheel it forwards, and
// the engine's renderer. The player implements it. Main thread only.
#include <windows.h>

class CVideoRenderer;

class VideoHost {
public:
    // The player window: forwarded context menus, and the target of the MoveLink codes.
    virtual HWND PlayerWindow() const = 0;
    // Runs one of the player's commands as its menu would.
    virtual void RunPlayerCommand(UINT id) = 0;
    virtual void OnKey(UINT key) = 0;
    virtual void OnWheel(UINT flags, short delta, POINT pt) = 0;

    virtual bool Shown() const = 0;
    virtual bool ContextMenuOpen() const = 0;
    virtual bool ManagerOpen() const = 0;
    virtual bool ShowControl() const = 0;
    virtual void HideIfTransient() = 0;
    // Closes the medium and the video window, the program going on.
    virtual void CloseMedia() = 0;
    // Files dropped from the shell (a CF_HDROP): posted to the manager thread, which
    // replaces the queue with them and plays; false when there were none.
    virtual bool PostDroppedFiles(HDROP drop) = 0;

    // The program's own show count of the cursor, shared with the player.
    virtual bool CursorShown() const = 0;
    virtual void SetCursorShown(bool shown) = 0;

    // The engine's renderer while it shows video, else null; whether the graph runs.
    virtual CVideoRenderer* VideoRenderer() const = 0;
    virtual bool GraphRunning() const = 0;
    // Whether a DVD shows one of its menus: clicks and moves on the video then pick
    // its buttons (DvdPointer) instead of moving or panning the picture.
    virtual bool DvdMenuShown() const = 0;
    // The pointer at a point of the video window's client area: the menu button there
    // is selected, or pressed with activate.
    virtual void DvdPointer(POINT client, bool activate) = 0;

    // The video window is being destroyed.
    virtual void OnVideoWindowGone() = 0;

protected:
    ~VideoHost() = default;
};
