// PlayModel: adding, inserting, removing and sorting entries.
#include "manager/media/CueFile.h"
#include "manager/model/ItemTable.h"
#include "manager/media/MediaInfo.h"
#include "manager/model/PlayModel.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

namespace {

int CompareText(const std::wstring& a, const std::wstring& b)
{
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                          static_cast<int>(b.size())) -
           CSTR_EQUAL;
}

template <class T>
int CompareNumber(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareItems(const PlayItem& a, const PlayItem& b, int key)
{
    int result = 0;
    switch (key) {
        case SortTitle:
            return CompareText(a.title, b.title);
        case 1:
        case SortAlbum:
            result = CompareText(a.album, b.album);
            if (result == 0) result = CompareNumber(a.track, b.track);
            if (result == 0) result = CompareText(a.title, b.title);
            return result;
        case SortArtist:
            result = CompareText(a.artist, b.artist);
            if (result == 0) result = CompareText(a.title, b.title);
            return result;
        default:
            return CompareNumber(a.id, b.id);
    }
}

}  // namespace

void PlayModel::AddFile(const std::wstring& path, std::vector<PlayEntry>& out)
{
    size_t dot = path.rfind(L'.');
    if (dot != std::wstring::npos && _wcsicmp(path.c_str() + dot, L".cue") == 0) {
        ReadCueSheet(path, out);
        return;
    }
    auto item = std::make_unique<PlayItem>();
    item->path = path;
    PlayEntry entry;
    entry.item = ItemTable::Intern(std::move(item));
    out.push_back(std::move(entry));
}

bool PlayModel::ReadCueSheet(const std::wstring& path, std::vector<PlayEntry>& out)
{
    std::vector<CueItem> tracks;
    bool opened = ReadCueFile(path, tracks);
    for (const CueItem& track : tracks) {
        auto item = std::make_unique<PlayItem>();
        item->track = track.track;
        item->begin = track.begin;
        item->end = track.end;
        item->duration = track.duration;
        item->path.assign(track.path.begin(), track.path.end());
        item->title.assign(track.title.begin(), track.title.end());
        item->album.assign(track.album.begin(), track.album.end());
        item->artist.assign(track.artist.begin(), track.artist.end());
        PlayEntry entry;
        entry.item = ItemTable::Intern(std::move(item));
        out.push_back(std::move(entry));
    }
    return opened;
}

void PlayModel::ReadInfo(PlayItem& item)
{
    if (item.title.empty()) ReadMediaInfo(item);
}

bool PlayModel::AppendEntries(std::vector<PlayEntry>& entries, uint32_t listId)
{
    if (entries.empty()) return false;
    for (PlayEntry& entry : entries)
        ReadInfo(*entry.item);
    // The queue is loaded before the new links are stored: loading it afterwards would
    // read them from the store and they would then be appended a second time.
    PlayList* list = listId == QUEUE_LIST_ID ? GetList(QUEUE_LIST_ID) : FindList(listId);
    const bool toStore = !list || Stored(*list);
    bool stored = toStore && store->AppendLinks(entries, listId);
    if (!list) return stored;
    for (const PlayEntry& entry : entries) {
        list->Append(entry);
        // Entries copied from another list would otherwise carry that list's links.
        if (!toStore) list->At(list->Count() - 1).linkId = 0;
        if (list->id == QUEUE_LIST_ID && active && host.ShuffleOn()) ShuffleInsert(list->At(list->Count() - 1).key);
    }
    RefreshView(*list);
    return stored;
}

bool PlayModel::InsertEntries(const std::vector<PlayEntry>& entries, uint32_t listId, int pos)
{
    if (entries.empty()) return false;
    PlayList* list = GetList(listId);
    if (!list) return false;
    std::vector<PlayEntry> copies;
    copies.reserve(entries.size());
    for (const PlayEntry& entry : entries) {
        ReadInfo(*entry.item);
        copies.push_back(entry);
    }
    if (!Stored(*list)) {
        for (PlayEntry& copy : copies)
            copy.linkId = 0;
    }
    list->Insert(pos < 0 ? list->Count() : static_cast<size_t>(pos), std::move(copies));
    bool stored = Stored(*list) && store->SaveOrder(*list);
    RefreshView(*list);
    return stored;
}

void PlayModel::RemoveEntries(PlayList& list, std::vector<int32_t>& indices)
{
    const bool isQueue = list.id == QUEUE_LIST_ID;
    uint32_t currentKey = 0;
    if (isQueue && active && curIndex < list.Count()) currentKey = list.At(curIndex).key;

    std::vector<size_t> positions;
    positions.reserve(indices.size());
    std::unordered_set<uint32_t> removed;
    for (int32_t& index : indices) {
        positions.push_back(static_cast<size_t>(index));
        const PlayEntry& entry = list.At(static_cast<size_t>(index));
        removed.insert(entry.key);
        index = entry.linkId;
    }
    if (isQueue) RemoveFromShuffle(removed);
    list.RemoveAt(positions);
    if (Stored(list)) store->DeleteLinks(indices);

    if (currentKey != 0) ResyncCurrent(currentKey, list);
    RefreshView(list);
}

bool PlayModel::SortList(uint32_t listId, int key, bool ascending)
{
    PlayList* list = GetList(listId);
    if (!list) return false;
    std::vector<PlayEntry>& entries = list->Entries();
    std::sort(entries.begin(), entries.end(), [key, ascending](const PlayEntry& a, const PlayEntry& b) {
        int result = CompareItems(*a.item, *b.item, key);
        return ascending ? result < 0 : result > 0;
    });
    return Stored(*list) && store->SaveOrder(*list);
}
