// CItemTransfer: drops and pastes on the manager window, and the insertion mark.
#include "managerui/ItemTransfer.h"

#include "manager/MngrThr.h"
#include "manager/model/PlayModel.h"
#include "res/resource.h"
#include "managerui/MngrTab.h"
#include "managerui/MngrView.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string>

namespace {

POINT Convert(HWND from, HWND to, POINT p)
{
    MapWindowPoints(from, to, &p, 1);
    return p;
}

int RowAt(HWND list, POINT listClient)
{
    LVHITTESTINFO hit{};
    hit.pt = listClient;
    return ListView_HitTest(list, &hit);
}

}  // namespace

bool CItemTransfer::TabListAt(POINT tabsClient, uint32_t& listId, bool& onTab)
{
    CMngrTab& tabs = site_.Tabs();
    const int tab = tabs.TabAt(tabsClient);
    onTab = tab >= 0;
    return onTab && tabs.TabListId(tab, listId);
}

bool CItemTransfer::AcceptDrop(DropKind kind, POINT tabsClient)
{
    if (site_.Tabs().TabAt(tabsClient) >= 0) {
        if (kind == DropItems) ShowMark(-1);
        return true;
    }
    HWND list = site_.View().hwnd_;
    const POINT screen = Convert(site_.Tabs().hwnd_, nullptr, tabsClient);
    if (kind == DropFiles) {
        RECT rect;
        return GetWindowRect(list, &rect) && PtInRect(&rect, screen);
    }
    POINT listClient = screen;
    ScreenToClient(list, &listClient);
    const int row = RowAt(list, listClient);
    if (row >= 0) {
        // Holding the pointer on the first or the partly shown last row scrolls the list
        // one row per drag-over (bringing the row after a partly shown one wholly into
        // view would scroll two).
        const int top = ListView_GetTopIndex(list);
        RECT bounds{};
        ListView_GetItemRect(list, row, &bounds, LVIR_BOUNDS);
        const int rowHeight = bounds.bottom - bounds.top;
        if (row == top && row > 0) {
            ShowMark(-1);
            ListView_Scroll(list, 0, -rowHeight);
        } else if (row == top + ListView_GetCountPerPage(list) && row < site_.View().RowCount() - 1) {
            ShowMark(-1);
            ListView_Scroll(list, 0, rowHeight);
        }
    }
    return PlaceMark(listClient);
}

bool CItemTransfer::DropFileList(HDROP files, POINT tabsClient)
{
    return AddFiles(files, &tabsClient);
}

bool CItemTransfer::DropItemBlock(HGLOBAL block, DWORD effect, POINT tabsClient)
{
    return AddItems(block, effect, &tabsClient);
}

void CItemTransfer::OnDragEnd()
{
    ShowMark(-1);
}

bool CItemTransfer::AddFiles(HDROP files, const POINT* tabsClient)
{
    const uint32_t current = site_.CurrentListId();
    uint32_t target = current;
    if (tabsClient) {
        uint32_t tabList = 0;
        bool onTab = false;
        const bool found = TabListAt(*tabsClient, tabList, onTab);
        if (onTab && !found) return false;
        if (found) target = tabList;
    }
    std::vector<std::wstring> paths;
    const UINT count = DragQueryFileW(files, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Paths may be longer than MAX_PATH.
        std::wstring path(DragQueryFileW(files, i, nullptr, 0), L'\0');
        if (path.empty()) continue;
        DragQueryFileW(files, i, path.data(), static_cast<UINT>(path.size() + 1));
        paths.push_back(std::move(path));
    }
    if (paths.empty()) return false;
    // The files come in later, read on other threads; Undo takes the list back to how
    // it is now.
    site_.Thread().Model().RecordUndo(tabsClient ? IDS_STEP_DROP : IDS_STEP_PASTE, {target});
    if (target == current) site_.View().ClearSelection();
    site_.Thread().AddFiles(std::move(paths), target);
    return true;
}

bool CItemTransfer::AddItems(HGLOBAL block, DWORD effect, const POINT* tabsClient)
{
    CMngrView& view = site_.View();
    PlayList* shown = view.ShownList();
    PlayModel& model = site_.Thread().Model();
    const uint32_t current = site_.CurrentListId();
    if (!shown) return false;

    uint32_t target = current;
    int pos = -1;
    bool toTab = false;
    if (tabsClient) {
        bool onTab = false;
        toTab = TabListAt(*tabsClient, target, onTab);
        if (onTab && (!toTab || target == current)) return false;
        if (!toTab) target = current;
    }
    // The mark is between rows; while searching, the rows' entries say where in the list.
    if (!toTab) pos = static_cast<int>(view.EntryBeforeRow(view.insertMark_ >= 0 ? view.insertMark_ : view.RowCount()));

    // The current entry is found again by its key once the queue has changed.
    uint32_t currentKey = 0;
    if (current == QUEUE_LIST_ID && model.Active() && model.CurIndex() < shown->Count())
        currentKey = shown->At(model.CurIndex()).key;

    bool move = effect == DROPEFFECT_MOVE;
    if (move) {
        GlobalLockGuard lock(block);
        move = lock && BlockIsSelection(lock.As<uint8_t>(), GlobalSize(block));
    }
    std::vector<uint32_t> changed{target};
    if (move && shown->id != target) changed.push_back(shown->id);
    model.RecordUndo(tabsClient ? IDS_STEP_DROP : IDS_STEP_PASTE, changed);
    if (move) {
        // The window's own selected rows move: their links keep their ids and are
        // re-pointed to the target at the position by InsertEntries.
        std::vector<PlayEntry> moved;
        std::vector<size_t> indices;
        for (const int32_t entry : view.SelectedEntries()) {
            indices.push_back(static_cast<size_t>(entry));
            moved.push_back(shown->At(static_cast<size_t>(entry)));
            if (entry < pos) --pos;
        }
        const bool leavesQueue = shown->id == QUEUE_LIST_ID && target != QUEUE_LIST_ID;
        if (leavesQueue) {
            for (const PlayEntry& entry : moved)
                model.RemoveFromShuffle(entry.key);
        }
        shown->RemoveAt(indices);
        view.ClearSelection();
        const size_t before = shown->Count();
        model.InsertEntries(moved, target, pos);
        if (shown->id == QUEUE_LIST_ID && target == QUEUE_LIST_ID && shown->Count() == before + moved.size()) {
            // Entries get new keys when they enter a list: the moved ones keep their place
            // in the shuffle order, and the current one stays current.
            const size_t start = pos < 0 || static_cast<size_t>(pos) > before ? before : static_cast<size_t>(pos);
            for (size_t i = 0; i < moved.size(); ++i) {
                const uint32_t newKey = shown->At(start + i).key;
                // InsertEntries gave the entry a new place; it keeps its old one.
                model.RemoveFromShuffle(newKey);
                model.ReplaceShuffleKey(moved[i].key, newKey);
                if (moved[i].key == currentKey) currentKey = newKey;
            }
        }
    } else {
        std::vector<PlayEntry> entries = ReadEntries(block);
        if (entries.empty()) return false;
        if (!toTab && static_cast<size_t>(pos) < shown->Count())
            model.InsertEntries(entries, target, pos);
        else
            model.AppendEntries(entries, target);
    }

    if (currentKey != 0) {
        if (PlayList* queue = model.FindList(QUEUE_LIST_ID)) model.ResyncCurrent(currentKey, *queue);
    }
    view.SetRowCount(shown->Count());
    return true;
}

bool CItemTransfer::PlaceMark(POINT listClient)
{
    CMngrView& view = site_.View();
    HWND list = view.hwnd_;
    const int row = RowAt(list, listClient);
    if (row >= 0 && row >= ListView_GetTopIndex(list)) {
        RECT bounds;
        ListView_GetItemRect(list, row, &bounds, LVIR_BOUNDS);
        return ShowMark(listClient.y > (bounds.top + bounds.bottom) / 2 ? row + 1 : row);
    }
    const int count = view.RowCount();
    if (count == 0) {
        // No row to draw the mark at: it only says "at the start".
        ShowMark(-1);
        view.insertMark_ = 0;
        return true;
    }
    RECT last;
    ListView_GetItemRect(list, count - 1, &last, LVIR_BOUNDS);
    if (listClient.y < last.bottom) return false;
    return ShowMark(count);
}

bool CItemTransfer::MarkBand(int index, RECT& band) const
{
    CMngrView& view = site_.View();
    const int count = view.RowCount();
    if (index < 0 || count == 0) return false;
    RECT row;
    if (index < count) {
        if (!ListView_GetItemRect(view.hwnd_, index, &row, LVIR_BOUNDS)) return false;
        band = {row.left, row.top - 4, row.right, row.top + 2};
    } else {
        if (!ListView_GetItemRect(view.hwnd_, count - 1, &row, LVIR_BOUNDS)) return false;
        band = {row.left, row.bottom - 4, row.right, row.bottom + 2};
    }
    return true;
}

bool CItemTransfer::ShowMark(int index)
{
    CMngrView& view = site_.View();
    if (index == view.insertMark_) return index >= 0;
    RECT band;
    if (view.insertMark_ >= 0 && MarkBand(view.insertMark_, band)) InvalidateRect(view.hwnd_, &band, TRUE);
    view.insertMark_ = index;
    if (index >= 0 && MarkBand(index, band)) {
        // Drawn outside painting: the next repaint of these rows takes it away.
        HDC dc = GetDC(view.hwnd_);
        if (dc) {
            HBRUSH brush = GetSysColorBrush(COLOR_WINDOWTEXT);
            const RECT line{band.left, band.top + 2, band.right, band.bottom - 2};
            const RECT leftTick{band.left, band.top, band.left + 2, band.bottom};
            const RECT rightTick{band.right - 2, band.top, band.right, band.bottom};
            FillRect(dc, &line, brush);
            FillRect(dc, &leftTick, brush);
            FillRect(dc, &rightTick, brush);
            ReleaseDC(view.hwnd_, dc);
        }
    }
    return index >= 0;
}
