#pragma once
// Moving items into, out of and between the manager window's playlists: Copy, Cut and
// Paste of rows in the private item format, dragging rows out of the item list, and
// the manager's drop target on the tab control (rows and files from the shell dropped
// on a tab or on the list). Manager thread only.
// Files: ItemTransfer.cpp (clipboard, dragging rows out, the item block),
// ItemTransferDrop.cpp (drops and pastes, the insertion mark).
#include <windows.h>

#include "fw/ScopedHandle.h"
#include "manager/MngrDropTarget.h"
#include "manager/media/ItemFormat.h"
#include "manager/model/PlayEntry.h"
#include "manager/model/PlayItem.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMngrThr;
class CMngrTab;
class CMngrView;

// An item as it travels in the item format, and back: the fixed part and the texts.
ItemRecord ItemRecordOf(const PlayItem& item);
std::unique_ptr<PlayItem> PlayItemOf(const ItemRecord& record);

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

class CItemTransfer : private DropHost {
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
    // The tab control's drop target as OLE calls it, for driving it without a drag loop.
    IDropTarget* DropTarget() { return &dropTarget_; }

private:
    // DropHost: points are in the tab control's client coordinates.
    bool AcceptDrop(DropKind kind, POINT tabsClient) override;
    bool DropFileList(HDROP files, POINT tabsClient) override;
    bool DropItemBlock(HGLOBAL block, DWORD effect, POINT tabsClient) override;
    // The mark of a drag that ends over the window goes with it, also when the rows
    // came from elsewhere, so that no later paste lands at a stale mark.
    void OnDragEnd() override;

    // The selected rows' items as an item block; empty when nothing is selected or the
    // block could not be made.
    UniqueGlobal WriteSelectedRows() const;
    // Whether the block holds exactly the selected rows' items: a move of rows dragged
    // from this window. Blocks from another running instance are copied instead.
    bool BlockIsSelection(const uint8_t* data, size_t size) const;
    // Reads an item block into entries (interned items, no links); the items before a
    // broken description are kept.
    static std::vector<PlayEntry> ReadEntries(HGLOBAL block);

    // Drops and pastes; tabsClient null: no point (a paste).
    bool AddFiles(HDROP files, const POINT* tabsClient);
    bool AddItems(HGLOBAL block, DWORD effect, const POINT* tabsClient);
    // The list of the tab under the point; false when the point is on no tab, and in
    // onTab whether it is on one (whose id could not be read when the result is false).
    bool TabListAt(POINT tabsClient, uint32_t& listId, bool& onTab);

    // The insertion mark on the item list.
    bool PlaceMark(POINT listClient);
    bool ShowMark(int index);
    bool MarkBand(int index, RECT& band) const;

    TransferSite& site_;
    UINT itemFormat_;
    CMngrDropTarget dropTarget_;
};
