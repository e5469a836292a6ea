#pragma once
// The playlist tabs of the manager window: one tab per playlist in the stored order,
// its text the name and its parameter the list id. The item list lies in the tabs'
// display area. New, delete, rename in place and reordering by dragging a tab.
// Manager thread only.
#include "fw/CmdUI.h"
#include "fw/Wnd.h"

#include <cstdint>
#include <string>

class CMngrThr;

// What the tabs need from the manager window.
class TabHost {
public:
    virtual ~TabHost() = default;
    // A tab was selected (by the user, or after filling, adding or deleting): the
    // window makes its list the current one and shows it.
    virtual void ShowList(uint32_t listId) = 0;
    // The list the window shows now.
    virtual uint32_t CurrentListId() const = 0;
};

class CMngrTab : public CWnd {
public:
    CMngrTab(CMngrThr& thread, TabHost& host);
    ~CMngrTab() override;

    // Creates the tab control as a child of parent, with clip-children.
    bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);
    // Fills the tabs from the store once, selecting the current list's tab (tab 0 when
    // none has its id), and shows the selected list. Makes the queue when there is none.
    void Fill();
    // A new list: its tab goes after the last one and is selected and shown.
    void AddTab(uint32_t listId, const std::wstring& name);
    // The tab control's selection changed: show the selected tab's list.
    void OnSelChange();

    // The tab under a point in the tab control's client coordinates, or -1.
    int TabAt(POINT client) const;
    // The list id of a tab; false when there is no such tab.
    bool TabListId(int index, uint32_t& listId) const;
    // The rectangle of the tab of the list, in screen coordinates; false when none.
    bool ListTabRect(uint32_t listId, RECT& screen) const;

    // New Playlist, Delete Playlist, Rename Playlist: runs (ui null) or updates (ui set);
    // false for other commands.
    bool OnCmdMsg(UINT id, CCmdUI* ui);

private:
    CMngrThr& thread_;
    TabHost& host_;
};
