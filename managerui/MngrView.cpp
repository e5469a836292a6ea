#include "managerui/MngrView.h"

#include "manager/MngrThr.h"
#include "manager/model/PlayModel.h"

#include <commctrl.h>

CMngrView::CMngrView(CMngrThr& thread, MngrViewHost& host) : thread_(thread), host_(host) {}

CMngrView::~CMngrView() = default;

bool CMngrView::Create(DWORD style, const RECT& rect, HWND parent, UINT id)
{
    style = (style | LVS_REPORT | LVS_OWNERDATA | LVS_EDITLABELS) & ~WS_BORDER;
    return CreateEx(0, WC_LISTVIEWW, L"", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

void CMngrView::SwitchTo(uint32_t listId)
{
    shownList_ = thread_.Model().GetList(listId);
    SetRowCount(shownList_ ? shownList_->Count() : 0);
}

void CMngrView::SetRowCount(size_t count)
{
    ListView_SetItemCountEx(hwnd_, static_cast<int>(count), LVSICF_NOSCROLL);
    lastSortKey_ = -1;
}

void CMngrView::RedrawItemRows(int32_t) {}

void CMngrView::ShowCurrent() {}

int CMngrView::RowCount() const
{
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

void CMngrView::ClearSelection()
{
    ListView_SetItemState(hwnd_, -1, 0, LVIS_SELECTED);
}

void CMngrView::DeleteSelected() {}

bool CMngrView::OnNotify(const NMHDR&, LRESULT&)
{
    return false;
}

bool CMngrView::OnCmdMsg(UINT, CCmdUI*)
{
    return false;
}
