#pragma once
// What the playlist model needs from the database: the operations it calls to keep the
// stored lists in step with its own. The store implements it and is handed to the model
// when the model is made. Failures come back as false (or as ids left 0) and never
// stop the model, which then keeps its lists in memory. Manager thread only.
#include "manager/model/PlayEntry.h"
#include "manager/model/PlayItem.h"
#include "manager/model/PlayList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ListStore {
public:
    virtual ~ListStore() = default;

    // Stores the queue's row (id 1, position 1), creating the schema first when the
    // database has none. False when the row could not be made, also when it exists.
    virtual bool InsertQueueRow(const std::wstring& name) = 0;
    // Stores a new list after the last tab; the list gets its id.
    virtual bool InsertListRow(PlayList& list) = 0;
    // Replaces the list's entries by its stored links, in order; their items are
    // interned. True also for a list without links or without a row; false, with the
    // list left empty, when not every row could be read.
    virtual bool LoadListEntries(PlayList& list) = 0;
    // Stores the entries after the list's last position; new items and links get their
    // ids. A link for an item whose row has gone stores the item anew.
    virtual bool AppendLinks(std::vector<PlayEntry>& entries, uint32_t listId) = 0;
    // Takes the list's links out and stores the entries at positions 1..n as
    // AppendLinks does, in one transaction: when it fails, the stored links stay as
    // they were.
    virtual bool ReplaceLinks(std::vector<PlayEntry>& entries, uint32_t listId) = 0;
    // Takes the list's links out and stores links for all of its entries at positions
    // 1..n, in one transaction; items are not stored. An entry whose item has no row
    // gets no link, and the others are stored all the same.
    virtual bool WriteLinks(PlayList& list) = 0;
    // Stores the whole order of the list: links with an id move to this list and
    // position, entries without one are stored like AppendLinks does.
    virtual bool SaveOrder(PlayList& list) = 0;
    // Deletes the list's row; the triggers take its links and orphaned items.
    virtual void DeleteListRow(uint32_t listId) = 0;
    // Undo and redo, in one transaction: the rows of the gone lists go with their
    // links; each of lists gets its row (made under its id when it has none) with its
    // name, and its links are taken out and stored anew for its entries as AppendLinks
    // stores them; the tabs take the order given (order[i] at position i + 1). When it
    // fails nothing has changed, and the entries' link ids are left 0.
    virtual bool RestoreLists(const std::vector<PlayList*>& lists, const std::vector<uint32_t>& gone,
                              const std::vector<uint32_t>& order) = 0;
    // Whether the item's row still exists and holds its path.
    virtual bool ItemStored(const PlayItem& item) = 0;
    // Deletes the links with these ids; ids of 0 (entries never stored) are skipped.
    virtual void DeleteLinks(const std::vector<int32_t>& linkIds) = 0;
    virtual void SetItemDuration(const PlayItem& item) = 0;
    // Stores the item's title, album, artist and track, and its duration where the row
    // has none, in the row with its id, only while that row still holds its path (a
    // removed item's id may since name another).
    virtual void SetItemInfo(const PlayItem& item) = 0;
    // Stores the item's failed-open mark and its reason (set or cleared), in the row
    // with its id while that row still holds its path.
    virtual void SetItemFailure(const PlayItem& item) = 0;
    // Where playback left off: the queue's link, the path of its item (a link's id may
    // be given again to another once the link is gone) and the position in the file,
    // stored in one statement (a kill leaves the old place or the new). A link id of 0
    // forgets it.
    virtual bool SaveResume(int32_t linkId, const std::wstring& path, int64_t position) = 0;
    // False when no place is stored or it cannot be read.
    virtual bool LoadResume(int32_t& linkId, std::wstring& path, int64_t& position) = 0;

    // What the manager window stores directly.
    // Appends one list without entries per playlist row, in tab order.
    virtual void LoadListHeaders(std::vector<std::unique_ptr<PlayList>>& out) = 0;
    virtual void RenameListRow(uint32_t listId, const std::wstring& name) = 0;
    // Tab order: listIds[i] gets position i + 1.
    virtual void SetListPositions(const std::vector<uint32_t>& listIds) = 0;
    virtual void RenameItemRow(const PlayItem& item) = 0;
    virtual void SetLinkFlags(const std::vector<PlayEntry>& entries) = 0;
};
