#pragma once
// The playlist tabs of the manager window: one tab per playlist in the stored order,
// its text the name and its parameter the list id. The item list lies in the tabs'
// display area. New, delete, rename in place and reordering by dragging a tab.
// Manager thread only.
#include "fw/CmdUI.h"
#include "fw/TabCtrl.h"
#include "manager/model/UndoStep.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CLabelEdit;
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

class CMngrTab : public CTabCtrl {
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
    // The tabs in order: their lists' ids and names.
    std::vector<ListHeader> Headers() const;
    // After an undo or a redo: the tabs become these, the tab of show selected (no
    // list is shown here).
    void SetTabs(const std::vector<ListHeader>& tabs, uint32_t show);
    // The tab control's selection changed: show the selected tab's list.
    void OnSelChange();

    // The tab under a point in the tab control's client coordinates, or -1.
    int TabAt(POINT client) const;
    // The list id of a tab; false when there is no such tab.
    bool TabListId(int index, uint32_t& listId) const;
    // The rectangle of the tab of the list, in screen coordinates; false when none.
    bool ListTabRect(uint32_t listId, RECT& screen) const;

    // The list whose tab the context menu was last opened on.
    uint32_t MenuListId() const { return menuListId_; }

    // Puts the item list in the display area, below the search box while that is
    // shown: on every size change, when the tabs or their font change, which may change
    // the display area too, and when the search box comes or goes.
    void Layout();

    // New Playlist, Delete Playlist, Rename Playlist: runs (ui null) or updates (ui set);
    // false for other commands.
    bool OnCmdMsg(UINT id, CCmdUI* ui);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // Dragging a tab sideways to reorder the tabs.
    enum DragState : int { TabIdle = 0, TabPressed = 1, TabDragging = 2, TabMoved = 3 };
    // Tab texts are read in buffers of this many characters, the terminator included.
    static constexpr int TextBuffer = 40;
    // Whole names, kept with a list that Undo brings back, in buffers of this many.
    static constexpr int NameBuffer = 1024;

    void OnLButtonDown(POINT client);
    void OnMouseMove(POINT client);
    void OnLButtonUp();
    void OnCaptureChanged();
    void OnLButtonDblClk(POINT client);
    // False when the menu was asked for by a child (the item list): it goes on to the
    // parent.
    bool OnContextMenu(HWND from, POINT screen);
    // Child notifications go on to the parent, which handles the item list's.
    LRESULT OnCommand(WPARAM wp, LPARAM lp);

    void OnNewPlaylist(UINT id);
    void OnDeletePlaylist(UINT id);
    void OnUpdateDeletePlaylist(CCmdUI& ui);
    void OnRenamePlaylist(UINT id);

    int FindTab(uint32_t listId) const;
    void StartRename(int index);
    // Ends the open rename, storing the new name when commit is set. The editor is
    // destroyed at once, or after its own message when it is the one that asked.
    void EndRename(bool commit, bool fromEditor = false);
    // Whether the pointer at client may swap the dragged tab (hotIndex_) with tab hovered.
    bool PassesWidthTest(int hovered, POINT client) const;
    void SwapWithHovered(int hovered);
    void StoreOrder();
    // Leaves a drag; the order is stored when tabs moved.
    void EndDrag();

    CMngrThr& thread_;
    TabHost& host_;
    int dragState_ = TabIdle;
    int pressX_ = 0;
    int pressY_ = 0;
    std::unique_ptr<CLabelEdit> renameEdit_;
    // The tab of the last press, double click or context menu (-1: none was hit); while
    // dragging, the dragged tab's index.
    int hotIndex_ = -1;
    // The list whose tab the context menu was last opened on.
    uint32_t menuListId_ = 1;
};
