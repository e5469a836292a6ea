#include "manager/model/ItemTable.h"

#include <vector>

namespace {

// The items by id, in one array of pointers with linear probing: a 100,000-entry list
// loads without a heap node per item. Every pointer in it is an item whose id is its
// key; ids change only through SetId, which takes the item out first.
class IdIndex {
public:
    PlayItem* Find(int32_t id) const
    {
        if (slots_.empty()) return nullptr;
        for (size_t i = Home(id);; i = Next(i)) {
            PlayItem* at = slots_[i];
            if (!at) return nullptr;
            if (at->id == id) return at;
        }
    }

    // The item already there for item's id, or item itself after entering it.
    PlayItem* Emplace(PlayItem* item)
    {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        size_t i = Home(item->id);
        for (; slots_[i]; i = Next(i)) {
            if (slots_[i]->id == item->id) return slots_[i];
        }
        slots_[i] = item;
        ++count_;
        return item;
    }

    // Takes the item out when its id names this very object.
    void Erase(const PlayItem& item)
    {
        if (slots_.empty()) return;
        size_t i = Home(item.id);
        for (; slots_[i] != &item; i = Next(i)) {
            if (!slots_[i]) return;
        }
        // Closes the gap: every later item of the same run that could not stay where it is
        // without a hole between its home and itself moves into the gap.
        size_t gap = i;
        for (size_t j = Next(gap); slots_[j]; j = Next(j)) {
            const size_t home = Home(slots_[j]->id);
            // Whether home lies cyclically in (gap, j]: then the item stays.
            const bool stays = gap < j ? (home > gap && home <= j) : (home > gap || home <= j);
            if (!stays) {
                slots_[gap] = slots_[j];
                gap = j;
            }
        }
        slots_[gap] = nullptr;
        --count_;
    }

    size_t Count() const { return count_; }

private:
    size_t Home(int32_t id) const
    {
        // Fibonacci hashing spreads consecutive row ids over the whole array.
        return static_cast<size_t>((static_cast<uint32_t>(id) * 2654435769u) >> shift_) & (slots_.size() - 1);
    }
    size_t Next(size_t i) const { return (i + 1) & (slots_.size() - 1); }

    void Grow()
    {
        std::vector<PlayItem*> old(slots_.empty() ? 64 : slots_.size() * 2, nullptr);
        old.swap(slots_);
        shift_ = 32;
        for (size_t n = slots_.size(); n > 1; n >>= 1)
            --shift_;
        count_ = 0;
        for (PlayItem* item : old) {
            if (item) Emplace(item);
        }
    }

    std::vector<PlayItem*> slots_;  // a power of two in size, at most half full
    size_t count_ = 0;
    unsigned shift_ = 32;  // 32 - log2(size)
};

IdIndex& Table()
{
    static IdIndex table;
    return table;
}

// Removes the table's entry for the item's id only when it names this very object: an
// item outside the table may carry an id that another object holds there.
void Forget(PlayItem& item)
{
    if (item.id != 0) Table().Erase(item);
}

}  // namespace

ItemRef ItemTable::Intern(std::unique_ptr<PlayItem> item)
{
    if (!item) return ItemRef();
    if (item->id != 0) {
        PlayItem* shared = Table().Emplace(item.get());
        if (shared != item.get()) {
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
    if (shared->id != 0) shared = Table().Emplace(shared);
    ++shared->refs;
    return ItemRef(shared);
}

void ItemTable::SetId(PlayItem& item, int32_t id)
{
    Forget(item);
    item.id = id;
    if (id != 0) Table().Emplace(&item);
}

PlayItem* ItemTable::Find(int32_t id)
{
    return Table().Find(id);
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
    return Table().Count();
}

void ItemTable::Release(PlayItem* item)
{
    if (--item->refs > 0) return;
    Forget(*item);
    delete item;
}
