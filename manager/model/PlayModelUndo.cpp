// PlayModel: undo and redo of list changes.
#include "manager/model/ItemTable.h"
#include "manager/model/PlayModel.h"

#include <algorithm>
#include <utility>

// The window's tabs give the order when they can be read, otherwise the stored headers do.
// Snapshot and Restore use an index in this result as a list's place, so both depend on the same
// source order.
std::vector<ListHeader> PlayModel::ListOrder()
{
    std::vector<ListHeader> order;
    if (!host.HasManagerWindow() || !host.ListTabs(order)) {
        std::vector<std::unique_ptr<PlayList>> headers;
        store->LoadListHeaders(headers);
        for (const auto& header : headers)
            order.push_back(ListHeader{header->id, header->name});
    }
    // A cached list that neither source names is appended, so it still has a place and does not
    // count as missing in Snapshot.
    for (const auto& [id, list] : lists) {
        auto same = [id = id](const ListHeader& header) { return header.id == id; };
        if (std::none_of(order.begin(), order.end(), same)) order.push_back(ListHeader{id, list->name});
    }
    return order;
}

// Copies one list as it stands now. An id that is not in order, unless it is the queue's, is
// recorded with existed false, which tells Restore to remove that list.
ListSnapshot PlayModel::Snapshot(uint32_t id, const std::vector<ListHeader>& order)
{
    ListSnapshot snapshot;
    snapshot.id = id;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i].id != id) continue;
        snapshot.position = static_cast<int>(i);
        snapshot.name = order[i].name;
    }
    // The queue counts as existing even without a tab; its position then stays -1 and its name is
    // taken from the list object below.
    snapshot.existed = snapshot.position >= 0 || id == QUEUE_LIST_ID;
    PlayList* list = snapshot.existed ? GetList(id) : nullptr;
    if (!list) {
        snapshot.existed = false;
        return snapshot;
    }
    if (snapshot.position < 0) snapshot.name = list->name;
    snapshot.entries.reserve(list->Count());
    // Only item and flags are copied, so the copy has no link of its own. The copied reference
    // keeps the item alive while the step is in the history, even after its last list drops it.
    for (const PlayEntry& entry : *list) {
        PlayEntry copy;
        copy.item = entry.item;
        copy.flags = entry.flags;
        snapshot.entries.push_back(std::move(copy));
    }
    return snapshot;
}

// Must run before the change, because it copies the lists as they are at the call. The id of a
// list about to be created can be passed too: it is recorded as not existing, so taking the step
// removes the list.
void PlayModel::RecordUndo(unsigned name, const std::vector<uint32_t>& listIds)
{
    const std::vector<ListHeader> order = ListOrder();
    UndoStep step;
    step.name = name;
    for (uint32_t id : listIds)
        step.lists.push_back(Snapshot(id, order));
    if (host.HasManagerWindow()) host.CaptureView(step.view);
    history.Record(std::move(step));
}

bool PlayModel::Undo()
{
    if (!history.CanUndo()) return false;
    // Restore returns the state it replaced, which becomes the step to redo. PushRedo is used
    // because Record would clear the rest of the redo side.
    history.PushRedo(Restore(history.TakeUndo()));
    return true;
}

bool PlayModel::Redo()
{
    if (!history.CanRedo()) return false;
    history.PushUndo(Restore(history.TakeRedo()));
    return true;
}

// Takes the id from items that left the lists and that the store no longer has, so that one still
// held, for instance by a history step, does not keep an id without a stored item. With fewer than
// two references only the caller's vector holds the item, and it goes away with that.
void PlayModel::ForgetGoneItems(const std::vector<ItemRef>& items, const std::unordered_set<const PlayItem*>& kept)
{
    for (const ItemRef& item : items) {
        // refs: this reference, and another one for anything else that holds it.
        if (item->id == 0 || item->refs < 2 || kept.count(item.get()) != 0) continue;
        if (!store->ItemStored(*item)) ItemTable::SetId(*item, 0);
    }
}

void PlayModel::EnterItems(const PlayList& list)
{
    for (const PlayEntry& entry : list) {
        PlayItem& item = *entry.item;
        // An item with an id is entered again when the table finds nothing, or another object,
        // under that id.
        if (item.id != 0 && ItemTable::Find(item.id) != &item) ItemTable::SetId(item, item.id);
    }
}

// Puts the lists of a step back and returns the opposite step. The order matters: capture the
// present state, work out the tabs, change the lists in memory, write the store, settle item ids,
// find the playing entry, then update the window and drop removed lists.
UndoStep PlayModel::Restore(UndoStep step)
{
    std::vector<ListHeader> tabs = ListOrder();
    UndoStep back;
    back.name = step.name;
    if (host.HasManagerWindow()) host.CaptureView(back.view);
    for (const ListSnapshot& list : step.lists)
        back.lists.push_back(Snapshot(list.id, tabs));

    // The entry being played, found again by its item once the queue is back.
    ItemRef currentItem;
    size_t currentIndex = 0;
    bool queueTouched = false;
    if (PlayList* queue = FindList(QUEUE_LIST_ID); queue && active && curIndex < queue->Count()) {
        // Holding the reference keeps the item valid after the queue is cleared below.
        currentItem = queue->At(curIndex).item;
        currentIndex = curIndex;
    }

    // The tabs: lists that come back go to their places, lists that go leave; the
    // others keep theirs and take their names.
    std::vector<const ListSnapshot*> returning;
    std::vector<uint32_t> gone;
    for (const ListSnapshot& list : step.lists) {
        auto at = std::find_if(tabs.begin(), tabs.end(), [&](const ListHeader& tab) { return tab.id == list.id; });
        if (!list.existed) {
            if (list.id == QUEUE_LIST_ID) continue;
            if (at != tabs.end()) tabs.erase(at);
            gone.push_back(list.id);
        } else if (at != tabs.end()) {
            at->name = list.name;
        } else {
            returning.push_back(&list);
        }
    }
    // Inserting by ascending place makes each index right when it is used. With tabs A, D and B, C
    // returning to 1 and 2, B then C gives A, B, C, D; C first would give A, B, D, C.
    std::sort(returning.begin(), returning.end(),
              [](const ListSnapshot* a, const ListSnapshot* b) { return a->position < b->position; });
    for (const ListSnapshot* list : returning) {
        // An unknown place, or one past the end because there are fewer tabs now, means the end.
        const size_t at = list->position < 0 ? tabs.size() : std::min(static_cast<size_t>(list->position), tabs.size());
        tabs.insert(tabs.begin() + static_cast<std::ptrdiff_t>(at), ListHeader{list->id, list->name});
    }

    // Memory first: lists keep their objects, which the window may show. Lists that go
    // leave the cache once the window shows another.
    std::vector<ItemRef> leaving;
    std::vector<PlayList*> restored;
    std::vector<PlayList*> toStore;
    std::unordered_set<const PlayItem*> kept;
    for (uint32_t id : gone) {
        if (PlayList* list = FindList(id)) {
            for (const PlayEntry& entry : *list)
                leaving.push_back(entry.item);
        }
    }
    for (const ListSnapshot& snapshot : step.lists) {
        if (!snapshot.existed) continue;
        PlayList* list = FindList(snapshot.id);
        if (!list) {
            auto made = std::make_unique<PlayList>(snapshot.id, snapshot.name);
            list = made.get();
            lists.emplace(snapshot.id, std::move(made));
        }
        // Collected before Clear, so that the old items outlive it and their ids can be checked
        // after the store is written.
        for (const PlayEntry& entry : *list)
            leaving.push_back(entry.item);
        list->name = snapshot.name;
        list->Clear();
        list->Reserve(snapshot.entries.size());
        for (const PlayEntry& entry : snapshot.entries) {
            list->Append(entry);
            kept.insert(entry.item.get());
        }
        if (list->id == QUEUE_LIST_ID) queueTouched = true;
        restored.push_back(list);
        if (Stored(*list)) toStore.push_back(list);
    }
    std::vector<uint32_t> order;
    order.reserve(tabs.size());
    for (const ListHeader& tab : tabs)
        order.push_back(tab.id);
    // The store is written before ForgetGoneItems, which asks it whether each item is still there.
    store->RestoreLists(toStore, gone, order);
    ForgetGoneItems(leaving, kept);
    // Releases the old items before the restored ones are looked up in the table.
    leaving.clear();
    for (const PlayList* list : restored)
        EnterItems(*list);

    if (queueTouched && currentItem) {
        PlayList& queue = *FindList(QUEUE_LIST_ID);
        size_t found = queue.Count();
        // The old index is tried first, so that with an item queued twice, as in X, Y, X with the
        // last playing, index 2 is kept and not the first match, 0.
        if (currentIndex < queue.Count() && SameItem(*queue.At(currentIndex).item, *currentItem)) {
            found = currentIndex;
        } else {
            for (size_t i = 0; i < queue.Count() && found == queue.Count(); ++i) {
                if (SameItem(*queue.At(i).item, *currentItem)) found = i;
            }
        }
        if (found < queue.Count()) {
            SelectCurrent(found);
        } else {
            // What plays is no longer queued: it plays on, and nothing follows it.
            active = false;
            RedrawItemRows(curItemId);
        }
    }
    // Comes after the current entry is settled, since the order starts with it, and is needed
    // because the restored entries have new links that the old order does not contain.
    if (queueTouched) RebuildShuffle();

    if (host.HasManagerWindow()) {
        host.ShowRestored(tabs, step.view);
        for (PlayList* list : restored)
            RefreshView(*list);
    }
    for (uint32_t id : gone) {
        lists.erase(id);
        host.ListDeleted(id);
    }
    return back;
}
