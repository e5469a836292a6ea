// PlayModel: the current entry, playing, stepping and the player's requests.
#include "manager/model/PlayModel.h"

#include "res/resource.h"

#include <algorithm>

bool PlayModel::PlayAt(PlayList& list, size_t k, const std::vector<uint32_t>* only)
{
    failedInRow = 0;
    ItemRef chosen = list.At(k).item;
    SendNowPlaying(chosen.get());

    bool kept = true;
    size_t current = k;
    PlayList* queue = list.id == QUEUE_LIST_ID ? &list : GetList(QUEUE_LIST_ID);
    if (!queue) return true;
    if (queue != &list) {
        // The entries that take part, by their place among them.
        const size_t count = only ? only->size() : list.Count();
        auto indexAt = [&](size_t n) -> size_t { return only ? (*only)[n] : n; };
        // Does the queue already end with the list's playable entries?
        size_t j = queue->Count();
        for (size_t n = count; n-- > 0;) {
            const size_t i = indexAt(n);
            const PlayEntry& entry = list.At(i);
            // An excluded entry is passed over, except the chosen one, which plays even when
            // excluded.
            if (i != k && (entry.flags & ENTRY_EXCLUDED)) continue;
            if (j == 0 || !SameItem(*queue->At(j - 1).item, *entry.item)) {
                kept = false;
                break;
            }
            --j;
            if (i == k) current = j;
        }
        if (!kept) {
            // Recorded before ClearQueue, while the queue still holds the entries the step has to
            // put back.
            RecordUndo(IDS_STEP_PLAY, {QUEUE_LIST_ID});
            std::vector<ItemRef> leaving;
            for (const PlayEntry& entry : *queue)
                leaving.push_back(entry.item);
            ClearQueue();
            for (size_t n = 0; n < count; ++n) {
                const size_t i = indexAt(n);
                const PlayEntry& entry = list.At(i);
                if (i != k && (entry.flags & ENTRY_EXCLUDED)) continue;
                // The count before the append is the index the chosen entry will get: with k = 2
                // and entry 0 excluded, it is 1.
                if (i == k) current = queue->Count();
                // Only the item is shared; the link id and flags belong to the entry of the other
                // list and are not taken over.
                PlayEntry copy;
                copy.item = entry.item;
                queue->Append(std::move(copy));
            }
            // The old items are checked only once the new links are written. Until then, or with a
            // queue in memory only, the store still has the old links.
            if (Stored(*queue) && store->WriteLinks(*queue)) ForgetGoneItems(leaving);
        }
    }
    SelectCurrent(current);
    RebuildShuffle();
    return kept;
}

void PlayModel::StartQueue()
{
    PlayList* queue = GetList(QUEUE_LIST_ID);
    if (!queue || queue->Empty()) return;
    // RandomBelow needs a count above 0, which the check for an empty queue ensures.
    size_t index = host.ShuffleOn() ? RandomBelow(static_cast<uint32_t>(queue->Count())) : 0;
    PlayAt(*queue, index);
}

void PlayModel::Step(bool forward, bool wrap)
{
    PlayList* queue = GetList(QUEUE_LIST_ID);
    const size_t count = queue ? queue->Count() : 0;
    // A queue of one entry is not replayed here: the player rewinds it when it repeats.
    if (count <= 1) {
        // Sending nothing leaves active and the last ticket as they are; the entry stays current
        // until Deactivate.
        SendNowPlaying(nullptr);
        return;
    }

    if (host.ShuffleOn()) {
        const size_t size = shuffleOrder.size();
        shufflePos = std::min(shufflePos, size);
        if (forward) {
            if (shufflePos < size) ++shufflePos;
            if (shufflePos == size) {
                if (!wrap) {
                    SendNowPlaying(nullptr);
                    return;
                }
                // A new round starts with any entry but the one just played.
                size_t r = RandomBelow(static_cast<uint32_t>(count));
                // Drawing the current entry moves on to the one after it, round the end: of 5
                // entries with 4 current, a draw of 4 becomes 5 and then 0.
                if (r == curIndex && ++r == count) r = 0;
                SendNowPlaying(queue->At(r).item.get());
                SelectCurrent(r);
                RebuildShuffle();
                return;
            }
        } else {
            // Going back from the first place wraps to the last: with 5 keys, 0 becomes 5 and then
            // 4. An empty order has no place to go to.
            if (shufflePos == 0) shufflePos = size;
            if (shufflePos == 0) return;
            --shufflePos;
        }
        const size_t i = queue->IndexOfKey(shuffleOrder[shufflePos]);
        if (i < count) {
            SendNowPlaying(queue->At(i).item.get());
            SelectCurrent(i);
        }
        return;
    }

    size_t i = 0;
    if (forward) {
        i = curIndex + 1;
        if (i >= count) {
            if (!wrap) {
                SendNowPlaying(nullptr);
                return;
            }
            i = 0;
        }
    } else {
        // The minimum keeps an index beyond a shortened queue in range. With 5 entries, 0 goes to
        // 4, 3 to 2, and 7 to 4.
        i = curIndex == 0 ? count - 1 : std::min<size_t>(curIndex, count) - 1;
    }
    SendNowPlaying(queue->At(i).item.get());
    SelectCurrent(i);
}

// The index must be within the queue. The state is changed before the redraws, so that the window
// reads the new current entry while it draws; the old item's row is redrawn too when it is another
// item.
void PlayModel::SelectCurrent(size_t index)
{
    PlayList* queue = GetList(QUEUE_LIST_ID);
    if (!queue) return;
    const bool wasActive = active;
    const int32_t oldItemId = curItemId;
    curItemId = queue->At(index).item->id;
    curIndex = static_cast<uint32_t>(index);
    active = true;
    RedrawItemRows(curItemId);
    if (wasActive && oldItemId != curItemId) RedrawItemRows(oldItemId);
}

void PlayModel::SendNowPlaying(const PlayItem* item, bool paused, int64_t at)
{
    if (!item) {
        host.PostPlay(nullptr);
        return;
    }
    auto playing = std::make_unique<NowPlaying>();
    playing->duration = item->duration;
    playing->begin = item->begin;
    playing->end = item->end;
    playing->path = item->path;
    playing->title = item->title;
    playing->artist = item->artist;
    playing->album = item->album;
    // Each play gets a new ticket, so reports about earlier plays can be told apart. A null item
    // returns before this and uses none up.
    playing->ticket = ++lastTicket;
    playing->paused = paused;
    playing->at = at;
    host.PostPlay(std::move(playing));
}

void PlayModel::ResyncCurrent(uint32_t entryKey, PlayList& queue)
{
    const size_t found = queue.IndexOfKey(entryKey);
    // The entry is still there, perhaps at another index: only the index is corrected, and nothing
    // is sent, so the play goes on undisturbed.
    if (found < queue.Count()) {
        SelectCurrent(found);
        return;
    }
    // The current entry was removed: the one that took its place plays, or the first
    // when it was the last; an empty queue stops the player.
    if (curIndex < queue.Count()) {
        SendNowPlaying(queue.At(curIndex).item.get());
        SelectCurrent(curIndex);
    } else if (queue.Empty()) {
        active = false;
        RedrawItemRows(curItemId);
        host.PostStop();
    } else {
        SendNowPlaying(queue.At(0).item.get());
        SelectCurrent(0);
    }
}

PlayList* PlayModel::ClearQueue()
{
    PlayList* queue = GetList(QUEUE_LIST_ID);
    if (!queue) return nullptr;
    queue->Clear();
    return queue;
}

void PlayModel::PlayEntries(std::vector<PlayEntry>& entries)
{
    if (entries.empty()) return;
    RecordUndo(IDS_STEP_PLAY, {QUEUE_LIST_ID});
    // The result is not needed: when the store fails, the entries are still in the queue in memory
    // and can play.
    ReplaceEntries(entries, QUEUE_LIST_ID);
    StartQueue();
}

void PlayModel::Next(bool wrap)
{
    // SkipFailed calls Step directly and not Next, so its own steps do not reset this count; a
    // step asked for here does.
    failedInRow = 0;
    if (active) {
        Step(true, wrap);
    } else {
        SendNowPlaying(nullptr);
    }
}

void PlayModel::Previous()
{
    failedInRow = 0;
    if (active) {
        Step(false, true);
    } else {
        SendNowPlaying(nullptr);
    }
}

PlayItem* PlayModel::CurrentItem(uint64_t ticket)
{
    if (!active || ticket != lastTicket) return nullptr;
    PlayList* queue = FindList(QUEUE_LIST_ID);
    // The id is compared as well, so that a queue changed under curIndex does not pass another
    // item off as the playing one.
    if (!queue || curIndex >= queue->Count() || queue->At(curIndex).item->id != curItemId) return nullptr;
    return queue->At(curIndex).item.get();
}

void PlayModel::MarkOpenFailed(PlayItem& item, bool failed, int32_t error)
{
    // An unchanged mark costs no redraw and no write, as when an item without a mark opens.
    if (item.openFailed == failed && item.openError == error) return;
    item.openFailed = failed;
    item.openError = failed ? error : 0;
    RedrawItemRows(item.id);
    store->SetItemFailure(item);
}

void PlayModel::Opened(uint64_t ticket)
{
    if (PlayItem* item = CurrentItem(ticket)) MarkOpenFailed(*item, false, 0);
}

void PlayModel::SkipFailed(uint64_t ticket, bool wrap, int32_t error)
{
    if (!active || ticket != lastTicket) return;
    PlayList* queue = FindList(QUEUE_LIST_ID);
    // Marked before Step, which changes the current entry and the ticket; CurrentItem would no
    // longer find the failed one.
    if (PlayItem* item = CurrentItem(ticket)) MarkOpenFailed(*item, true, error);
    // In a queue of 3, the first two failures step on and the third stops; in a queue of one, the
    // first does.
    if (!queue || ++failedInRow >= queue->Count()) {
        failedInRow = 0;
        Deactivate(ticket);
        return;
    }
    Step(true, wrap);
}

void PlayModel::Deactivate(uint64_t ticket)
{
    if (!active || (ticket != 0 && ticket != lastTicket)) return;
    // The index, item id and ticket stay; CurrentItem and the reports that test active find no
    // current entry from here on.
    active = false;
    RedrawItemRows(curItemId);
}

void PlayModel::SetCurrentDuration(uint64_t ticket, int64_t duration)
{
    // A report about an item the player has since left (Next, Next) is dropped.
    if (!active || ticket != lastTicket) return;
    PlayList* queue = FindList(QUEUE_LIST_ID);
    if (!queue || curIndex >= queue->Count()) return;
    PlayItem& item = *queue->At(curIndex).item;
    if (item.duration > 0) return;
    item.duration = duration;
    RedrawItemRows(curItemId);
    store->SetItemDuration(item);
}

void PlayModel::SavePosition(uint64_t ticket, int64_t position)
{
    if (ticket == 0) {
        store->SaveResume(0, std::wstring(), 0);
        return;
    }
    // Active is not tested here, so a position reported for the last play after Deactivate is
    // still stored.
    if (ticket != lastTicket) return;
    PlayList* queue = FindList(QUEUE_LIST_ID);
    if (!queue || curIndex >= queue->Count() || !Stored(*queue)) return;
    const PlayEntry& entry = queue->At(curIndex);
    // Resume finds the entry by its link id, so one that was never stored cannot be remembered.
    if (entry.item->id != curItemId || entry.linkId == 0) return;
    store->SaveResume(entry.linkId, entry.item->path, position);
}

void PlayModel::Resume()
{
    int32_t linkId = 0;
    int64_t position = 0;
    std::wstring path;
    if (!store->LoadResume(linkId, path, position)) return;
    PlayList* queue = GetList(QUEUE_LIST_ID);
    if (!queue || queue->Empty()) return;
    size_t index = queue->Count();
    for (size_t i = 0; i < queue->Count(); ++i) {
        // Both must match: a link id that now belongs to an entry with another path is not taken
        // for the stored place.
        if (queue->At(i).linkId == linkId && queue->At(i).item->path == path) {
            index = i;
            break;
        }
    }
    if (index == queue->Count()) return;
    const PlayItem& item = *queue->At(index).item;
    // A place outside the item (the file was cut, the entry's stretch changed) shows
    // it at its begin.
    if (position < item.begin || (item.end > 0 && position >= item.end)) position = item.begin;
    failedInRow = 0;
    SendNowPlaying(&item, true, position);
    SelectCurrent(index);
    RebuildShuffle();
}
