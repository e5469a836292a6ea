// The manager window: construction and placement, creation of the tabs and the item
// list, the settings, notifications, and dragging the player along while it moves.
// The commands are in MngrFrmCommands.cpp.
#include "managerui/MngrFrm.h"

#include "manager/MngrThr.h"
#include "manager/Protocol.h"
#include "manager/SharedState.h"
#include "manager/model/PlayModel.h"
#include "managerui/EntryTexts.h"
#include "res/resource.h"
#include "settings/Settings.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>

const CMngrFrm::ColumnSpec CMngrFrm::kColumns[CMngrView::ColumnCount] = {
    {IDS_COL_TITLE, LVCFMT_LEFT, 200},  {0, LVCFMT_LEFT, 24},
    {IDS_COL_TRACK, LVCFMT_RIGHT, 29},  {IDS_COL_ALBUM, LVCFMT_LEFT, 100},
    {IDS_COL_ARTIST, LVCFMT_LEFT, 100}, {IDS_COL_DURATION, LVCFMT_RIGHT, 60},
};

std::vector<int32_t> CMngrFrm::DefaultColumnWidths()
{
    std::vector<int32_t> widths;
    for (const ColumnSpec& column : kColumns)
        widths.push_back(column.width);
    return widths;
}

CMngrFrm::CMngrFrm(CMngrThr& thread, MngrFrmSlot& slot, AppServices* app, TaskbarListFactory taskbar)
    : thread_(thread),
      slot_(slot),
      app_(app),
      tabs_(thread, *this),
      view_(thread, *this),
      transfer_(*this),
      search_(*this),
      taskbar_(std::move(taskbar))
{
    // The default rectangle is centred on the player's monitor; a stored one is moved
    // into that monitor's work area without changing its size.
    MngrSettings settings = LoadMngrSettings(thread.PlayerWindow(), DefaultColumnWidths());
    savedRect_ = settings.rect;
    columnOrder_ = std::move(settings.colOrder);
    columnWidths_ = std::move(settings.colWidth);
    currentListId_ = settings.idList;
    dpi_ = settings.dpi;
    MakeFonts();
    LoadSmallIcon();
}

CMngrFrm::~CMngrFrm()
{
    if (slot_.frame == this) slot_.frame = nullptr;
}

HWND CMngrFrm::TabsWindow() const
{
    return hwnd_ ? GetDlgItem(hwnd_, kTabsId) : nullptr;
}

bool CMngrFrm::PreCreateWindow(CREATESTRUCTW& cs)
{
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    cs.style |= WS_CLIPCHILDREN;
    cs.x = savedRect_.left;
    cs.y = savedRect_.top;
    cs.cx = savedRect_.right - savedRect_.left;
    cs.cy = savedRect_.bottom - savedRect_.top;
    return true;
}

LRESULT CMngrFrm::OnCreate(LPARAM lp)
{
    if (CFrameWnd::WindowProc(WM_CREATE, 0, lp) == -1) return -1;
    slot_.frame = this;
    if (smallIcon_) SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));

    if (!tabs_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{}, hwnd_, kTabsId)) return -1;
    HWND tabs = TabsWindow();
    if (!tabs) return -1;
    if (uiFont_) ::SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(uiFont_.get()), TRUE);

    if (!CreateList()) return -1;
    status_ =
        CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusId)), GetModuleHandleW(nullptr), nullptr);
    if (status_ && uiFont_) ::SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(uiFont_.get()), FALSE);
    if (!search_.Create(tabs)) return -1;
    if (uiFont_) search_.SetFont(uiFont_.get(), false);
    // Made for the monitor of the player; a window that opened on another one is made
    // for its own.
    if (const UINT dpi = DpiOfWindow(hwnd_); dpi != dpi_) OnDpiChanged(dpi, ScaleRectSizeForDpi(savedRect_, dpi, dpi_));
    SetWindowTextW(hwnd_, L"Plumora");
    transfer_.RegisterDropTarget(tabs);
    // The thumbnail buttons come with the shell's "TaskbarButtonCreated".
    taskbar_.Attach(hwnd_, dpi_);
    taskbar_.ShowPlaying(thread_.Shared().playing.load());
    // Selects the stored list's tab, or the first, and shows its list.
    tabs_.Fill();

    RECT client;
    GetClientRect(hwnd_, &client);
    OnSize(client.right, client.bottom);
    return 0;
}

bool CMngrFrm::CreateList()
{
    // The list's notifications go to its parent, the tab control, which passes them on
    // to this window unchanged.
    if (!view_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 20, 0, 0}, TabsWindow(), CMngrView::kId)) return false;
    HWND list = view_.hwnd_;
    SetWindowTheme(list, L"Explorer", nullptr);
    ListView_SetExtendedListViewStyle(
        list, LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    if (listFont_) ::SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(listFont_.get()), FALSE);

    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (int i = 0; i < CMngrView::ColumnCount; ++i) {
        wchar_t header[64] = L"";
        if (kColumns[i].header) LoadStringW(instance, kColumns[i].header, header, 64);
        LVCOLUMNW column = {};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = kColumns[i].format;
        column.cx = ScaleForDpi(kColumns[i].width, dpi_);
        column.pszText = header;
        column.iSubItem = i;
        ListView_InsertColumn(list, i, &column);
    }
    // The settings give the default order 1, 2, 0, 3, 4, 5 when none is stored.
    if (!columnOrder_.empty())
        ListView_SetColumnOrderArray(list, static_cast<int>(columnOrder_.size()),
                                     reinterpret_cast<int*>(columnOrder_.data()));
    for (size_t i = 0; i < columnWidths_.size(); ++i)
        ListView_SetColumnWidth(list, static_cast<int>(i), LOWORD(static_cast<DWORD>(columnWidths_[i])));
    return true;
}

void CMngrFrm::ShowList(uint32_t listId)
{
    currentListId_ = listId;
    view_.SwitchTo(listId);
    PostAppMsg<ToManagerFrame::ShowCurrent>(hwnd_);
    ScheduleStatus();
}

void CMngrFrm::ScheduleStatus()
{
    if (statusScheduled_ || !hwnd_) return;
    statusScheduled_ = PostAppMsg<ToManagerFrame::UpdateStatus>(hwnd_);
}

std::wstring CMngrFrm::StatusText() const
{
    const PlayList* list = view_.ShownList();
    if (!list) return std::wstring();
    bool someUnknown = false;
    const int64_t length = view_.ShownLength(someUnknown);
    return ListStatusText(static_cast<size_t>(view_.RowCount()), list->Count(), length, someUnknown);
}

void CMngrFrm::UpdateStatus()
{
    statusScheduled_ = false;
    if (status_) ::SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(StatusText().c_str()));
}

bool CMngrFrm::QueueTabRect(RECT& screen) const
{
    return tabs_.ListTabRect(QUEUE_LIST_ID, screen);
}

void CMngrFrm::RedrawItemRows(int32_t itemId)
{
    view_.RedrawItemRows(itemId);
    // A length measured, a title read, a mark set: the sum may have changed.
    ScheduleStatus();
}

void CMngrFrm::RefreshListView(uint32_t listId, size_t count)
{
    if (listId != currentListId_) return;
    view_.SetRowCount(count);
    ScheduleStatus();
}

void CMngrFrm::AddListTab(uint32_t listId, const std::wstring& name)
{
    tabs_.AddTab(listId, name);
}

bool CMngrFrm::ListTabs(std::vector<ListHeader>& tabs) const
{
    if (!tabs_.hwnd_) return false;
    tabs = tabs_.Headers();
    return true;
}

void CMngrFrm::CaptureView(ViewState& view) const
{
    view.shownList = currentListId_;
    view.selection = view_.hwnd_ ? view_.SelectedEntries() : std::vector<int32_t>();
}

void CMngrFrm::ShowRestored(const std::vector<ListHeader>& tabs, const ViewState& view)
{
    if (!tabs_.hwnd_) return;
    auto has = [&tabs](uint32_t id) {
        for (const ListHeader& tab : tabs)
            if (tab.id == id) return true;
        return false;
    };
    uint32_t show = view.shownList != 0 && has(view.shownList) ? view.shownList : currentListId_;
    if (!has(show)) show = tabs.empty() ? QUEUE_LIST_ID : tabs.front().id;
    tabs_.SetTabs(tabs, show);
    ShowList(show);
    if (show == view.shownList) view_.SelectEntries(view.selection);
}

void CMngrFrm::SearchEnded()
{
    EndSearch();
}

void CMngrFrm::EndSearch()
{
    // The box's text goes first, so the list is whole again when the box hides.
    if (!search_.GetText().empty()) search_.SetText(std::wstring());
    view_.SetSearch(std::wstring());
    ScheduleStatus();
    if (IsWindowVisible(search_.hwnd_)) {
        ::ShowWindow(search_.hwnd_, SW_HIDE);
        tabs_.Layout();
    }
    SetFocus(view_.hwnd_);
}

void CMngrFrm::LeaveSearchBox()
{
    SetFocus(view_.hwnd_);
    if (ListView_GetNextItem(view_.hwnd_, -1, LVNI_SELECTED) < 0 && view_.RowCount() > 0)
        ListView_SetItemState(view_.hwnd_, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CMngrFrm::OnSize(int width, int height)
{
    // The status line takes the bottom (it sizes itself to its font); the tab control
    // fills the rest and lays out the list in its display area.
    int statusHeight = 0;
    if (status_) {
        ::SendMessageW(status_, WM_SIZE, 0, 0);
        RECT r;
        if (GetWindowRect(status_, &r)) statusHeight = r.bottom - r.top;
    }
    if (HWND tabs = TabsWindow())
        SetWindowPos(tabs, nullptr, 0, 0, width, std::max(0, height - statusHeight), SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CMngrFrm::OnNotify(const NMHDR& hdr)
{
    if (hdr.hwndFrom == view_.hwnd_ && hdr.code == LVN_BEGINDRAG) {
        transfer_.BeginDrag();
        return 0;
    }
    LRESULT result = 0;
    if (view_.OnNotify(hdr, result)) return result;
    if (hdr.idFrom == kTabsId && hdr.code == TCN_SELCHANGE) tabs_.OnSelChange();
    return 0;
}

void CMngrFrm::OnClose()
{
    // Posted: the player decides what to show next once this window is gone; the two
    // threads never wait for each other.
    PostAppMsg<ToPlayer::ManagerState>(thread_.PlayerWindow(), 0);
    DestroyWindow();
}

void CMngrFrm::OnDestroy()
{
    if (slot_.frame == this) slot_.frame = nullptr;
    transfer_.RevokeDropTarget();
    taskbar_.Detach();
    WriteSettings();
}

void CMngrFrm::WriteSettings()
{
    HWND list = view_.hwnd_;
    if (!list) return;
    const int columns = Header_GetItemCount(ListView_GetHeader(list));
    if (columns > 0) {
        columnOrder_.assign(static_cast<size_t>(columns), 0);
        if (!ListView_GetColumnOrderArray(list, columns, reinterpret_cast<int*>(columnOrder_.data())))
            columnOrder_.clear();
        columnWidths_.clear();
        for (int i = 0; i < columns; ++i)
            columnWidths_.push_back(ListView_GetColumnWidth(list, i));
    }
    MngrSettings settings;
    settings.rect = savedRect_;
    settings.colOrder = columnOrder_;
    settings.colWidth = columnWidths_;
    settings.idList = currentListId_;
    settings.dpi = dpi_;
    SaveMngrSettings(settings);
}

void CMngrFrm::OnSysCommand(WPARAM wp)
{
    HWND player = thread_.PlayerWindow();
    if ((wp & 0xFFF0) != SC_MOVE || !player) return;
    RECT frame, puck;
    GetWindowRect(hwnd_, &frame);
    GetWindowRect(player, &puck);
    MoveLink link;
    link.dx = frame.left - puck.left;
    link.dy = frame.top - puck.top;
    link.x = frame.left;
    link.y = frame.top;
    thread_.Shared().InstallMoveLink(link);
}

void CMngrFrm::OnMoving(const RECT& proposed)
{
    if (thread_.Shared().UpdateMoveLink(proposed.left, proposed.top))
        PostAppMsg<ToPlayer::FollowMove>(thread_.PlayerWindow());
}

void CMngrFrm::OnExitSizeMove()
{
    GetWindowRect(hwnd_, &savedRect_);
    if (thread_.Shared().UpdateMoveLink(savedRect_.left, savedRect_.top))
        PostAppMsg<ToPlayer::FollowMoveEnd>(thread_.PlayerWindow());
}

LRESULT CMngrFrm::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == CTaskbarButtons::ButtonCreatedMessage()) {
        taskbar_.OnButtonCreated();
        return 0;
    }
    switch (msg) {
        case WM_CREATE:
            return OnCreate(lp);
        case WM_SIZE:
            OnSize(LOWORD(lp), HIWORD(lp));
            return 0;
        case WM_SETFOCUS:
            if (HWND tabs = TabsWindow()) SetFocus(tabs);
            return 0;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<const NMHDR*>(lp));
        case WM_COMMAND:
            // The search box's text changed (passed on by the tab control, its parent).
            if (lp && reinterpret_cast<HWND>(lp) == search_.hwnd_) {
                if (HIWORD(wp) == EN_CHANGE) {
                    view_.SetSearch(search_.GetText());
                    ScheduleStatus();
                }
                return 0;
            }
            // A thumbnail button of the taskbar: the player's command, as the player's
            // own buttons run it.
            if (HIWORD(wp) == THBN_CLICKED) {
                if (const UINT command = CTaskbarButtons::CommandOf(LOWORD(wp))) ForwardToPlayer(command);
                return 0;
            }
            break;
        case WM_APPMSG: {
            AppMsg<ToManagerFrame> received(wp, lp);
            if (received.Code() == ToManagerFrame::ShowCurrent) view_.ShowCurrent();
            if (received.Code() == ToManagerFrame::UpdateStatus) UpdateStatus();
            return 0;
        }
        case WM_ACTIVATE: {
            const LRESULT result = CFrameWnd::WindowProc(msg, wp, lp);
            PostAppMsg<ToPlayer::ManagerActivate>(thread_.PlayerWindow(), LOWORD(wp) != WA_INACTIVE ? 1 : 0);
            return result;
        }
        case WM_SYSCOMMAND:
            OnSysCommand(wp);
            break;
        case WM_MOVING: {
            const LRESULT result = CFrameWnd::WindowProc(msg, wp, lp);
            OnMoving(*reinterpret_cast<const RECT*>(lp));
            return result;
        }
        case WM_EXITSIZEMOVE:
            OnExitSizeMove();
            break;
        case WM_MBUTTONUP:
            PostAppMsg<ToPlayer::ToggleControl>(thread_.PlayerWindow());
            break;
        case WM_APPCOMMAND:
            // Media keys and the like, from this window or one of its controls: the
            // player's commands, on its thread.
            if (::PostMessageW(thread_.PlayerWindow(), WM_APPCOMMAND, reinterpret_cast<WPARAM>(hwnd_), lp)) return TRUE;
            break;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_DESTROY: {
            OnDestroy();
            const LRESULT result = CFrameWnd::WindowProc(msg, wp, lp);
            // The list must not read the lists the model frees now.
            view_.ForgetList();
            thread_.Model().ReleaseLists();
            return result;
        }
        case WM_ENDSESSION:
            if (wp) WriteSettings();
            break;
        case WM_DPICHANGED:
            OnDpiChanged(DpiOfDpiChanged(wp), *reinterpret_cast<const RECT*>(lp));
            return 0;
        default:
            break;
    }
    return CFrameWnd::WindowProc(msg, wp, lp);
}
