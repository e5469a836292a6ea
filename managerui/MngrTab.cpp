#include "managerui/MngrTab.h"

#include "manager/MngrThr.h"
#include "manager/model/PlayModel.h"

#include <commctrl.h>

CMngrTab::CMngrTab(CMngrThr& thread, TabHost& host) : thread_(thread), host_(host) {}

CMngrTab::~CMngrTab() = default;

bool CMngrTab::Create(DWORD style, const RECT& rect, HWND parent, UINT id)
{
    return CreateEx(0, WC_TABCONTROLW, L"", style | WS_CLIPCHILDREN, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

void CMngrTab::Fill()
{
    host_.ShowList(QUEUE_LIST_ID);
}

void CMngrTab::AddTab(uint32_t, const std::wstring&) {}

void CMngrTab::OnSelChange() {}

int CMngrTab::TabAt(POINT client) const
{
    TCHITTESTINFO hit{client, 0};
    return TabCtrl_HitTest(hwnd_, &hit);
}

bool CMngrTab::TabListId(int, uint32_t&) const
{
    return false;
}

bool CMngrTab::ListTabRect(uint32_t, RECT&) const
{
    return false;
}

bool CMngrTab::OnCmdMsg(UINT, CCmdUI*)
{
    return false;
}
