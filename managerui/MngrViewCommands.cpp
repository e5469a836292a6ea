// The item list's row commands with their enabling rules: play, queue, exclude,
// delete, select all, and the shell's folder and properties of a row's file.
#include "managerui/MngrView.h"

#include "fw/GdiHolders.h"
#include "manager/MngrThr.h"
#include "manager/model/PlayModel.h"
#include "managerui/RowFilter.h"
#include "video/AniWnd.h"
#include "res/resource.h"

#include <shlobj.h>

#include <unordered_set>

struct CMngrView::CommandTable {
    static const CommandEntry<CMngrView> entries[];
};

const CommandEntry<CMngrView> CMngrView::CommandTable::entries[] = {
    {ID_PLAY_PAUSE, ID_PLAY_PAUSE, &CMngrView::OnPlay, &CMngrView::OnUpdateHasSelection},
    {ID_QUEUE, ID_QUEUE, &CMngrView::OnQueue, &CMngrView::OnUpdateHasSelection},
    {ID_TOGGLE_EXCLUDE, ID_TOGGLE_EXCLUDE, &CMngrView::OnToggleExclude, &CMngrView::OnUpdateToggleExclude},
    {ID_FILE_LOCATION, ID_FILE_LOCATION, &CMngrView::OnOpenFileLocation, &CMngrView::OnUpdateHasSelection},
    {ID_FILE_PROPERTIES, ID_FILE_PROPERTIES, &CMngrView::OnProperties, &CMngrView::OnUpdateHasSelection},
    {ID_EDIT_CLEAR, ID_EDIT_CLEAR, &CMngrView::OnDelete, &CMngrView::OnUpdateHasSelection},
    {ID_EDIT_SELECT_ALL, ID_EDIT_SELECT_ALL, &CMngrView::OnSelectAll, nullptr},
};

bool CMngrView::OnCmdMsg(UINT id, CCmdUI* ui)
{
    return RouteCommand(this, CommandTable::entries, id, ui);
}

void CMngrView::OnUpdateHasSelection(CCmdUI& ui)
{
    ui.Enable(shownList_ && FirstSelectedRow() >= 0);
}

void CMngrView::OnUpdateToggleExclude(CCmdUI& ui)
{
    ui.Enable(shownList_ && shownList_->id != QUEUE_LIST_ID && FirstSelectedRow() >= 0);
}

RECT CMngrView::RowLabelRect(int row) const
{
    RECT r{};
    ListView_GetItemRect(hwnd_, row, &r, LVIR_LABEL);
    InflateRect(&r, 2, 0);
    return r;
}

void CMngrView::FlyToQueue(const RECT& client)
{
    RECT end;
    if (!host_.QueueTabRect(end)) return;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;

    ScopedDC listDC(hwnd_);
    MemoryDC memory(listDC.get());
    GdiObject<HBITMAP> snapshot(CreateCompatibleBitmap(listDC.get(), width, height));
    if (!memory || !snapshot) return;
    {
        ScopedSelectObject select(memory.get(), snapshot.get());
        BitBlt(memory.get(), 0, 0, width, height, listDC.get(), client.left, client.top, SRCCOPY);
    }
    RECT start = client;
    MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&start), 2);
    auto* flying = new CAniWnd(start, end, std::move(snapshot));
    if (!flying->StartAnimation(hwnd_)) delete flying;  // otherwise it deletes itself
}

void CMngrView::OnPlay(UINT)
{
    const int k = FirstSelectedRow();
    if (k < 0 || !shownList_) return;
    // While searching, the queue is made of the rows found, not of the whole list.
    // PlayAt changes only the queue, and does not read the rows when it plays the queue.
    const std::vector<uint32_t>* only = Searching() ? &filter_->Entries() : nullptr;
    if (thread_.Model().PlayAt(*shownList_, EntryOfRow(k), only)) return;

    // The queue was rebuilt from this list: the visible page flies into it.
    const int count = RowCount();
    const int top = ListView_GetTopIndex(hwnd_);
    const int perPage = ListView_GetCountPerPage(hwnd_);
    const int last = top + perPage < count ? top + perPage - 1 : count - 1;
    if (last < top) return;
    RECT first{}, final{};
    ListView_GetItemRect(hwnd_, top, &first, LVIR_LABEL);
    ListView_GetItemRect(hwnd_, last, &final, LVIR_LABEL);
    RECT page{first.left, first.top, final.right, final.bottom};
    InflateRect(&page, 2, 0);
    FlyToQueue(page);
}

void CMngrView::OnQueue(UINT)
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty() || !shownList_) return;
    PlayModel& model = thread_.Model();

    // Shift: the current entry is dropped first, so the selection replaces the queue.
    if (GetKeyState(VK_SHIFT) < 0 && model.Active()) model.Deactivate();

    if (shownList_->id == QUEUE_LIST_ID) {
        if (model.Active()) return;
        model.RecordUndo(IDS_STEP_QUEUE, {QUEUE_LIST_ID});
        // The queue is cut down to the selected entries, which start playing.
        const std::vector<int32_t> selected = SelectedEntries();
        std::vector<int32_t> others;
        size_t next = 0;
        for (int32_t entry = 0; entry < static_cast<int32_t>(shownList_->Count()); ++entry) {
            if (next < selected.size() && selected[next] == entry)
                ++next;
            else
                others.push_back(entry);
        }
        if (!others.empty()) model.RemoveEntries(*shownList_, others);
        model.StartQueue();
        ClearSelection();
        return;
    }

    // While nothing is current the selection replaces the queue.
    const bool replacing = !model.Active();
    const int top = ListView_GetTopIndex(hwnd_);
    const int perPage = ListView_GetCountPerPage(hwnd_);
    std::vector<PlayEntry> added;
    std::vector<int> flying;
    // An item selected in two rows is queued once, like one already in the queue.
    std::unordered_set<const PlayItem*> taken;
    for (int row : rows) {
        const PlayEntry& entry = shownList_->At(EntryOfRow(row));
        if ((!replacing && model.IsQueued(*entry.item)) || !taken.insert(entry.item.get()).second) continue;
        PlayEntry copy;  // no link yet, and the exclude flag stays with this list
        copy.item = entry.item;
        added.push_back(std::move(copy));
        if (row >= top && row < top + perPage) flying.push_back(row);
    }
    if (added.empty()) return;
    model.RecordUndo(IDS_STEP_QUEUE, {QUEUE_LIST_ID});
    if (replacing) model.ClearQueue();
    model.AppendEntries(added, QUEUE_LIST_ID);
    if (!model.Active()) model.StartQueue();
    for (int row : flying)
        FlyToQueue(RowLabelRect(row));
}

void CMngrView::OnToggleExclude(UINT)
{
    if (!shownList_ || shownList_->id == QUEUE_LIST_ID) return;
    std::vector<PlayEntry> changed;
    for (int row : SelectedRows()) {
        PlayEntry& entry = shownList_->At(EntryOfRow(row));
        entry.flags ^= ENTRY_EXCLUDED;
        changed.push_back(entry);
        ListView_RedrawItems(hwnd_, row, row);
    }
    if (!changed.empty()) thread_.Model().Store().SetLinkFlags(changed);
}

void CMngrView::DeleteSelected(unsigned stepName)
{
    if (!shownList_) return;
    std::vector<int32_t> indices = SelectedEntries();
    if (indices.empty()) return;
    thread_.Model().RecordUndo(stepName != 0 ? stepName : IDS_STEP_DELETE, {shownList_->id});
    thread_.Model().RemoveEntries(*shownList_, indices);
    ClearSelection();
}

void CMngrView::SelectEntries(const std::vector<int32_t>& entries)
{
    ClearSelection();
    bool first = true;
    for (int32_t entry : entries) {
        const int row = entry < 0 ? -1 : RowOfEntry(static_cast<size_t>(entry));
        if (row < 0 || row >= RowCount()) continue;
        const UINT state = first ? LVIS_SELECTED | LVIS_FOCUSED : LVIS_SELECTED;
        ListView_SetItemState(hwnd_, row, state, state);
        if (first) ListView_EnsureVisible(hwnd_, row, FALSE);
        first = false;
    }
}

void CMngrView::OnDelete(UINT)
{
    DeleteSelected();
}

void CMngrView::OnSelectAll(UINT)
{
    // One call for all rows: a virtual list keeps the selection as ranges.
    ListView_SetItemState(hwnd_, -1, LVIS_SELECTED, LVIS_SELECTED);
}

void CMngrView::OnOpenFileLocation(UINT)
{
    const int row = FirstSelectedRow();
    if (row < 0 || !shownList_) return;
    host_.OpenFileLocation(shownList_->At(EntryOfRow(row)).item->path);
}

void CMngrView::OnProperties(UINT)
{
    const int row = FirstSelectedRow();
    if (row < 0 || !shownList_) return;
    const std::wstring& path = shownList_->At(EntryOfRow(row)).item->path;
    SHObjectProperties(nullptr, SHOP_FILEPATH, path.c_str(), nullptr);
}
