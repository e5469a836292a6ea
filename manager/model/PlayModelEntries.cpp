// PlayModel: adding, inserting, removing and sorting entries.
#include "manager/media/MediaInfo.h"
#include "manager/model/ItemTable.h"
#include "manager/model/PlayModel.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace {

// A text as a sort compares it, ignoring case. Texts of ASCII letters, digits and
// spaces only, the bulk of most lists, are compared as their bytes with the letters in
// upper case: CompareStringW orders them the same way (spaces before digits before
// letters), and a sort of a large list makes millions of comparisons. Any other text
// goes to CompareStringW.
struct SortText {
    const std::wstring* text = nullptr;
    bool plain = false;
    std::string folded;
};

SortText MakeSortText(const std::wstring& text)
{
    SortText sort;
    sort.text = &text;
    sort.plain = true;
    sort.folded.reserve(text.size());
    for (wchar_t c : text) {
        if (c >= L'a' && c <= L'z') {
            sort.folded += static_cast<char>(c - L'a' + 'A');
        } else if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L' ') {
            sort.folded += static_cast<char>(c);
        } else {
            sort.plain = false;
            sort.folded.clear();
            break;
        }
    }
    return sort;
}

int CompareText(const SortText& a, const SortText& b)
{
    if (a.plain && b.plain) return a.folded.compare(b.folded);
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.text->c_str(), static_cast<int>(a.text->size()),
                          b.text->c_str(), static_cast<int>(b.text->size())) -
           CSTR_EQUAL;
}

template <class T>
int CompareNumber(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// One entry's keys for a sort: up to two texts and a number, compared in the order the
// sort key gives.
struct SortRow {
    size_t index = 0;
    SortText first;
    int64_t number = 0;
    SortText second;
};

SortRow MakeRow(const PlayItem& item, size_t index, int key)
{
    SortRow row;
    row.index = index;
    switch (key) {
        case SortTitle:
            row.first = MakeSortText(item.title);
            break;
        case 1:
        case SortAlbum:
            row.first = MakeSortText(item.album);
            row.number = item.track;
            row.second = MakeSortText(item.title);
            break;
        case SortArtist:
            row.first = MakeSortText(item.artist);
            row.second = MakeSortText(item.title);
            break;
        case SortDuration:
            row.number = item.duration;
            row.second = MakeSortText(item.title);
            break;
        default:
            row.number = item.id;
            break;
    }
    return row;
}

int CompareRows(const SortRow& a, const SortRow& b)
{
    int result = a.first.text ? CompareText(a.first, b.first) : 0;
    if (result == 0) result = CompareNumber(a.number, b.number);
    if (result == 0 && a.second.text) result = CompareText(a.second, b.second);
    return result;
}

}  // namespace

PlayEntry PlayModel::NewEntry(MediaFields fields)
{
    auto item = std::make_unique<PlayItem>();
    item->track = fields.track;
    item->duration = fields.duration;
    item->begin = fields.begin;
    item->end = fields.end;
    item->path = std::move(fields.path);
    item->title = std::move(fields.title);
    item->album = std::move(fields.album);
    item->artist = std::move(fields.artist);
    PlayEntry entry;
    entry.item = ItemTable::Intern(std::move(item));
    return entry;
}

void PlayModel::TitleFromPath(PlayItem& item)
{
    if (item.title.empty()) item.title = FileTitle(item.path);
}

void PlayModel::TakeInfo(PlayItem& item, const MediaFields& read)
{
    item.title = read.title.empty() ? FileTitle(item.path) : read.title;
    item.artist = read.artist;
    item.album = read.album;
    item.track = read.track;
    if (item.duration <= 0) item.duration = read.duration;
}

void PlayModel::UpdateItemInfo(int32_t itemId, const MediaFields& read)
{
    if (itemId == 0) return;
    PlayItem* item = ItemTable::Find(itemId);
    if (item && item->path == read.path) {
        TakeInfo(*item, read);
        RedrawItemRows(itemId);
        store->SetItemInfo(*item);
        return;
    }
    // Its list is not in memory (or the id is another item's now, which the store's
    // check of the path leaves alone): only its row.
    PlayItem row;
    row.id = itemId;
    row.path = read.path;
    TakeInfo(row, read);
    store->SetItemInfo(row);
}

bool PlayModel::AppendEntries(std::vector<PlayEntry>& entries, uint32_t listId)
{
    return StoreEntries(entries, listId, false);
}

bool PlayModel::ReplaceEntries(std::vector<PlayEntry>& entries, uint32_t listId)
{
    return StoreEntries(entries, listId, true);
}

bool PlayModel::StoreEntries(std::vector<PlayEntry>& entries, uint32_t listId, bool replace)
{
    if (entries.empty()) return false;
    for (PlayEntry& entry : entries)
        TitleFromPath(*entry.item);
    // The queue is loaded before the new links are stored: loading it afterwards would
    // read them from the store and they would then be appended a second time.
    PlayList* list = listId == QUEUE_LIST_ID ? GetList(QUEUE_LIST_ID) : FindList(listId);
    const bool toStore = !list || Stored(*list);
    std::vector<ItemRef> leaving;
    if (list && replace) {
        for (const PlayEntry& entry : *list)
            leaving.push_back(entry.item);
    }
    bool stored = toStore && (replace ? store->ReplaceLinks(entries, listId) : store->AppendLinks(entries, listId));
    if (!list) return stored;
    if (replace) list->Clear();
    if (stored) ForgetGoneItems(leaving);
    for (const PlayEntry& entry : entries) {
        list->Append(entry);
        // Entries copied from another list would otherwise carry that list's links.
        if (!toStore) list->At(list->Count() - 1).linkId = 0;
        if (list->id == QUEUE_LIST_ID && active && host.ShuffleOn()) ShuffleInsert(list->At(list->Count() - 1).key);
    }
    if (stored && replace) EnterItems(*list);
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
        TitleFromPath(*entry.item);
        copies.push_back(entry);
    }
    if (!Stored(*list)) {
        for (PlayEntry& copy : copies)
            copy.linkId = 0;
    }
    const size_t at = pos < 0 ? list->Count() : static_cast<size_t>(pos);
    const size_t count = copies.size();
    list->Insert(at, std::move(copies));
    // Like appended ones, entries put into the playing queue get a place in the shuffle
    // order, or they would never play in shuffle until the order is made anew.
    if (list->id == QUEUE_LIST_ID && active && host.ShuffleOn()) {
        for (size_t i = at; i < at + count; ++i)
            ShuffleInsert(list->At(i).key);
    }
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
    std::vector<ItemRef> leaving;
    leaving.reserve(indices.size());
    for (int32_t& index : indices) {
        positions.push_back(static_cast<size_t>(index));
        const PlayEntry& entry = list.At(static_cast<size_t>(index));
        removed.insert(entry.key);
        leaving.push_back(entry.item);
        index = entry.linkId;
    }
    if (isQueue) RemoveFromShuffle(removed);
    list.RemoveAt(positions);
    if (Stored(list)) {
        store->DeleteLinks(indices);
        ForgetGoneItems(leaving);
    }

    if (currentKey != 0) ResyncCurrent(currentKey, list);
    RefreshView(list);
}

bool PlayModel::SortList(uint32_t listId, int key, bool ascending)
{
    PlayList* list = GetList(listId);
    if (!list) return false;
    std::vector<PlayEntry>& entries = list->Entries();
    std::vector<SortRow> rows;
    rows.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        rows.push_back(MakeRow(*entries[i].item, i, key));
    std::sort(rows.begin(), rows.end(), [ascending](const SortRow& a, const SortRow& b) {
        int result = CompareRows(a, b);
        return ascending ? result < 0 : result > 0;
    });
    std::vector<PlayEntry> sorted;
    sorted.reserve(entries.size());
    for (const SortRow& row : rows)
        sorted.push_back(std::move(entries[row.index]));
    entries = std::move(sorted);
    return Stored(*list) && store->SaveOrder(*list);
}
