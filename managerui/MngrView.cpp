// The item list: its rows, their texts, and what the user does with the mouse and the
// keys. The row commands are in MngrViewCommands.cpp.
#include "managerui/MngrView.h"

#include "manager/MngrThr.h"
#include "manager/Protocol.h"
#include "manager/model/PlayModel.h"
#include "managerui/EntryTexts.h"
#include "managerui/RowFilter.h"
#include "managerui/TextFold.h"
#include "res/resource.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>

CMngrView::CMngrView(CMngrThr& thread, MngrViewHost& host) : thread_(thread), host_(host) {}

CMngrView::~CMngrView() = default;

bool CMngrView::Create(DWORD style, const RECT& rect, HWND parent, UINT id)
{
    // With owner data the control keeps a row count and no texts, so everything it draws comes
    // through OnGetDispInfo. The border bit is taken out last, so that a caller's style cannot
    // bring it back.
    style = (style | LVS_REPORT | LVS_OWNERDATA | LVS_EDITLABELS) & ~WS_BORDER;
    return CListCtrl::Create(0, style, rect, parent, id);
}

// The old rows go before the list pointer changes, so the control never holds the old row count
// over the new list. An active search is run again on the new list to get its row count. When the
// model has no list of this id, the view stays empty.
void CMngrView::SwitchTo(uint32_t listId)
{
    ListView_DeleteAllItems(hwnd_);
    shownList_ = thread_.Model().GetList(listId);
    if (shownList_) {
        ListView_SetItemCount(hwnd_, static_cast<int>(RefreshedRowCount()));
        lastSortKey_ = -1;
        ShowSortMark(-1, true);
    }
}

void CMngrView::SetRowCount(size_t count)
{
    // The caller counts the whole list, but during a search the rows are the matches. The search
    // is run again here, since the change may have added, removed or moved some.
    if (Searching()) count = RefreshedRowCount();
    ListView_SetItemCountEx(hwnd_, static_cast<int>(count), LVSICF_NOSCROLL);
    lastSortKey_ = -1;
    ShowSortMark(-1, true);
}

void CMngrView::ShowSortMark(int column, bool ascending)
{
    HWND header = ListView_GetHeader(hwnd_);
    if (!header) return;
    const int count = Header_GetItemCount(header);
    for (int i = 0; i < count; ++i) {
        HDITEMW item = {};
        item.mask = HDI_FORMAT;
        if (!Header_GetItem(header, i, &item)) continue;
        // Both arrows are cleared before one is set, so a column never shows two. Column -1 equals
        // no index and thus clears them all. Headers whose format stays the same are not written
        // again.
        int format = item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == column) format |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
        if (format == item.fmt) continue;
        item.fmt = format;
        Header_SetItem(header, i, &item);
    }
}

const TextFold& CMngrView::Fold()
{
    if (!fold_) fold_ = std::make_unique<TextFold>(TextFold::FromSystem());
    return *fold_;
}

RowFilter& CMngrView::Filter()
{
    // The filter is given the same fold that FindTitle uses, so the search and typing in the list
    // treat case and accents alike.
    if (!filter_) filter_ = std::make_unique<RowFilter>(Fold());
    return *filter_;
}

bool CMngrView::Searching() const
{
    return filter_ && filter_->Active();
}

// While searching, this also renews the filter's entries, and with them the meaning of every row
// number. The result must therefore go to the control as its new row count.
size_t CMngrView::RefreshedRowCount()
{
    if (!shownList_) return 0;
    if (!Searching()) return shownList_->Count();
    filter_->Refresh(*shownList_);
    return filter_->Entries().size();
}

void CMngrView::SetSearch(const std::wstring& text)
{
    if (!shownList_) return;
    // Clearing a search that was never started needs no filter, so none is made for it.
    if (!filter_ && text.empty()) return;
    const int firstRow = FirstSelectedRow();
    const bool hadSelection = firstRow >= 0;
    // The entry is read before the filter changes, because afterwards the same row number means
    // another entry. Example: the search shows entries 2, 5 and 9 and row 1 is selected, so entry
    // 5 is kept; once the search is cleared, it is found again at row 5.
    const size_t keep = hadSelection ? EntryOfRow(firstRow) : 0;
    Filter().SetText(*shownList_, text);
    // The control remembers the selection by row number; left alone, it would pass to whatever
    // entries now stand in those rows.
    ClearSelection();
    const size_t count = Searching() ? filter_->Entries().size() : shownList_->Count();
    ListView_SetItemCountEx(hwnd_, static_cast<int>(count), 0);
    const int row = hadSelection ? RowOfEntry(keep) : -1;
    if (row >= 0) {
        ListView_SetItemState(hwnd_, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(hwnd_, row, FALSE);
    } else if (count > 0) {
        ListView_EnsureVisible(hwnd_, 0, FALSE);
    }
    // Rows that keep their number may now show other entries, so all of them are painted again.
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// Without a search the row is returned unchecked, even when it lies past the end of the list.
// Callers that read an item therefore compare the result with the list's Count() first; SIZE_MAX
// fails that same test.
size_t CMngrView::EntryOfRow(int row) const
{
    if (row < 0) return SIZE_MAX;
    if (!Searching()) return static_cast<size_t>(row);
    const std::vector<uint32_t>& shown = filter_->Entries();
    return static_cast<size_t>(row) < shown.size() ? shown[static_cast<size_t>(row)] : SIZE_MAX;
}

int64_t CMngrView::ShownLength(bool& someUnknown) const
{
    someUnknown = false;
    int64_t length = 0;
    if (!shownList_) return 0;
    const auto add = [&](const PlayItem& item) {
        // A duration of zero or less counts as not known and adds nothing to the sum.
        if (item.duration > 0) {
            length += item.duration;
        } else {
            someUnknown = true;
        }
    };
    if (Searching()) {
        // The filter's entries date from its last refresh and may lie past the end of a list that
        // has shrunk since, hence the test against Count().
        for (uint32_t entry : filter_->Entries())
            if (entry < shownList_->Count()) add(*shownList_->At(entry).item);
    } else {
        for (size_t i = 0, n = shownList_->Count(); i < n; ++i)
            add(*shownList_->At(i).item);
    }
    return length;
}

int CMngrView::RowOfEntry(size_t entry) const
{
    return Searching() ? filter_->RowOf(entry) : static_cast<int>(entry);
}

// Example: a search shows entries 2, 5 and 9. Row 1 gives 5, so the drop goes before entry 5; row
// 3, the row count, gives 10, right after the last match and not at the end of the list. When the
// search finds nothing, the drop goes to the end of the list.
size_t CMngrView::EntryBeforeRow(int row) const
{
    if (!Searching()) return static_cast<size_t>(row);
    const std::vector<uint32_t>& shown = filter_->Entries();
    if (row >= 0 && static_cast<size_t>(row) < shown.size()) return shown[static_cast<size_t>(row)];
    return shown.empty() ? (shownList_ ? shownList_->Count() : 0) : shown.back() + size_t{1};
}

std::vector<int32_t> CMngrView::SelectedEntries() const
{
    std::vector<int32_t> entries;
    for (int row : SelectedRows())
        entries.push_back(static_cast<int32_t>(EntryOfRow(row)));
    return entries;
}

int CMngrView::FindTitle(int start, const std::wstring& text)
{
    const int count = RowCount();
    if (!shownList_ || count <= 0) return -1;
    const std::wstring prefix = Fold().Folded(text);
    // A text that folds to nothing gives no prefix to compare, so it finds no row.
    if (prefix.empty()) return -1;
    if (start < 0 || start >= count) start = 0;
    for (int n = 0; n < count; ++n) {
        // Each row is tried once, wrapping at the end: with 5 rows and start 3 the order is 3, 4,
        // 0, 1, 2.
        const int row = (start + n) % count;
        const size_t entry = EntryOfRow(row);
        if (entry < shownList_->Count() && fold_->StartsWith(shownList_->At(entry).item->title, prefix)) return row;
    }
    return -1;
}

void CMngrView::ForgetList()
{
    // The pointer is cleared first, so that anything the control asks while it drops its rows
    // finds no list. The window may not have been created yet.
    shownList_ = nullptr;
    if (hwnd_) ListView_DeleteAllItems(hwnd_);
}

void CMngrView::RedrawItemRows(int32_t itemId)
{
    if (!shownList_ || !hwnd_) return;
    // Rows out of sight are drawn afresh when they come into view: only the visible
    // page is looked at, so a long list costs nothing here.
    const size_t count = static_cast<size_t>(std::max(RowCount(), 0));
    const size_t top = static_cast<size_t>(ListView_GetTopIndex(hwnd_));
    // The count per page covers fully visible rows; the extra one is the row cut off at the bottom
    // edge. Example: top row 100 and 20 rows per page give rows 100 to 120, or fewer when the list
    // ends sooner.
    const size_t end = std::min(count, top + static_cast<size_t>(ListView_GetCountPerPage(hwnd_)) + 1);
    for (size_t row = top; row < end; ++row) {
        const size_t entry = EntryOfRow(static_cast<int>(row));
        // The loop goes on after a match, since several entries may hold the same item.
        if (entry < shownList_->Count() && shownList_->At(entry).item->id == itemId)
            ListView_RedrawItems(hwnd_, static_cast<int>(row), static_cast<int>(row));
    }
}

void CMngrView::ShowCurrent()
{
    PlayModel& model = thread_.Model();
    if (!shownList_ || !model.Active()) return;
    const int32_t current = model.CurItemId();
    for (size_t entry = 0; entry < shownList_->Count(); ++entry) {
        if (shownList_->At(entry).item->id != current) continue;
        const int row = RowOfEntry(entry);
        // A search may hide this entry, yet a later entry with the same item can still be shown.
        if (row < 0) continue;
        ListView_EnsureVisible(hwnd_, row, FALSE);
        return;
    }
}

int CMngrView::RowCount() const
{
    // This is the control's own count. After the model changes a list, it differs from the list's
    // until SetRowCount, SwitchTo or SetSearch sets it, which is why code that reads items tests
    // against both.
    return ListView_GetItemCount(hwnd_);
}

std::vector<int> CMngrView::SelectedRows() const
{
    std::vector<int> rows;
    for (int i = ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED); i >= 0;
         i = ListView_GetNextItem(hwnd_, i, LVNI_SELECTED))
        rows.push_back(i);
    return rows;
}

int CMngrView::FirstSelectedRow() const
{
    return ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED);
}

void CMngrView::ClearSelection()
{
    // Index -1 applies the change to all rows at once.
    ListView_SetItemState(hwnd_, -1, 0, LVIS_SELECTED);
}

namespace {

// Formats into text (size characters with the terminator), cutting what does not fit.
template <typename... Args>
void FormatCell(wchar_t* text, size_t size, const wchar_t* format, Args... args)
{
    if (size == 0) return;
    wchar_t whole[32];
    // The text is formatted whole into a local buffer first, because swprintf reports an error for
    // a text that does not fit instead of cutting it. The longest text made here, 71582788:15,
    // fits well within 32 characters.
    if (swprintf(whole, 32, format, args...) < 0) whole[0] = L'\0';
    size_t i = 0;
    for (; i + 1 < size && whole[i] != L'\0'; ++i)
        text[i] = whole[i];
    // The copy stops one character early to leave room for the terminator: with size 4, "12:34"
    // becomes "12:".
    text[i] = L'\0';
}

}  // namespace

void CMngrView::TrackText(uint32_t track, wchar_t* text, size_t size)
{
    if (track != 0)
        FormatCell(text, size, L"%lu", static_cast<unsigned long>(track));
    else if (size > 0)
        text[0] = L'\0';
}

void CMngrView::DurationText(int64_t duration, wchar_t* text, size_t size)
{
    if (duration != 0) {
        // Durations count 10000000 to the second, and fractions are dropped. Example: 37250000000
        // is 3725 seconds, shown as "62:05". Half a second, 5000000, gives "0:00", since only a
        // duration of exactly 0 leaves the cell empty.
        const auto seconds = static_cast<uint32_t>(duration / 10000000);
        FormatCell(text, size, L"%lu:%02i", static_cast<unsigned long>(seconds / 60), static_cast<int>(seconds % 60));
    } else if (size > 0) {
        text[0] = L'\0';
    }
}

// Title, album and artist are answered with pointers into the item, so nothing is copied and the
// strings must outlive the drawing. Track and duration are no strings in the item and are written
// into the control's own buffer. A request without the text flag, or for a row with no entry, is
// left unanswered.
void CMngrView::OnGetDispInfo(NMLVDISPINFOW& info)
{
    LVITEMW& cell = info.item;
    if (!(cell.mask & LVIF_TEXT) || !shownList_ || cell.iItem < 0 || cell.iItem >= RowCount()) return;
    const size_t index = EntryOfRow(cell.iItem);
    if (index >= shownList_->Count()) return;
    const PlayEntry& entry = shownList_->At(index);
    const PlayItem& item = *entry.item;
    const size_t room = cell.cchTextMax > 0 ? static_cast<size_t>(cell.cchTextMax) : 0;
    // The control only reads the text, and only before the next notification.
    static wchar_t playing[] = L"P";
    static wchar_t excluded[] = L"-";
    switch (cell.iSubItem) {
        case ColTitle:
            cell.pszText = const_cast<wchar_t*>(item.title.c_str());
            break;
        case ColState: {
            const PlayModel& model = thread_.Model();
            // The comparison is by item id, so each row holding the current item is marked, in
            // whichever list is shown. Playing is tested first: an excluded entry that is current
            // shows P, not the minus.
            if (model.Active() && model.CurItemId() == item.id)
                cell.pszText = playing;
            else if (entry.flags & ENTRY_EXCLUDED)
                cell.pszText = excluded;
            break;
        }
        case ColTrack:
            if (cell.pszText) TrackText(item.track, cell.pszText, room);
            break;
        case ColAlbum:
            cell.pszText = const_cast<wchar_t*>(item.album.c_str());
            break;
        case ColArtist:
            cell.pszText = const_cast<wchar_t*>(item.artist.c_str());
            break;
        case ColDuration:
            if (cell.pszText) DurationText(item.duration, cell.pszText, room);
            break;
        default:
            break;
    }
}

// Rows whose last try to play failed are drawn in the system's grey text.
LRESULT CMngrView::OnCustomDraw(NMLVCUSTOMDRAW& draw)
{
    switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            // Without this answer the control would not ask again for each row, and the grey text
            // below would never be set.
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT: {
            const auto row = static_cast<int>(draw.nmcd.dwItemSpec);
            const size_t entry = shownList_ && row < RowCount() ? EntryOfRow(row) : SIZE_MAX;
            if (shownList_ && entry < shownList_->Count() && shownList_->At(entry).item->openFailed)
                draw.clrText = GetSysColor(COLOR_GRAYTEXT);
            // The default drawing goes on and uses the text colour set above.
            return CDRF_DODEFAULT;
        }
        default:
            return CDRF_DODEFAULT;
    }
}

bool CMngrView::OnNotify(const NMHDR& hdr, LRESULT& result)
{
    if (!hwnd_ || hdr.hwndFrom != hwnd_) return false;
    // Zero is the answer unless a case sets another. For an ended label edit it means that the
    // control need not take the text: the title is stored in the item, and the row is drawn from
    // there.
    result = 0;
    switch (hdr.code) {
        case LVN_GETDISPINFOW:
            OnGetDispInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&hdr)));
            return true;
        case NM_DBLCLK:
            host_.RunCommand(ID_PLAY_PAUSE);
            return true;
        case NM_RCLICK:
            OnRightClick(reinterpret_cast<const NMITEMACTIVATE&>(hdr).iItem);
            return true;
        case LVN_KEYDOWN:
            OnKeyDown(reinterpret_cast<const NMLVKEYDOWN&>(hdr).wVKey);
            return true;
        case LVN_ENDLABELEDITW:
            OnEndLabelEdit(reinterpret_cast<const NMLVDISPINFOW&>(hdr));
            return true;
        case LVN_ODFINDITEMW: {
            // Typing in the list: the control gathers the typed text and asks for the
            // next row whose title begins with it.
            const auto& find = reinterpret_cast<const NMLVFINDITEMW&>(hdr);
            // Requests that are not by text, such as by item data, are answered with -1, no match.
            const bool byText = (find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) && find.lvfi.psz;
            result = byText ? FindTitle(find.iStart, find.lvfi.psz) : -1;
            return true;
        }
        case NM_CUSTOMDRAW:
            result = OnCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&hdr)));
            return true;
        case LVN_COLUMNCLICK:
            // The header's item click with the left button, as the list reports it.
            OnColumnClick(reinterpret_cast<const NMLISTVIEW&>(hdr).iSubItem);
            return true;
        default:
            return false;
    }
}

void CMngrView::OnKeyDown(WORD key)
{
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // With Ctrl down the plain keys below are not reached, so Ctrl+Delete or Ctrl+Space runs no
    // command here.
    if (ctrl) {
        switch (key) {
            case 'A':
                host_.RunCommand(ID_EDIT_SELECT_ALL);
                break;
            case 'C':
                host_.RunCommand(ID_EDIT_COPY);
                break;
            case 'V':
                host_.RunCommand(ID_EDIT_PASTE);
                break;
            case 'X':
                host_.RunCommand(ID_EDIT_CUT);
                break;
            default:
                break;
        }
        return;
    }
    switch (key) {
        case VK_RETURN:
            host_.RunCommand(ID_PLAY_PAUSE);
            break;
        case VK_SPACE:
            host_.RunCommand(ID_QUEUE);
            break;
        case VK_DELETE:
            host_.RunCommand(ID_EDIT_CLEAR);
            break;
        case VK_ESCAPE:
            // Esc first stops files still being added, then ends a search; only then
            // does it close.
            if (thread_.Adding()) {
                thread_.CancelAdd();
            } else if (Searching()) {
                // SetSearch brings back all rows but does not tell the window, so the host is told
                // separately to put its search box away.
                SetSearch(std::wstring());
                host_.SearchEnded();
            } else {
                host_.RunCommand(ID_APP_EXIT_PLAYER);
            }
            break;
        default:
            break;
    }
}

void CMngrView::OnRightClick(int row)
{
    // The click hit no row, so there is nothing for a row menu to act on.
    if (row < 0) return;
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDM_MNGRCONTEXT));
    if (!menu) return;
    if (HMENU popup = GetSubMenu(menu, 1)) {
        // TRUE makes the 0 a position: the first item of the popup is its default.
        SetMenuDefaultItem(popup, 0, TRUE);
        POINT at;
        GetCursorPos(&at);
        // The frame owns the menu: it updates the items and receives the command.
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, GetAncestor(hwnd_, GA_ROOT), nullptr);
    }
    // TrackPopupMenu returns once the menu is closed, and the chosen command travels by its id, so
    // the menu is no longer needed. Its popups are destroyed with it.
    DestroyMenu(menu);
}

void CMngrView::OnEndLabelEdit(const NMLVDISPINFOW& info)
{
    const LVITEMW& cell = info.item;
    if (!cell.pszText || !shownList_ || cell.iItem < 0 || cell.iItem >= RowCount()) return;  // cancelled
    const size_t entry = EntryOfRow(cell.iItem);
    if (entry >= shownList_->Count()) return;
    PlayItem& item = *shownList_->At(entry).item;
    // An unchanged title is not written to the store again.
    if (item.title == cell.pszText) return;
    item.title = cell.pszText;
    thread_.Model().Store().RenameItemRow(item);
    // Every list holding the item reads the title from it.
    ListView_RedrawItems(hwnd_, cell.iItem, cell.iItem);
}

void CMngrView::OnColumnClick(int column)
{
    // The sort key of each column, in the order of the Column enum. Track and Album share a key,
    // so a click on one right after an ascending sort by the other reverses the order.
    static const int kKeys[ColumnCount] = {SortTitle, SortItemId, SortAlbum, SortAlbum, SortArtist, SortDuration};
    if (column < 0 || column >= ColumnCount || kKeys[column] < 0) return;
    const int key = kKeys[column];
    const int previous = lastSortKey_;
    const uint32_t listId = host_.CurrentListId();
    PlayModel& model = thread_.Model();

    // The queue's current entry is found again by its key after the sort.
    uint32_t currentKey = 0;
    // Sorting moves the entries, and the model's current index would then point at another one. A
    // key of 0 means that there is nothing to find again: another list is shown, nothing is
    // current, or the index lies past the end.
    if (listId == QUEUE_LIST_ID && model.Active()) {
        if (PlayList* queue = model.FindList(QUEUE_LIST_ID); queue && model.CurIndex() < queue->Count())
            currentKey = queue->At(model.CurIndex()).key;
    }
    // The list is sorted in memory also when the store fails to keep the new order, so
    // the rows and the current entry follow it either way.
    const bool ascending = key != previous;
    model.SortList(listId, key, ascending);
    // The rows are set up afresh and an active search is run again in the new order. SwitchTo also
    // forgets the sort key and the mark, so the previous key had to be read before it and both are
    // set again after it.
    SwitchTo(listId);
    if (currentKey != 0 && shownList_ && shownList_->id == QUEUE_LIST_ID) model.ResyncCurrent(currentKey, *shownList_);
    // A descending sort is remembered as -1, so clicks on one column alternate: the first sorts
    // ascending, the second descending, and the third ascending again.
    lastSortKey_ = ascending ? key : -1;
    // The header shows the column and the direction until the list changes again.
    ShowSortMark(column, ascending);
}

std::wstring CMngrView::FailureTip(int row) const
{
    // The row is checked against the control's count and the entry against the list's, so a mouse
    // position past the last row gives an empty text.
    const size_t entry = shownList_ && row >= 0 && row < RowCount() ? EntryOfRow(row) : SIZE_MAX;
    if (!shownList_ || entry >= shownList_->Count()) return std::wstring();
    const PlayItem& item = *shownList_->At(entry).item;
    return item.openFailed ? OpenFailureText(item.openError) : std::wstring();
}

// The tooltip of a greyed row tells why it could not be opened. One tool covers the
// whole list; moving onto another row starts it over, so that it asks for that row's
// text after the usual delay.
void CMngrView::TrackTip(LPARAM lp)
{
    LVHITTESTINFO hit = {};
    hit.pt = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    const int row = ListView_HitTest(hwnd_, &hit);
    if (row == tipRow_) return;
    // Set before the tooltip is made or restarted, because its request for a text is answered for
    // tipRow_.
    tipRow_ = row;
    if (!tip_) {
        // No tooltip window is made until the mouse first reaches a row that failed to open.
        if (FailureTip(row).empty()) return;
        tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0,
                               0, 0, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!tip_) return;
        TTTOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        // The tool is the whole list window, and the tooltip subclasses it to follow the mouse by
        // itself. With the callback text below, it asks for its text when it is about to show, so
        // one tool serves every row.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        ::SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        ::SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 600);
        // The tool's subclass sees the mouse from the next move on; this one it is told.
        MSG relay = {hwnd_, WM_MOUSEMOVE, 0, lp};
        ::SendMessageW(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
        return;
    }
    ::SendMessageW(tip_, TTM_ACTIVATE, FALSE, 0);
    ::SendMessageW(tip_, TTM_ACTIVATE, TRUE, 0);
}

LRESULT CMngrView::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
        case WM_MBUTTONUP:
            PostAppMsg<ToPlayer::ToggleControl>(thread_.PlayerWindow());
            break;
        case WM_MOUSEMOVE:
            TrackTip(lp);
            break;
        case WM_NOTIFY: {
            auto* hdr = reinterpret_cast<NMHDR*>(lp);
            // The request arrives here because the list is the tool's owner window. The header's
            // notifications come the same way and go on to the base class.
            if (tip_ && hdr->hwndFrom == tip_ && hdr->code == TTN_GETDISPINFOW) {
                auto* info = reinterpret_cast<NMTTDISPINFOW*>(lp);
                // The tooltip reads the text after this call returns, so it is kept in a member; a
                // local string would be gone by then.
                tipText_ = FailureTip(tipRow_);
                // A row that did not fail gets an empty text, and no tooltip appears for it.
                info->lpszText = tipText_.empty() ? nullptr : tipText_.data();
                info->szText[0] = L'\0';
                info->hinst = nullptr;
                return 0;
            }
            break;
        }
        case WM_DESTROY:
            if (tip_) {
                ::DestroyWindow(tip_);
                // The handle and the row are reset, so that a list window created later starts
                // without a tooltip and makes its own when needed.
                tip_ = nullptr;
            }
            tipRow_ = -1;
            break;
        default:
            break;
    }
    return CListCtrl::WindowProc(msg, wp, lp);
}
