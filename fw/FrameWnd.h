#pragma once
// A top-level frame: menu, accelerators and title from one resource number, and
// command routing with update rules. A frame whose window was created owns its object:
// it is deleted after the window is destroyed.
#include "fw/CmdUI.h"
#include "fw/Wnd.h"

#define FWS_ADDTOTITLE 0x00008000L

class CFrameWnd : public CWnd {
public:
    // Loads menu, accelerator table and title (the text of string id up to its first
    // '\n') with number id, lets PreCreateWindow adjust the window and creates it. On
    // failure the caller still owns the object.
    bool LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr);

    // Applies the accelerator table, except to the keys an edit control acts on itself
    // (Ctrl+Z, Ctrl+C, Shift+Delete...) while one has them.
    bool PreTranslateMessage(MSG* msg) override;

    // Runs (ui null) or updates (ui set) a command; false when this frame has no such
    // command. The default knows none.
    virtual bool OnCmdMsg(UINT id, CCmdUI* ui);
    // Routes a command as WM_COMMAND does: dropped when its update rule disables it.
    bool ExecuteCommand(UINT id);

protected:
    virtual bool PreCreateWindow(CREATESTRUCTW& cs);
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

    UINT resourceId_ = 0;
    HACCEL accel_ = nullptr;
    HMENU menu_ = nullptr;  // the menu loaded by LoadFrame, if the window kept it

private:
    void UpdateMenuPopup(HMENU popup);
};
