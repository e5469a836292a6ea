#pragma once
// The item list of the manager window: a virtual list view showing the entries of one
// playlist, and the row commands (play, queue, exclude, delete, select all, rename a
// title, sort by a column). The control stores no rows; each cell's text is asked for
// when it is drawn and points into the item. Manager thread only.
#include "fw/CmdUI.h"
#include "fw/ListCtrl.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CMngrThr;
class PlayList;
struct PlayItem;

// What the item list needs from the manager window.
class MngrViewHost {
public:
    virtual ~MngrViewHost() = default;
    // The playlist the window shows.
    virtual uint32_t CurrentListId() const = 0;
    // The queue's tab in screen coordinates, where queued rows fly to; false without one.
    virtual bool QueueTabRect(RECT& screen) const = 0;
    // Runs a command of the window as its menu would (Copy, Paste, Cut, Exit...).
    virtual void RunCommand(UINT id) = 0;
    // Opens the folder holding the file with the file selected.
    virtual void OpenFileLocation(const std::wstring& path) = 0;
};

class CMngrView : public CListCtrl {
public:
    // Control id of the list, a child of the tab control.
    static constexpr UINT kId = 59649;
    // Column indices, in the order the columns are created.
    enum Column { ColTitle, ColState, ColTrack, ColAlbum, ColArtist, ColDuration, ColumnCount };

    CMngrView(CMngrThr& thread, MngrViewHost& host);
    ~CMngrView() override;

    // Creates the list: report view, owner data, editable labels, no border.
    bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);

    // The list shown, owned by the model; null before the first switch.
    PlayList* ShownList() const { return shownList_; }
    // The sort key of the last header click that sorted ascending, -1 otherwise.
    int LastSortKey() const { return lastSortKey_; }
    // Marks the header of the sorted column with the direction; -1 clears the mark.
    void ShowSortMark(int column, bool ascending);

    // Shows another list: all rows go, the model's list comes in, the sort key is forgotten.
    void SwitchTo(uint32_t listId);
    // The shown list now holds count entries: sets the row count without scrolling and
    // forgets the sort key.
    void SetRowCount(size_t count);
    // Redraws every row whose entry's item has this id.
    void RedrawItemRows(int32_t itemId);
    // Scrolls the current item's first row fully into view while something is current.
    void ShowCurrent();
    // Shows no list any more: the model is about to free its lists.
    void ForgetList();

    int RowCount() const;
    // The selected rows, ascending.
    std::vector<int> SelectedRows() const;
    void ClearSelection();
    // The Delete command: removes the selected rows from the shown list.
    void DeleteSelected();

    // A notification of the list or its header, passed on by the window; false when it
    // is not one of the list's.
    bool OnNotify(const NMHDR& hdr, LRESULT& result);
    // The row commands: runs (ui null) or updates (ui set) a command; false when it is
    // not one of the list's.
    bool OnCmdMsg(UINT id, CCmdUI* ui);

    // The track and duration cells' texts, written into the list's buffer of size
    // characters (cut to fit) whenever a row is drawn, so that no item keeps them: "%lu"
    // of a track number, "%lu:%02i" of whole minutes and seconds of a duration (minutes
    // are not wrapped into hours); empty for 0.
    static void TrackText(uint32_t track, wchar_t* text, size_t size);
    static void DurationText(int64_t duration, wchar_t* text, size_t size);

    // The row before which dragged rows would be dropped; the row count means after the
    // last row, -1 no mark. Kept and drawn by the drag and drop code.
    int insertMark_ = -1;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    struct CommandTable;

    LRESULT OnCustomDraw(NMLVCUSTOMDRAW& draw);
    void OnGetDispInfo(NMLVDISPINFOW& info);
    void OnKeyDown(WORD key);
    void OnRightClick(int row);
    void OnEndLabelEdit(const NMLVDISPINFOW& info);
    void OnColumnClick(int column);

    // Row commands (MngrViewCommands.cpp).
    void OnPlay(UINT id);
    void OnQueue(UINT id);
    void OnToggleExclude(UINT id);
    void OnDelete(UINT id);
    void OnSelectAll(UINT id);
    void OnOpenFileLocation(UINT id);
    void OnProperties(UINT id);
    void OnUpdateHasSelection(CCmdUI& ui);
    void OnUpdateToggleExclude(CCmdUI& ui);

    int FirstSelectedRow() const;
    // The row's title cell in client coordinates, widened by 2 pixels left and right.
    RECT RowLabelRect(int row) const;
    // Copies the client rectangle's pixels and flies them to the queue's tab.
    void FlyToQueue(const RECT& client);

    CMngrThr& thread_;
    MngrViewHost& host_;
    PlayList* shownList_ = nullptr;
    int lastSortKey_ = -1;
};
