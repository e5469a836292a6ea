// PlayModel: the shuffle order of the queue.
#include "manager/model/PlayModel.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

uint32_t PlayModel::RandomBelow(uint32_t n)
{
    if (n == 0) return 0;
    // The C library's generator gives 15 bits (RAND_MAX 32767) with Microsoft's
    // runtime: longer queues join several draws, so that every index can come up.
    const uint64_t base = static_cast<uint64_t>(RAND_MAX) + 1;
    uint64_t range = base;
    uint64_t value = static_cast<uint64_t>(rand());
    while (range < n) {
        value = value * base + static_cast<uint64_t>(rand());
        range *= base;
    }
    return static_cast<uint32_t>(value % n);
}

void PlayModel::RebuildShuffle()
{
    shuffleOrder.clear();
    shufflePos = 0;
    if (!active || !host.ShuffleOn()) return;
    PlayList* queue = GetList(QUEUE_LIST_ID);
    if (!queue || curIndex >= queue->Count()) return;

    // The order starts with the entry being played; the others follow in random order.
    const size_t count = queue->Count();
    shuffleOrder.reserve(count);
    shuffleOrder.push_back(queue->At(curIndex).key);
    for (size_t i = 0; i < count; ++i) {
        if (i != curIndex) shuffleOrder.push_back(queue->At(i).key);
    }
    // Fisher-Yates over positions 1..count-1: every order is equally likely, as with
    // inserting each link id at a random place, but in linear time for long queues.
    for (size_t i = count - 1; i >= 2; --i) {
        size_t r = 1 + RandomBelow(static_cast<uint32_t>(i));
        std::swap(shuffleOrder[i], shuffleOrder[r]);
    }
}

void PlayModel::ShuffleInsert(uint32_t entryKey)
{
    const size_t n = shuffleOrder.size();
    if (n == 0) {
        shuffleOrder.push_back(entryKey);
        return;
    }
    const size_t r = RandomBelow(static_cast<uint32_t>(n + 1));
    shuffleOrder.insert(shuffleOrder.begin() + r, entryKey);
    // Keep designating the same entry; a key put before it may not play until the
    // order is rebuilt.
    if (r <= shufflePos) ++shufflePos;
}

void PlayModel::ReplaceShuffleKey(uint32_t oldKey, uint32_t newKey)
{
    std::replace(shuffleOrder.begin(), shuffleOrder.end(), oldKey, newKey);
}

void PlayModel::RemoveFromShuffle(uint32_t entryKey)
{
    RemoveFromShuffle(std::unordered_set<uint32_t>{entryKey});
}

void PlayModel::RemoveFromShuffle(const std::unordered_set<uint32_t>& entryKeys)
{
    size_t kept = 0;
    size_t pos = shufflePos;
    for (size_t i = 0; i < shuffleOrder.size(); ++i) {
        if (entryKeys.count(shuffleOrder[i]) != 0) {
            if (i < shufflePos) --pos;
            continue;
        }
        shuffleOrder[kept++] = shuffleOrder[i];
    }
    shuffleOrder.resize(kept);
    shufflePos = std::min(pos, kept);
}
