#pragma once
// A playlist in memory: its row id and name and the entries in play order. An index
// outside the entries raises std::invalid_argument. Manager thread only.
#include "manager/model/PlayEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The queue: the one list that is ever played.
constexpr uint32_t QUEUE_LIST_ID = 1;

class PlayList {
public:
    PlayList() = default;
    PlayList(uint32_t id, std::wstring name) : id(id), name(std::move(name)) {}
    PlayList(const PlayList&) = delete;
    PlayList& operator=(const PlayList&) = delete;

    uint32_t id = 0;  // row id in the playlist table; 0 while not stored
    std::wstring name;

    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    PlayEntry& At(size_t index);
    const PlayEntry& At(size_t index) const;

    // Entries are copied in: each slot holds its own reference on its item, and each
    // entry gets a key no other entry of this list had before.
    void Append(PlayEntry entry)
    {
        entry.key = ++lastKey_;
        entries_.push_back(std::move(entry));
    }
    // Inserts before position pos (the end when pos is the count).
    void Insert(size_t pos, std::vector<PlayEntry> entries);
    // The index of the entry with this key, or Count() when the list has none.
    size_t IndexOfKey(uint32_t key) const;
    // Removes the entries at the given indices in one pass.
    void RemoveAt(std::vector<size_t> indices);
    void Clear() { entries_.clear(); }
    void Reserve(size_t count) { entries_.reserve(count); }

    // The whole array, for reordering in place; entries keep their keys.
    std::vector<PlayEntry>& Entries() { return entries_; }
    const std::vector<PlayEntry>& Entries() const { return entries_; }
    std::vector<PlayEntry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<PlayEntry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<PlayEntry> entries_;
    uint32_t lastKey_ = 0;
};
