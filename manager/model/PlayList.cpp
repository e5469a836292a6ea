#include "manager/model/PlayList.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

PlayEntry& PlayList::At(size_t index)
{
    if (index >= entries_.size()) throw std::invalid_argument("playlist index out of range");
    return entries_[index];
}

const PlayEntry& PlayList::At(size_t index) const
{
    if (index >= entries_.size()) throw std::invalid_argument("playlist index out of range");
    return entries_[index];
}

void PlayList::Insert(size_t pos, std::vector<PlayEntry> entries)
{
    if (pos > entries_.size()) throw std::invalid_argument("playlist index out of range");
    for (PlayEntry& entry : entries)
        entry.key = ++lastKey_;
    entries_.insert(entries_.begin() + pos, std::make_move_iterator(entries.begin()),
                    std::make_move_iterator(entries.end()));
}

size_t PlayList::IndexOfKey(uint32_t key) const
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key == key) return i;
    }
    return entries_.size();
}

void PlayList::RemoveAt(std::vector<size_t> indices)
{
    for (size_t index : indices) {
        if (index >= entries_.size()) throw std::invalid_argument("playlist index out of range");
    }
    std::sort(indices.begin(), indices.end());
    size_t kept = 0;
    size_t next = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        while (next < indices.size() && indices[next] < i)
            ++next;
        if (next < indices.size() && indices[next] == i) continue;
        if (kept != i) entries_[kept] = std::move(entries_[i]);
        ++kept;
    }
    entries_.erase(entries_.begin() + kept, entries_.end());
}
