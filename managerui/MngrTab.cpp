#include "managerui/MngrTab.h"

#include "manager/MngrThr.h"
#include "manager/Protocol.h"
#include "manager/model/PlayModel.h"
#include "managerui/LabelEdit.h"
#include "managerui/SearchBox.h"
#include "res/resource.h"
#include "settings/Strings.h"

#include <windowsx.h>

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

// The item list's control id; it lies in the tab control's display area.
constexpr int ItemListId = 0xE901;
// Pointer travel, in pixels, beyond which a press on a tab becomes a drag.
constexpr int DragThreshold = 2;

POINT PointOf(LPARAM lp)
{
    return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

// Trailing white space first, then leading.
std::wstring Trimmed(std::wstring text)
{
    size_t end = text.size();
    while (end > 0 && iswspace(text[end - 1]))
        --end;
    text.erase(end);
    size_t begin = 0;
    while (begin < text.size() && iswspace(text[begin]))
        ++begin;
    text.erase(0, begin);
    return text;
}

}  // namespace

CMngrTab::CMngrTab(CMngrThr& thread, TabHost& host) : thread_(thread), host_(host) {}

CMngrTab::~CMngrTab()
{
    // While this object is whole: the editor's loss of focus still reaches it.
    DestroyWindow();
}

bool CMngrTab::Create(DWORD style, const RECT& rect, HWND parent, UINT id)
{
    return CTabCtrl::Create(style | WS_CLIPCHILDREN, rect, parent, id);
}

void CMngrTab::Fill()
{
    std::vector<std::unique_ptr<PlayList>> headers;
    thread_.Model().Store().LoadListHeaders(headers);
    const uint32_t current = host_.CurrentListId();
    bool hasQueue = false;
    for (const auto& header : headers) {
        int index = InsertItem(GetItemCount(), header->name, static_cast<LPARAM>(header->id));
        if (index >= 0 && header->id == current) SetCurSel(index);
        if (header->id == QUEUE_LIST_ID) hasQueue = true;
    }
    headers.clear();
    if (!hasQueue) {
        // Adds its tab through AddTab while the window exists.
        thread_.Model().CreateQueue();
        // A queue the model keeps in memory only (no store) is not made again.
        if (FindTab(QUEUE_LIST_ID) < 0)
            if (PlayList* queue = thread_.Model().FindList(QUEUE_LIST_ID)) AddTab(queue->id, queue->name);
    }
    if (GetCurSel() < 0) SetCurSel(0);
    Layout();
    OnSelChange();
}

void CMngrTab::AddTab(uint32_t listId, const std::wstring& name)
{
    int index = InsertItem(GetItemCount(), name, static_cast<LPARAM>(listId));
    if (index < 0) return;
    Layout();
    SetCurSel(index);
    OnSelChange();
}

std::vector<ListHeader> CMngrTab::Headers() const
{
    std::vector<ListHeader> tabs;
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        ListHeader tab;
        LPARAM param = 0;
        // Names are read whole: they go back to the store with the list.
        if (!GetItem(i, tab.name, param, NameBuffer)) continue;
        tab.id = static_cast<uint32_t>(param);
        tabs.push_back(std::move(tab));
    }
    return tabs;
}

void CMngrTab::SetTabs(const std::vector<ListHeader>& tabs, uint32_t show)
{
    EndRename(false);
    // A drag under way ends without storing: its tabs have gone.
    dragState_ = TabIdle;
    const std::vector<ListHeader> now = Headers();
    bool same = now.size() == tabs.size();
    for (size_t i = 0; same && i < tabs.size(); ++i)
        same = now[i].id == tabs[i].id && now[i].name == tabs[i].name;
    if (!same) {
        while (GetItemCount() > 0)
            DeleteItem(GetItemCount() - 1);
        for (const ListHeader& tab : tabs)
            InsertItem(GetItemCount(), tab.name, static_cast<LPARAM>(tab.id));
        Layout();
    }
    const int index = FindTab(show);
    SetCurSel(index >= 0 ? index : 0);
}

void CMngrTab::OnSelChange()
{
    uint32_t listId = 0;
    if (TabListId(GetCurSel(), listId)) host_.ShowList(listId);
}

int CMngrTab::TabAt(POINT client) const
{
    return HitTest(client);
}

bool CMngrTab::TabListId(int index, uint32_t& listId) const
{
    LPARAM param = 0;
    if (index < 0 || !GetItemParam(index, param)) return false;
    listId = static_cast<uint32_t>(param);
    return true;
}

bool CMngrTab::ListTabRect(uint32_t listId, RECT& screen) const
{
    int index = FindTab(listId);
    RECT rect;
    if (index < 0 || !GetItemRect(index, rect)) return false;
    MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    screen = rect;
    return true;
}

int CMngrTab::FindTab(uint32_t listId) const
{
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        uint32_t id = 0;
        if (TabListId(i, id) && id == listId) return i;
    }
    return -1;
}

bool CMngrTab::OnCmdMsg(UINT id, CCmdUI* ui)
{
    static const CommandEntry<CMngrTab> table[] = {
        {ID_NEW_PLAYLIST, ID_NEW_PLAYLIST, &CMngrTab::OnNewPlaylist, nullptr},
        {ID_DELETE_PLAYLIST, ID_DELETE_PLAYLIST, &CMngrTab::OnDeletePlaylist, &CMngrTab::OnUpdateDeletePlaylist},
        {ID_RENAME_PLAYLIST, ID_RENAME_PLAYLIST, &CMngrTab::OnRenamePlaylist, nullptr},
    };
    return RouteCommand(this, table, id, ui);
}

void CMngrTab::OnNewPlaylist(UINT)
{
    const int count = GetItemCount();
    std::vector<std::wstring> names;
    for (int i = 0; i < count; ++i) {
        std::wstring text;
        LPARAM param = 0;
        if (GetItem(i, text, param, TextBuffer)) names.push_back(text);
    }
    std::wstring name;
    for (int n = 1;; ++n) {
        name = FormatResString(IDS_NEW_PLAYLIST, n);
        bool taken = false;
        for (const std::wstring& other : names)
            if (_wcsicmp(name.c_str(), other.c_str()) == 0) taken = true;
        if (!taken) break;
    }
    // The model stores it last and adds its tab through AddTab.
    thread_.Model().AddList(std::make_unique<PlayList>(0, name));
}

void CMngrTab::OnDeletePlaylist(UINT)
{
    // The first tab is never deleted, nor the queue's.
    if (hotIndex_ <= 0 || menuListId_ == QUEUE_LIST_ID) return;
    // Undone, the list comes back with its name, its place and its entries.
    thread_.Model().RecordUndo(IDS_STEP_DELETE_PLAYLIST, {menuListId_});
    if (!DeleteItem(hotIndex_)) return;
    Layout();
    thread_.Model().DeleteList(menuListId_);
    if (GetCurSel() < 0) {
        SetCurSel(0);
        OnSelChange();
    }
}

void CMngrTab::OnUpdateDeletePlaylist(CCmdUI& ui)
{
    ui.Enable(menuListId_ != QUEUE_LIST_ID);
}

void CMngrTab::OnRenamePlaylist(UINT)
{
    StartRename(hotIndex_);
}

void CMngrTab::StartRename(int index)
{
    EndRename(true);
    RECT rect;
    if (index < 0 || !GetItemRect(index, rect)) return;
    InflateRect(&rect, 1, 1);
    std::wstring text;
    LPARAM param = 0;
    if (!GetItem(index, text, param, TextBuffer)) return;
    auto edit = std::make_unique<CLabelEdit>();
    if (!edit->Create(rect, hwnd_, text)) return;
    renameEdit_ = std::move(edit);
}

void CMngrTab::EndRename(bool commit, bool fromEditor)
{
    if (!renameEdit_) return;
    // Out first: destroying the editor takes its focus away, which asks for this again.
    std::unique_ptr<CLabelEdit> edit = std::move(renameEdit_);
    if (commit) {
        std::wstring text = Trimmed(edit->GetText());
        std::wstring old;
        LPARAM param = 0;
        if (!text.empty() && GetItem(hotIndex_, old, param, TextBuffer) && text != old) {
            SetItem(hotIndex_, text, param);
            thread_.Model().Store().RenameListRow(static_cast<uint32_t>(param), text);
        }
    }
    if (fromEditor) {
        edit.release()->DestroyLater();
    } else {
        edit.reset();
    }
}

bool CMngrTab::PassesWidthTest(int hovered, POINT client) const
{
    RECT dragged, over;
    if (!GetItemRect(hotIndex_, dragged) || !GetItemRect(hovered, over)) return false;
    const int w = (over.right - over.left) - (dragged.right - dragged.left);
    if (w < 0) return true;
    // A narrow tab over a wide one swaps only near the wide one's middle, so it does
    // not swap back at once.
    InflateRect(&over, -(w / 2 + 1), 0);
    return PtInRect(&over, client) != FALSE;
}

void CMngrTab::SwapWithHovered(int hovered)
{
    std::wstring draggedText, hoveredText;
    LPARAM draggedId = 0, hoveredId = 0;
    if (!GetItem(hotIndex_, draggedText, draggedId, TextBuffer) ||
        !GetItem(hovered, hoveredText, hoveredId, TextBuffer))
        return;
    // No notification: the shown list stays during a drag.
    SetCurSel(hovered);
    SetItem(hovered, draggedText, draggedId);
    SetItem(hotIndex_, hoveredText, hoveredId);
    hotIndex_ = hovered;
}

void CMngrTab::StoreOrder()
{
    std::vector<uint32_t> ids;
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        uint32_t id = 0;
        if (TabListId(i, id)) ids.push_back(id);
    }
    thread_.Model().Store().SetListPositions(ids);
}

void CMngrTab::EndDrag()
{
    const bool moved = dragState_ == TabMoved;
    dragState_ = TabIdle;
    if (moved) StoreOrder();
}

void CMngrTab::Layout()
{
    HWND list = GetDlgItem(hwnd_, ItemListId);
    if (!list) return;
    RECT client;
    GetClientRect(hwnd_, &client);
    RECT display = {0, 0, client.right, client.bottom};
    AdjustRect(false, display);
    HWND box = GetDlgItem(hwnd_, CSearchBox::kId);
    if (box && IsWindowVisible(box)) {
        const auto* search = dynamic_cast<const CSearchBox*>(CWnd::FromHandle(box));
        const int height = search ? search->Height() : 0;
        SetWindowPos(box, nullptr, display.left, display.top, display.right - display.left, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        display.top += height;
    }
    SetWindowPos(list, nullptr, display.left, display.top, display.right - display.left, display.bottom - display.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMngrTab::OnLButtonDown(POINT client)
{
    EndRename(true);
    hotIndex_ = TabAt(client);
    if (hotIndex_ < 0) return;
    SetCapture(hwnd_);
    pressX_ = client.x;
    pressY_ = client.y;
    dragState_ = TabPressed;
}

void CMngrTab::OnMouseMove(POINT client)
{
    switch (dragState_) {
        case TabPressed:
            if (abs(client.x - pressX_) > DragThreshold) {
                SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
                dragState_ = TabDragging;
            }
            break;
        case TabDragging:
        case TabMoved: {
            int hovered = TabAt(client);
            if (hovered >= 0 && hovered != hotIndex_ && PassesWidthTest(hovered, client)) {
                SwapWithHovered(hovered);
                dragState_ = TabMoved;
            }
            break;
        }
        default:
            break;
    }
}

void CMngrTab::OnLButtonUp()
{
    if (dragState_ == TabIdle) return;
    const bool moved = dragState_ == TabMoved;
    // Idle before the capture goes, so losing it stores nothing twice.
    dragState_ = TabIdle;
    ReleaseCapture();
    if (moved) StoreOrder();
}

void CMngrTab::OnCaptureChanged()
{
    // The capture went elsewhere without a release (a menu, another window): the drag
    // ends here, and what the user sees is kept.
    if (dragState_ != TabIdle) EndDrag();
}

void CMngrTab::OnLButtonDblClk(POINT client)
{
    hotIndex_ = TabAt(client);
    if (hotIndex_ < 0 || hotIndex_ != GetCurSel()) return;
    StartRename(hotIndex_);
}

bool CMngrTab::OnContextMenu(HWND from, POINT screen)
{
    if (from != hwnd_) return false;
    EndRename(true);
    POINT client = screen;
    ScreenToClient(hwnd_, &client);
    hotIndex_ = TabAt(client);
    if (hotIndex_ < 0) return true;
    TabListId(hotIndex_, menuListId_);
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDM_MNGRCONTEXT));
    if (!menu) return true;
    HMENU popup = GetSubMenu(menu, 0);
    if (popup) {
        SetMenuDefaultItem(popup, 0, TRUE);
        // The commands go to the window, which routes them back here.
        TrackPopupMenu(popup, TPM_LEFTBUTTON, screen.x, screen.y, 0, GetParent(hwnd_), nullptr);
    }
    DestroyMenu(menu);
    return true;
}

LRESULT CMngrTab::OnCommand(WPARAM wp, LPARAM lp)
{
    if (LOWORD(wp) == CLabelEdit::ControlId && lp) {
        if (HIWORD(wp) == EN_KILLFOCUS && renameEdit_ && reinterpret_cast<HWND>(lp) == renameEdit_->hwnd_)
            EndRename(true, true);
        return 0;
    }
    if (lp) return ::SendMessageW(GetParent(hwnd_), WM_COMMAND, wp, lp);
    return Default();
}

LRESULT CMngrTab::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
        case WM_SIZE: {
            LRESULT result = Default();
            Layout();
            return result;
        }
        case WM_SETFONT: {
            // The tabs' height follows the font.
            LRESULT result = Default();
            Layout();
            return result;
        }
        case WM_SETFOCUS: {
            LRESULT result = Default();
            if (HWND list = GetDlgItem(hwnd_, ItemListId)) SetFocus(list);
            return result;
        }
        case WM_LBUTTONDOWN:
            OnLButtonDown(PointOf(lp));
            return Default();
        case WM_MOUSEMOVE:
            OnMouseMove(PointOf(lp));
            return Default();
        case WM_LBUTTONUP:
            OnLButtonUp();
            return Default();
        case WM_CAPTURECHANGED:
            OnCaptureChanged();
            return Default();
        case WM_LBUTTONDBLCLK: {
            // The control's own handling first: it may move the focus, which would end
            // the rename at once.
            LRESULT result = Default();
            OnLButtonDblClk(PointOf(lp));
            return result;
        }
        case WM_CONTEXTMENU:
            if (OnContextMenu(reinterpret_cast<HWND>(wp), PointOf(lp))) return 0;
            return Default();
        case WM_NOTIFY:
            return ::SendMessageW(GetParent(hwnd_), WM_NOTIFY, wp, lp);
        case WM_COMMAND:
            return OnCommand(wp, lp);
        case WM_APPMSG: {
            AppMsg<ToTabs> received(wp, lp);
            if (received.Code() == ToTabs::EndLabelEdit) EndRename(received.Value() != 0);
            return 0;
        }
        case WM_DESTROY:
            // Without a commit: the window is going.
            renameEdit_.reset();
            break;
        default:
            break;
    }
    return Default();
}
