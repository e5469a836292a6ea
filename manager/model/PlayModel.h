#pragma once
// The playlist model of the manager thread: the cached lists, the queue (list 1) and
// its current entry, the shuffle order and the database. It decides what plays next
// and keeps the store in step with every change; the player and the manager window are
// reached through a ModelHost, the database through a ListStore. Store failures never
// stop it: it then works in memory. Manager thread only.
#include "manager/media/MediaInfo.h"
#include "manager/model/ListStore.h"
#include "manager/model/ModelHost.h"
#include "manager/model/PlayEntry.h"
#include "manager/model/PlayList.h"
#include "manager/model/UndoHistory.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// Sort keys of SortList; key 1 sorts like SortAlbum, any other key like SortItemId.
enum SortKey : int {
    SortTitle = 2,
    SortAlbum = 3,
    SortArtist = 4,
    SortItemId = 6,
    SortDuration = 7,  // by length, as numbers; unmeasured lengths (0) first
};

class PlayModel {
public:
    // The model keeps the store, opened on first use, for its whole life.
    PlayModel(ModelHost& host, std::unique_ptr<ListStore> store);
    PlayModel(const PlayModel&) = delete;
    PlayModel& operator=(const PlayModel&) = delete;
    ~PlayModel();

    // Lists. The pointers returned stay valid until the list leaves the cache
    // (DeleteList, LoadList of the same id, ReleaseLists).
    PlayList* FindList(uint32_t id);
    PlayList* GetList(uint32_t id);
    PlayList* LoadList(uint32_t id);
    PlayList* CreateQueue();
    // Stores a new list (the queue keeps id 1, others get theirs) and caches it; null
    // when it could not be stored or its id is cached already.
    PlayList* AddList(std::unique_ptr<PlayList> list);
    void DeleteList(uint32_t id);
    // Only while no manager window exists: frees the cached lists, except the queue
    // while an entry is current.
    void ReleaseLists();
    // Whether a queue entry holds this item (the same object, or the same stored id).
    bool IsQueued(const PlayItem& item);

    // Entries.
    // An entry for a new item with these fields, not stored yet.
    static PlayEntry NewEntry(MediaFields fields);
    // Stores the entries after the list's last one and appends them to the list when
    // it is cached (the queue is loaded). They get their ids.
    bool AppendEntries(std::vector<PlayEntry>& entries, uint32_t listId);
    // The same, the entries taking the place of the list's stored links.
    bool ReplaceEntries(std::vector<PlayEntry>& entries, uint32_t listId);
    // Inserts before position pos (negative: at the end) and stores the list's order.
    bool InsertEntries(const std::vector<PlayEntry>& entries, uint32_t listId, int pos);
    // Removes the entries at the ascending indices, in memory and in the store; the
    // indices are replaced by the removed link ids (0 for entries never stored).
    void RemoveEntries(PlayList& list, std::vector<int32_t>& indices);
    bool SortList(uint32_t listId, int key, bool ascending);
    // What a late read of its file found, for an item that went in without it: its
    // title (its file name when the read has none), artist, album and track, and its
    // duration when it had none.
    static void TakeInfo(PlayItem& item, const MediaFields& read);
    // The same for the stored item with this id: in memory, where its rows are redrawn,
    // and in the store. Nothing when the id no longer names an item of the read's path.
    void UpdateItemInfo(int32_t itemId, const MediaFields& read);

    // Playing.
    // Plays entry k of the list through the queue; false when the queue was rebuilt
    // from the list. With only set (entry indices, ascending, k among them), only those
    // entries of the list go into the queue: the rows a search shows.
    bool PlayAt(PlayList& list, size_t k, const std::vector<uint32_t>* only = nullptr);
    void StartQueue();
    void Step(bool forward, bool wrap);
    void SelectCurrent(size_t index);
    void SendNowPlaying(const PlayItem* item, bool paused = false, int64_t at = 0);
    // Finds the current entry again by its key after the queue changed.
    void ResyncCurrent(uint32_t entryKey, PlayList& queue);
    // Empties the queue in memory; the caller stores the new queue in place of the old
    // one in one transaction, and refills the current index and the shuffle order.
    PlayList* ClearQueue();
    void RebuildShuffle();
    // The shuffle order holds the keys of the queue's entries.
    void ShuffleInsert(uint32_t entryKey);
    // Takes a key out of the shuffle order; the order position keeps designating the
    // same entry, or the one after it when it was this one.
    void RemoveFromShuffle(uint32_t entryKey);
    // A queue entry got a new key (it was moved within the queue): it keeps its place in
    // the shuffle order.
    void ReplaceShuffleKey(uint32_t oldKey, uint32_t newKey);

    // The player's requests.
    // Code 1: the entries replace the queue, which starts playing; nothing when there
    // are none.
    void PlayEntries(std::vector<PlayEntry>& entries);
    // Code 2: the next entry, wrapping when asked; nothing to play when none is current.
    void Next(bool wrap);
    // Code 5: the previous entry, always wrapping.
    void Previous();
    // Code 3: the player could not open the play with this ticket (the file is gone,
    // empty, a folder, not a medium): the next entry plays, wrapping when asked. When
    // as many plays in a row failed as the queue has entries, nothing in it can play
    // and it stops instead of going round for ever.
    // The failed entry is marked with error, the HRESULT of the try, and the mark is
    // stored with its item.
    void SkipFailed(uint64_t ticket, bool wrap, int32_t error);
    // Code 9: the play with this ticket opened; a stored mark of a failed try goes.
    void Opened(uint64_t ticket);
    // Code 4, and the manager window's Queue command with Shift: no entry is current
    // any more. A ticket names the play the player stopped or failed to open; a report
    // about an earlier play is ignored. Ticket 0: whatever is current.
    void Deactivate(uint64_t ticket = 0);
    // Code 40: a duration measured by the player for the play with this ticket, kept
    // only when that play is still the current one and its item's duration was not known.
    void SetCurrentDuration(uint64_t ticket, int64_t duration);
    // Code 41: where the play with this ticket stands, kept in the store with the
    // entry it plays so that the next start can show it again; ticket 0 (nothing is
    // current) forgets the place. A report about an earlier play is ignored.
    void SavePosition(uint64_t ticket, int64_t position);
    // Code 8, at a start without files: the entry of the queue where the last run left
    // off is sent to be shown paused at its position. Nothing when no place is stored
    // or its entry has left the queue.
    void Resume();
    // The ticket of the last NowPlaying sent.
    uint64_t LastTicket() const { return lastTicket; }

    // Undo and redo, in memory for the model's life. Before a change of these lists (by
    // id; the queue's too when it changes), records them as they are with the window's
    // view, in a step named by the string id name; the steps to redo are cleared.
    void RecordUndo(unsigned name, const std::vector<uint32_t>& listIds);
    // Puts the lists of the last step back (Redo: of the last undone one), in memory and
    // in one store transaction; the state they leave becomes the step of the other side.
    // The current entry stays on its item when the queue still holds it, and is
    // dropped otherwise; the window shows the step's list and selection. False when
    // there is no step.
    bool Undo();
    bool Redo();
    // The string ids of the names of the steps Undo and Redo would take; 0 when none.
    unsigned UndoName() const { return history.UndoName(); }
    unsigned RedoName() const { return history.RedoName(); }

    // The database, for what the manager window stores directly (tab names and order,
    // titles, entry flags).
    ListStore& Store() { return *store; }

    // State read by the manager window and the thread.
    bool Active() const { return active; }
    uint32_t CurIndex() const { return curIndex; }
    int32_t CurItemId() const { return curItemId; }
    const std::vector<uint32_t>& ShuffleOrder() const { return shuffleOrder; }
    size_t ShufflePos() const { return shufflePos; }
    const std::map<uint32_t, std::unique_ptr<PlayList>>& Lists() const { return lists; }
    // Whether the queue lives in memory only, its rows left alone: the store could not
    // read them (or has no file), so storing the queue now would replace rows this
    // process never loaded.
    bool QueueInMemoryOnly() const { return queueInMemoryOnly; }

private:
    // AppendEntries and ReplaceEntries.
    bool StoreEntries(std::vector<PlayEntry>& entries, uint32_t listId, bool replace);
    // An item that comes into a list without a title gets its file name; nothing is
    // read here (the manager thread reads files for adds on reader threads).
    static void TitleFromPath(PlayItem& item);
    // Items in memory without an id are told apart by their object: the store may have
    // failed to give them one.
    static bool SameItem(const PlayItem& a, const PlayItem& b);
    void RedrawItemRows(int32_t itemId);
    // The current entry's item while the play with this ticket is the current one.
    PlayItem* CurrentItem(uint64_t ticket);
    // Sets or clears the failed-open mark, redrawing and storing it when it changed.
    void MarkOpenFailed(PlayItem& item, bool failed, int32_t error);
    void RefreshView(const PlayList& list);
    // A random number below n from the C library's generator.
    static uint32_t RandomBelow(uint32_t n);
    void RemoveFromShuffle(const std::unordered_set<uint32_t>& entryKeys);
    // Whether changes of this list go to the store.
    bool Stored(const PlayList& list) const { return !(list.id == QUEUE_LIST_ID && queueInMemoryOnly); }

    // Undo and redo (PlayModelUndo.cpp). The tabs in order: the window's, else the
    // store's, with cached lists neither has at the end.
    std::vector<ListHeader> ListOrder();
    ListSnapshot Snapshot(uint32_t id, const std::vector<ListHeader>& order);
    // Puts the step's lists back and returns the step that puts them as they are now.
    UndoStep Restore(UndoStep step);
    // Links to these items went: an item whose row went with them (its id may be given
    // to another) leaves the id table, unless it is among kept. Only items something
    // else holds (the history) are asked about.
    void ForgetGoneItems(const std::vector<ItemRef>& items,
                         const std::unordered_set<const PlayItem*>& kept = std::unordered_set<const PlayItem*>());
    // Items stored in the same transaction as the old links went may have taken the ids
    // of gone items, which held them in the id table until ForgetGoneItems: the list's
    // items are entered under their ids.
    static void EnterItems(const PlayList& list);

    ModelHost& host;
    std::unique_ptr<ListStore> store;
    std::map<uint32_t, std::unique_ptr<PlayList>> lists;
    uint32_t curIndex = 0;
    int32_t curItemId = 0;
    bool active = false;
    uint64_t lastTicket = 0;
    size_t failedInRow = 0;  // plays that failed to open since the last that did not
    bool queueInMemoryOnly = false;
    std::vector<uint32_t> shuffleOrder;
    size_t shufflePos = 0;  // index into shuffleOrder; its size means past the last
    UndoHistory history;
};
