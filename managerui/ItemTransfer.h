#pragma once
// Moving items into, out of and between the manager window's playlists: Copy, Cut and
// Paste of rows in the private item format, dragging rows out of the item list, and
// the manager's drop target on the tab control (rows and files from the shell dropped
// on a tab or on the list). Manager thread only.
#include <windows.h>

#include <cstdint>

class CMngrThr;
class CMngrTab;
class CMngrView;

// What moving items needs from the manager window.
class TransferSite {
public:
    virtual ~TransferSite() = default;
    virtual CMngrThr& Thread() = 0;
    virtual CMngrView& View() = 0;
    virtual CMngrTab& Tabs() = 0;
    // The playlist the window shows.
    virtual uint32_t CurrentListId() const = 0;
};

class CItemTransfer {
public:
    explicit CItemTransfer(TransferSite& site);
    ~CItemTransfer();
    CItemTransfer(const CItemTransfer&) = delete;
    CItemTransfer& operator=(const CItemTransfer&) = delete;

    // Registers the drop target for the tab control's window (after it was created),
    // and takes it back (before it is destroyed).
    bool RegisterDropTarget(HWND tabs);
    void RevokeDropTarget();

    // The commands Copy, Cut, Paste.
    void Copy();
    void Cut();
    void Paste();
    // Paste's enable rule: the clipboard offers the item format or files.
    bool CanPaste() const;
    // The item list's begin-drag notification: runs the drag loop with the selected rows.
    void BeginDrag();

private:
    TransferSite& site_;
};
