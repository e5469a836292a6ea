#pragma once
// The one drop target of the program. In manager mode (the manager's tab control) it
// takes rows in the item format and files from the shell; in player mode (the player
// and the video window) it takes files, which are played. It decides what a drag
// carries, the effect shown, the shell's drop descriptions ("Add to Playlist", "Play")
// and drag images; the window's DropHost says where a drop may land and carries it
// out. Runs in the window's thread, which has initialised OLE.
#include "fw/ComPtr.h"
#include "fw/OleDropTarget.h"
#include "manager/DropHost.h"

#include <shlobj.h>

#include <cstdint>
#include <string>

// The clipboard format of rows, registered under "VekPlayer_PlayItem".
UINT ItemClipboardFormat();

class CMngrDropTarget : public COleDropTarget {
public:
    // Registers the "DropDescription" format; the mode is set before Register.
    explicit CMngrDropTarget(DropHost& host);
    ~CMngrDropTarget() override;

    void SetManagerMode(bool managerMode) { managerMode_ = managerMode ? 1 : 0; }
    bool ManagerMode() const { return managerMode_ != 0; }
    DropKind DataKind() const { return dataKind_; }
    DWORD LastEffect() const { return lastEffect_; }

protected:
    DWORD OnDragEnter(HWND hwnd, IDataObject* data, DWORD keyState, POINT client) override;
    DWORD OnDragOver(HWND hwnd, IDataObject* data, DWORD keyState, POINT client) override;
    void OnDragLeave(HWND hwnd) override;
    DWORD OnDrop(HWND hwnd, IDataObject* data, DWORD keyState, POINT client) override;

private:
    DWORD EffectFor(DWORD keyState, POINT client);
    // Sets a drop description on the dragged object while it takes them.
    void SetDescription(DWORD effect, const std::wstring& text);
    void EndDrag();
    // Hands the dropped data to the host; false when it could not be had or was not used.
    bool CarryOut(IDataObject* data, DWORD effect, POINT client);

    DropHost& host_;
    UINT descFormat_ = 0;
    ComPtr<IDropTargetHelper> dropHelper_;
    DWORD lastEffect_ = DROPEFFECT_NONE;
    ComPtr<IDataObject> descSource_;
    DropKind dataKind_ = DropNone;
    std::wstring descText_;
    uint32_t managerMode_ = 0;
};
