#pragma once
// The playlist manager window, on the manager thread: the playlist tabs fill its client
// area and the item list lies in the tabs' display area. It keeps its rectangle, the
// column layout and the shown list in the registry, drags the pinned player along
// while it is moved, and forwards playback commands to the player window.
#include "fw/Dpi.h"
#include "fw/FrameWnd.h"
#include "fw/GdiHolders.h"
#include "managerui/ItemTransfer.h"
#include "managerui/MngrTab.h"
#include "managerui/MngrView.h"
#include "managerui/SearchBox.h"
#include "managerui/TaskbarButtons.h"

#include <cstdint>
#include <string>
#include <vector>

class AppServices;
class CMngrThr;
class CMngrFrm;

// Where the manager window is recorded while it exists; the window clears it when it
// is destroyed. Manager thread only.
struct MngrFrmSlot {
    CMngrFrm* frame = nullptr;
};

class CMngrFrm : public CFrameWnd, public TabHost, public MngrViewHost, public TransferSite, public SearchBoxHost {
public:
    // Control id of the tab control, the framework's first pane.
    static constexpr UINT kTabsId = 59648;
    // Control id of the status line.
    static constexpr UINT kStatusId = 59393;

    // Reads the settings and places the window near the player window's monitor.
    // app: the application's shell services (Website, Open File Location); may be null.
    // taskbar: makes the taskbar list for the thumbnail buttons and progress; may be empty.
    CMngrFrm(CMngrThr& thread, MngrFrmSlot& slot, AppServices* app = nullptr, TaskbarListFactory taskbar = {});
    ~CMngrFrm() override;

    // The model's changes, while the window exists.
    void RedrawItemRows(int32_t itemId);
    // When the list is the shown one: its row count without scrolling.
    void RefreshListView(uint32_t listId, size_t count);
    void AddListTab(uint32_t listId, const std::wstring& name);
    // Undo and redo: the tabs; the shown list and its selection; after a step, the
    // tabs and the list it puts back, with the selection.
    bool ListTabs(std::vector<ListHeader>& tabs) const;
    void CaptureView(ViewState& view) const;
    void ShowRestored(const std::vector<ListHeader>& tabs, const ViewState& view);
    // The title tells how many entries of playlist files the last add left out as on
    // the web; 0 gives the plain title back.
    void ShowRemoteLeftOut(size_t count);
    // Tells the user that writing the list to path failed, with the system's message.
    void ShowSaveFailed(const std::wstring& path, uint32_t error);

    // TabHost, MngrViewHost, TransferSite.
    void ShowList(uint32_t listId) override;
    uint32_t CurrentListId() const override { return currentListId_; }
    bool QueueTabRect(RECT& screen) const override;
    void RunCommand(UINT id) override;
    void OpenFileLocation(const std::wstring& path) override;
    void SearchEnded() override;
    CMngrThr& Thread() override { return thread_; }
    CMngrView& View() override { return view_; }
    CMngrTab& Tabs() override { return tabs_; }
    // SearchBoxHost.
    void EndSearch() override;
    void LeaveSearchBox() override;
    CSearchBox& SearchBox() { return search_; }

    // The item list, then the tabs, then the window's own commands.
    bool OnCmdMsg(UINT id, CCmdUI* ui) override;

    const RECT& SavedRect() const { return savedRect_; }
    // The thumbnail buttons and progress of the window's taskbar button.
    CTaskbarButtons& Taskbar() { return taskbar_; }
    // The dpi the window's sizes, fonts and column widths are made for.
    UINT Dpi() const { return dpi_; }
    // The tab control's window (the child with kTabsId).
    HWND TabsWindow() const;
    // The status line under the tabs: the shown list's entry count and length.
    HWND StatusWindow() const { return status_; }
    std::wstring StatusText() const;

    // The six columns: header string, format, default width at 96 dpi; created in this
    // order.
    struct ColumnSpec {
        UINT header;  // 0: no header text
        int format;
        int width;
    };
    static const ColumnSpec kColumns[CMngrView::ColumnCount];
    static std::vector<int32_t> DefaultColumnWidths();

protected:
    bool PreCreateWindow(CREATESTRUCTW& cs) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    struct CommandTable;

    LRESULT OnCreate(LPARAM lp);
    bool CreateList();
    // The status line's text follows the shown list; changes that come in a burst (an
    // add, a play's reports) are summed up once, after them.
    void ScheduleStatus();
    void UpdateStatus();
    void OnDestroy();
    void OnClose();
    void OnSize(int width, int height);
    LRESULT OnNotify(const NMHDR& hdr);
    void OnSysCommand(WPARAM wp);
    void OnMoving(const RECT& proposed);
    void OnExitSizeMove();
    void WriteSettings();

    // Dots per inch (MngrFrmDpi.cpp). Fonts for dpi_, set on the tabs and the list.
    void MakeFonts();
    void ApplyFonts();
    // The application icon at the small icon size of dpi_ (16 pixels at 96 dpi).
    void LoadSmallIcon();
    // Makes the window's sizes, fonts and column widths those of dpi.
    void RescaleTo(UINT dpi);
    // WM_DPICHANGED: rescaled, the window takes the rectangle the system suggests.
    void OnDpiChanged(UINT dpi, const RECT& suggested);

    // Commands (MngrFrmCommands.cpp; the file dialogs in MngrFrmFiles.cpp).
    void OnAddFiles(UINT id);
    void OnAddFolder(UINT id);
    // Save Playlist As: the shown list, or from the tab's menu that tab's list.
    void OnSavePlaylist(UINT id);
    // The folders the shell's folder picker gives; empty when the user cancels.
    std::vector<std::wstring> PickFolders();
    void OnSwitchToPlayer(UINT id);
    void OnExit(UINT id);
    void OnPreferences(UINT id);
    void OnShowControl(UINT id);
    void OnForwardWhenCurrent(UINT id);
    void OnForward(UINT id);
    void OnWebsite(UINT id);
    // Find (Ctrl+F): the search box appears above the list with the focus.
    void OnFind(UINT id);
    void OnCopy(UINT id);
    void OnCut(UINT id);
    void OnPaste(UINT id);
    void OnUpdateShowControl(CCmdUI& ui);
    void OnUpdateHasCurrent(CCmdUI& ui);
    void OnUpdateRepeat(CCmdUI& ui);
    void OnUpdateShuffle(CCmdUI& ui);
    void OnUpdateHasSelection(CCmdUI& ui);
    void OnUpdatePaste(CCmdUI& ui);
    // Undo and Redo: enabled while there is a step, named after it.
    void OnUndo(UINT id);
    void OnUpdateUndo(CCmdUI& ui);
    // Posts a command to the player window as its accelerator would.
    void ForwardToPlayer(UINT id) const;

    CMngrThr& thread_;
    MngrFrmSlot& slot_;
    AppServices* app_;
    CMngrTab tabs_;
    CMngrView view_;
    CItemTransfer transfer_;
    CSearchBox search_;
    CTaskbarButtons taskbar_;
    UINT dpi_ = kDesignDpi;
    GdiObject<HFONT> uiFont_;    // the menu font, on the tabs
    GdiObject<HFONT> listFont_;  // the icon-title font, the list's
    HICON smallIcon_ = nullptr;  // shared, not destroyed
    HWND status_ = nullptr;
    bool statusScheduled_ = false;
    RECT savedRect_{};
    uint32_t currentListId_ = 1;
    std::vector<int32_t> columnOrder_;
    std::vector<int32_t> columnWidths_;
};
