#pragma once
// The process-wide table of stored items by id. For every stored id there is at most
// one PlayItem in memory, and every entry of every list that refers to that id shares
// it, so a rename or a measured duration shows in all lists at once. Items with id 0
// (not stored yet) are never in the table. Manager thread only.
#include "manager/model/ItemRef.h"
#include "manager/model/PlayItem.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class ItemTable {
public:
    ItemTable() = delete;

    // Takes a new item (refs 0) and returns a reference to the shared object for its
    // id: the item itself when the id is 0 or not yet in the table (it is entered
    // then), otherwise the object already there, and the new one is freed.
    static ItemRef Intern(std::unique_ptr<PlayItem> item);
    // The shared object for a held item's id; enters the item when its id is not in
    // the table yet. The held reference is left as it is.
    static ItemRef Intern(const ItemRef& item);

    // Gives a held item a new id (0 when its row has gone) and keeps the table in step:
    // the old id no longer names it, and the new id does when no other object has it.
    static void SetId(PlayItem& item, int32_t id);

    // The shared object for an id, or null; takes no reference.
    static PlayItem* Find(int32_t id);
    // A reference to the shared object for an id, or an empty one when no object has it.
    static ItemRef Shared(int32_t id);
    static size_t Count();

private:
    friend class ItemRef;
    // Drops one reference; at 0 the item leaves the table and is freed.
    static void Release(PlayItem* item);
};
