#pragma once
// What the drop target (MngrDropTarget.h) needs from the window it serves. The manager
// window's item transfer implements all of it (manager mode); the player and the video
// window only take files (player mode). Runs in the window's thread.
#include <windows.h>

#include <cstdint>

// What a drag carries, decided at drag enter.
enum DropKind : uint32_t {
    DropNone = 0,
    DropFiles = 1,  // CF_HDROP from the shell
    DropItems = 2,  // rows in the private item format
};

class DropHost {
public:
    // Manager mode: whether a drag of this kind may drop at the point (the target
    // window's client coordinates). May place, move or erase the insertion mark.
    virtual bool AcceptDrop(DropKind kind, POINT client) { return true; }
    // Files were dropped at the point; true when something was done with them.
    virtual bool DropFileList(HDROP files, POINT client) = 0;
    // Manager mode: rows in the item format were dropped with the effect (DROPEFFECT_COPY
    // or DROPEFFECT_MOVE) at the point; true when something was done with them.
    virtual bool DropItemBlock(HGLOBAL block, DWORD effect, POINT client) { return false; }
    // The drag left the window or was dropped (after DropFileList or DropItemBlock).
    virtual void OnDragEnd() {}

protected:
    ~DropHost() = default;
};
