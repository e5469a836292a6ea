// PlayModel: construction and the cache of lists.
#include "manager/model/PlayModel.h"

#include "res/resource.h"

#include <windows.h>

namespace {

std::wstring QueueName()
{
    // LoadStringW cuts a longer text to 63 characters and a terminator; when it loads nothing, the
    // zeroed buffer gives an empty name.
    wchar_t name[64] = {};
    LoadStringW(GetModuleHandleW(nullptr), IDS_QUEUE, name, 64);
    return name;
}

}  // namespace

PlayModel::PlayModel(ModelHost& host, std::unique_ptr<ListStore> store) : host(host), store(std::move(store)) {}

PlayModel::~PlayModel() = default;

PlayList* PlayModel::FindList(uint32_t id)
{
    auto it = lists.find(id);
    return it == lists.end() ? nullptr : it->second.get();
}

PlayList* PlayModel::GetList(uint32_t id)
{
    if (PlayList* list = FindList(id)) return list;
    return LoadList(id);
}

PlayList* PlayModel::LoadList(uint32_t id)
{
    // Filled before it goes into the cache, so a failed read leaves a cached list of this id as it
    // was. Only the queue is then made anew; for another list the result is null.
    auto list = std::make_unique<PlayList>(id, std::wstring());
    if (!store->LoadListEntries(*list)) return id == QUEUE_LIST_ID ? CreateQueue() : nullptr;
    if (id == QUEUE_LIST_ID) queueInMemoryOnly = false;
    PlayList* loaded = list.get();
    lists[id] = std::move(list);
    return loaded;
}

PlayList* PlayModel::CreateQueue()
{
    return AddList(std::make_unique<PlayList>(QUEUE_LIST_ID, QueueName()));
}

PlayList* PlayModel::AddList(std::unique_ptr<PlayList> list)
{
    if (lists.count(list->id) != 0) return nullptr;
    if (list->id == QUEUE_LIST_ID) {
        // Without its row the queue still works, in memory only: either there is no
        // store, or the row exists but its links could not be read, and then they must
        // stay as they are.
        queueInMemoryOnly = !store->InsertQueueRow(list->name);
    } else if (!store->InsertListRow(*list)) {
        return nullptr;
    }
    // Storing the list may have given it its id, so the check made on entry is repeated with the
    // final one.
    if (lists.count(list->id) != 0) return nullptr;
    PlayList* added = list.get();
    if (added->id != QUEUE_LIST_ID) {
        // Undone, the list goes again.
        UndoStep step;
        step.name = IDS_STEP_NEW_PLAYLIST;
        ListSnapshot none;
        none.id = added->id;
        none.existed = false;
        step.lists.push_back(std::move(none));
        // The view is taken before the tab is added, so the step holds the window as it was
        // without the new list.
        if (host.HasManagerWindow()) host.CaptureView(step.view);
        history.Record(std::move(step));
    }
    lists.emplace(added->id, std::move(list));
    if (host.HasManagerWindow()) host.AddListTab(added->id, added->name);
    return added;
}

void PlayModel::DeleteList(uint32_t id)
{
    // The references are copied while the entries exist, because ForgetGoneItems has to run after
    // DeleteListRow. For a list that is not cached there is nothing to copy.
    std::vector<ItemRef> leaving;
    if (PlayList* list = FindList(id)) {
        for (const PlayEntry& entry : *list)
            leaving.push_back(entry.item);
    }
    lists.erase(id);
    store->DeleteListRow(id);
    ForgetGoneItems(leaving);
    host.ListDeleted(id);
}

void PlayModel::ReleaseLists()
{
    if (host.HasManagerWindow()) return;
    for (auto it = lists.begin(); it != lists.end();) {
        // The player's reports look the current entry up with FindList, which loads nothing, so
        // the queue has to stay cached while an entry is current.
        if (it->first == QUEUE_LIST_ID && active) {
            ++it;
        } else {
            it = lists.erase(it);
        }
    }
}

bool PlayModel::IsQueued(const PlayItem& item)
{
    PlayList* queue = GetList(QUEUE_LIST_ID);
    if (!queue) return false;
    for (const PlayEntry& entry : *queue) {
        if (SameItem(*entry.item, item)) return true;
    }
    return false;
}

bool PlayModel::SameItem(const PlayItem& a, const PlayItem& b)
{
    return &a == &b || (a.id != 0 && a.id == b.id);
}

void PlayModel::RedrawItemRows(int32_t itemId)
{
    if (host.HasManagerWindow()) host.RedrawItemRows(itemId);
}

void PlayModel::RefreshView(const PlayList& list)
{
    if (host.HasManagerWindow()) host.RefreshListView(list.id, list.Count());
}
