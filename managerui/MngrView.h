#pragma once
// The item list of the manager window: a virtual list view showing the entries of one
// playlist, and the row commands (play, queue, exclude, delete, select all, rename a
// title, sort by a column). The control stores no rows; each cell's text is asked for
// when it is drawn and points into the item. Manager thread only.
#include "fw/CmdUI.h"
#include "fw/ListCtrl.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RowFilter;
class TextFold;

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
    // Esc in the list ended the search: the window puts its search box away.
    virtual void SearchEnded() {}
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

    // Quick search: shows only the entries whose title, artist, album or file name hold
    // every word of text, without regard to case or accents; an empty text shows all.
    // The first selected entry stays selected when it is still shown.
    void SetSearch(const std::wstring& text);
    bool Searching() const;
    // The row of the first entry, from row start on and wrapping around, whose title
    // begins with text (case and accents aside); -1 when none. Typing in the list.
    int FindTitle(int start, const std::wstring& text);

    int RowCount() const;
    // Why the row's entry could not be opened, its tooltip; empty when it is not marked.
    std::wstring FailureTip(int row) const;
    // The shown rows' entries: their summed durations, and whether some have none.
    int64_t ShownLength(bool& someUnknown) const;
    // Rows show entries of the shown list: all of them in order, or those a search
    // finds. The entry of a row (SIZE_MAX for no row), and the row of an entry (-1 when
    // it is not shown).
    size_t EntryOfRow(int row) const;
    int RowOfEntry(size_t entry) const;
    // Where rows dropped before row go in the shown list: before the row's entry, or
    // for the row count after the last shown entry.
    size_t EntryBeforeRow(int row) const;
    // The selected rows, ascending.
    std::vector<int> SelectedRows() const;
    // The entries of the selected rows, ascending.
    std::vector<int32_t> SelectedEntries() const;
    void ClearSelection();
    // The Delete command: removes the selected rows from the shown list, as a step that
    // Undo takes back under this name (a string id; 0: Delete).
    void DeleteSelected(unsigned stepName = 0);
    // Selects the rows of these entries (ascending), the first one focused and shown.
    void SelectEntries(const std::vector<int32_t>& entries);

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
    // The fold and the search, made when first needed.
    const TextFold& Fold();
    RowFilter& Filter();
    // The number of rows the shown list has now: its entries, or those the search finds
    // again after a change of the list.
    size_t RefreshedRowCount();
    // The row's title cell in client coordinates, widened by 2 pixels left and right.
    RECT RowLabelRect(int row) const;
    // Copies the client rectangle's pixels and flies them to the queue's tab.
    void FlyToQueue(const RECT& client);
    // The failed-open tooltip follows the mouse from row to row.
    void TrackTip(LPARAM lp);

    CMngrThr& thread_;
    MngrViewHost& host_;
    PlayList* shownList_ = nullptr;
    int lastSortKey_ = -1;
    std::unique_ptr<TextFold> fold_;
    std::unique_ptr<RowFilter> filter_;
    HWND tip_ = nullptr;  // made at the first hover over a greyed row
    int tipRow_ = -1;
    std::wstring tipText_;
};
