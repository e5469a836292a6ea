#pragma once
// A counted reference to a shared PlayItem. Copying takes one more reference on the
// item (its refs field); destroying or resetting releases one through ItemTable, which
// frees the item when the last reference goes. Only ItemTable::Intern makes a
// reference from a bare item. Manager thread only.
#include "manager/model/PlayItem.h"

#include <utility>

class ItemRef {
public:
    ItemRef() = default;
    ItemRef(const ItemRef& other) noexcept : item_(other.item_)
    {
        if (item_) ++item_->refs;
    }
    ItemRef(ItemRef&& other) noexcept : item_(std::exchange(other.item_, nullptr)) {}
    ItemRef& operator=(ItemRef other) noexcept
    {
        std::swap(item_, other.item_);
        return *this;
    }
    ~ItemRef() { reset(); }

    void reset();

    PlayItem* get() const { return item_; }
    PlayItem* operator->() const { return item_; }
    PlayItem& operator*() const { return *item_; }
    explicit operator bool() const { return item_ != nullptr; }

private:
    friend class ItemTable;
    // Adopts one reference already counted in item->refs.
    explicit ItemRef(PlayItem* item) : item_(item) {}

    PlayItem* item_ = nullptr;
};
