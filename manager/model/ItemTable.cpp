#include "manager/model/ItemTable.h"

#include <unordered_map>

namespace {

std::unordered_map<int32_t, PlayItem*>& Table()
{
    static std::unordered_map<int32_t, PlayItem*> table;
    return table;
}

// Removes the table's entry for the item's id only when it names this very object: an
// item outside the table may carry an id that another object holds there.
void Forget(PlayItem& item)
{
    if (item.id == 0) return;
    auto it = Table().find(item.id);
    if (it != Table().end() && it->second == &item) Table().erase(it);
}

}  // namespace

ItemRef ItemTable::Intern(std::unique_ptr<PlayItem> item)
{
    if (!item) return ItemRef();
    if (item->id != 0) {
        auto [it, inserted] = Table().emplace(item->id, item.get());
        if (!inserted) {
            PlayItem* shared = it->second;
            ++shared->refs;
            return ItemRef(shared);
        }
    }
    PlayItem* adopted = item.release();
    adopted->refs = 1;
    return ItemRef(adopted);
}

ItemRef ItemTable::Intern(const ItemRef& item)
{
    if (!item) return ItemRef();
    PlayItem* shared = item.get();
    if (shared->id != 0) shared = Table().emplace(shared->id, shared).first->second;
    ++shared->refs;
    return ItemRef(shared);
}

void ItemTable::SetId(PlayItem& item, int32_t id)
{
    Forget(item);
    item.id = id;
    if (id != 0) Table().emplace(id, &item);
}

PlayItem* ItemTable::Find(int32_t id)
{
    auto it = Table().find(id);
    return it == Table().end() ? nullptr : it->second;
}

ItemRef ItemTable::Shared(int32_t id)
{
    PlayItem* item = id != 0 ? Find(id) : nullptr;
    if (!item) return ItemRef();
    ++item->refs;
    return ItemRef(item);
}

size_t ItemTable::Count()
{
    return Table().size();
}

void ItemTable::Release(PlayItem* item)
{
    if (--item->refs > 0) return;
    Forget(*item);
    delete item;
}
