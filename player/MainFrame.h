#pragma once
// The player window, the puck: the program's main window on the main thread. It owns
// the current item and its position tracking, the drawing state and the commands.
// Split by concern: MainFrame.cpp (creation, settings, end), MainFrameWindow.cpp
// (visibility, fading, mouse), MainFrameItem.cpp (current item and position),
// MainFrameCommands.cpp (commands, keys, wheel), MainFrameBookmarks.cpp,
// MainFrameAppMsg.cpp (the protocol with the manager thread), MainFrameDpi.cpp (the
// puck's size at the dpi of its monitor), MainFrameMedia.cpp (the system's media
// controls).
#include "engine/GraphProtocol.h"
#include "engine/PlayEngineHost.h"
#include "fw/FrameWnd.h"
#include "fw/GdiHolders.h"
#include "manager/JobThreads.h"
#include "manager/MngrDropTarget.h"
#include "manager/MngrThr.h"
#include "manager/Protocol.h"
#include "manager/media/CoverFile.h"
#include "player/HotRegion.h"
#include "player/ItemClock.h"
#include "player/MediaControlsFeed.h"
#include "player/MediaKeys.h"
#include "player/PuckAccessSource.h"
#include "player/PuckPainter.h"
#include "settings/Settings.h"
#include "video/PlayerDropHost.h"
#include "video/VideoHost.h"
#include "video/VideoState.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AppServices;
class CPlayEngine;
class CVideoWnd;
class SharedState;

class CPuckAccessible;

class CMainFrame : public CFrameWnd, private CPlayEngineHost, public VideoHost, private PuckAccessSource {
public:
    // The player window with the state it shares with the manager thread, the manager
    // thread it starts when its window is created (and ends and deletes when its window
    // goes), the application's services, and the command-line files (null: none, and
    // the manager window opens instead), and the system's media controls (null: none).
    CMainFrame(SharedState& shared, std::unique_ptr<CMngrThr> manager, AppServices* app,
               std::unique_ptr<FileList> files, std::unique_ptr<MediaControls> mediaControls = nullptr);
    ~CMainFrame() override;

    bool ShuffleOn() const;
    int RepeatMode() const { return settings_.repeat; }
    bool ManagerOpen() const override { return managerOpen_; }
    bool ShowControl() const override;
    // The engine, while the window exists; the video window, or null; the video state.
    CPlayEngine* Engine() const { return engine_.get(); }
    CVideoWnd* VideoWindow() const { return videoWnd_; }
    VideoState& Video() { return video_; }
    CMngrThr* ManagerThread() const { return manager_.get(); }
    const NowPlaying* CurrentItem() const { return current_.get(); }
    int Volume() const { return volume_; }
    bool Muted() const { return mute_; }
    const ItemClock& Clock() const { return clock_; }
    int64_t Position() const { return clock_.Position(); }
    int64_t StopPosition() const { return clock_.StopPosition(); }
    int32_t ElapsedSeconds() const { return clock_.ElapsedSeconds(); }
    int32_t RemainingSeconds() const { return clock_.RemainingSeconds(); }
    int64_t Bookmark(int n) const { return clock_.Bookmark(n); }
    int LoopIndex() const { return clock_.LoopIndex(); }
    bool Shown() const override { return shown_; }
    bool ContextMenuOpen() const override { return contextMenuOpen_; }
    // Whether this program last showed (true) or hid the cursor with ShowCursor; the
    // video window shares the flag to keep the show count balanced.
    bool CursorShown() const override { return cursorShown_; }
    void SetCursorShown(bool shown) override
    {
        if (cursorShown_ == shown) return;
        cursorShown_ = shown;
        ShowCursor(shown ? TRUE : FALSE);
    }
    // The puck's fade. Out ends with the window hidden; OutThenDestroy (the program is
    // ending) with the window destroyed, and nothing turns it back.
    enum class Fade { None, In, Out, OutThenDestroy };
    Fade AnimationDirection() const { return fade_; }
    const std::wstring& MenuHeaderText() const { return menuHeader_; }
    CPuckPainter& Painter() { return painter_; }
    // How often the puck's picture was painted, and how often it went to the window.
    uint64_t PuckPaints() const { return painter_.Paints(); }
    uint64_t PuckUpdates() const { return painter_.WindowUpdates(); }

    // Reads the cover picture of a file for the system's media controls; it runs on a
    // job thread. ReadCoverFile unless a test hands in another.
    using CoverReader = std::function<bool(const std::wstring& path, CoverPicture& picture)>;
    void SetCoverReader(CoverReader read) { coverReader_ = std::move(read); }

    bool OnCmdMsg(UINT id, CCmdUI* ui) override;
    bool PreTranslateMessage(MSG* msg) override;

    // Visibility (normal or transient mode, fading).
    void UpdateVisibility(bool force);
    void HideIfTransient() override;
    void RedrawPuck();
    // Posts the files of a CF_HDROP to the manager thread; false when there were none.
    bool PostDroppedFiles(HDROP drop) override;

    // The current item.
    HRESULT TakeItem(std::unique_ptr<NowPlaying> item);
    bool SeekTo(int64_t time);
    bool SeekToFraction(double fraction);
    bool RewindItem();
    void Restart();
    HRESULT Resume();
    HRESULT StopPlayback();
    void CloseMedia() override;

    // Drawing.
    void ShowMessage(const std::wstring& text, bool alsoOnTag);
    void RefreshTitle();
    void UpdateMenuHeader();

    // Keys and wheel, also forwarded by the video window.
    void OnKey(UINT key) override;
    // An application command (WM_APPCOMMAND, a media key, a hot key) as the player's
    // own command; false when it is not one the player takes.
    bool OnAppCommand(int appCommand);
    // The button's action, as a click on it does it.
    void RunHotRegion(int id);
    void OnWheel(UINT flags, short delta, POINT pt) override;

    static constexpr UINT_PTR kTrackTimer = 393;  // 100 ms: position and scrolling
    static constexpr UINT_PTR kFadeTimer = 168;   // 20 ms: appearing and fading
    // From the player window's end to the end of its thread's wait for the other
    // threads, in ms: the graph threads get the first part to release their graphs
    // (the video window they draw into goes after them), the manager thread the rest
    // to close the database. What is still running then is left to the process's end.
    static constexpr DWORD kGraphExitWait = 2500;
    static constexpr DWORD kExitWait = 4000;

protected:
    bool PreCreateWindow(CREATESTRUCTW& cs) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // PuckAccessSource: the puck's parts for accessibility clients.
    bool PartInfo(long part, PuckPartInfo& info) const override;
    bool RunPart(long part) override;
    long FocusedPart() const override;
    long PartAt(POINT screen) const override;
    LRESULT OnGetObject(WPARAM wp, LPARAM lp);
    // Moves the keyboard focus to the next (or previous) button; false past the last.
    void MoveButtonFocus(bool back);

    // Creation and end (MainFrame.cpp).
    LRESULT OnCreate(CREATESTRUCTW* cs);
    void OnDestroy();
    void OnClose();
    void OnEndSession(bool ending);
    void SaveSettings();
    template <ToManager Code, class... Args>
    bool PostToManager(Args&&... args)
    {
        return manager_ && manager_->Post<Code>(std::forward<Args>(args)...);
    }
    // Reports about the current item to the manager thread (codes 4 and 40).
    void ReportStopped();
    void ReportDuration();
    void ReportOpenFailed(uint64_t ticket, HRESULT error);
    void ReportOpened();
    // Where the current item stands (code 41): every kPositionSaveMs while it plays and
    // at the end, for the next start to show it again.
    static constexpr ULONGLONG kPositionSaveMs = 5000;
    void ReportPosition();
    // Waits at most until deadline (GetTickCount64) for the manager thread to end,
    // handling messages sent to this thread meanwhile; true when it ended.
    bool WaitForManagerThread(ULONGLONG deadline);

    // Window behaviour (MainFrameWindow.cpp).
    // A fade steps every kFadeTickMs between 0 (invisible) and kOpaqueStep: an
    // appearance from the first step up, a fade-out from the one below opaque down.
    static constexpr UINT kFadeTickMs = 20;
    static constexpr int kOpaqueStep = kPuckOpaqueStep;
    static constexpr int kFadeInFirstStep = 1;
    static constexpr int kFadeOutFirstStep = kOpaqueStep - 1;
    bool TransientMode() const;
    void StartFadeOut();
    bool Exiting() const { return fade_ == Fade::OutThenDestroy; }
    void ApplyCursorRule();
    void SwitchStyle(bool taskbar);
    void OnFadeTimer();
    void OnLButtonDown(POINT pt);
    void OnMouseMove(POINT pt);
    void OnLButtonUp(POINT pt);
    // The mouse was taken away in the middle of a press or a ring drag: forget both.
    void CancelMouseTracking();
    void OnMButtonUp();
    void OnActivate(UINT state, HWND other);
    void OnExitSizeMove();
    void OnDoubleClick();
    void SeekToRingPoint(POINT pt);
    PuckFrame MakeFrame() const;

    // Dots per inch (MainFrameDpi.cpp). The puck and the menu header are drawn at dpi.
    void ApplyDpi(UINT dpi);
    // WM_DPICHANGED: the puck takes the new size and the place the system suggests.
    void OnDpiChanged(UINT dpi, const RECT& suggested);

    // The current item (MainFrameItem.cpp).
    HRESULT OpenItem();
    void RefreshDuration();
    void UpdateStopPosition();
    void UpdateTimes();
    void ApplyVolume();
    void OnTrackTimer();
    void OnEndOfList();
    // Where the current item's graph is put before it first runs: its begin, or the
    // place the last run left off at.
    int64_t StartPosition() const;
    OpenRequest MakeOpenRequest(const std::wstring& path, bool dvd) const;

    // Commands (MainFrameCommands.cpp), listed in one table with their rules.
    struct CommandTable;
    void OnPlayPause(UINT);
    void OnStop(UINT);
    void OnRestart(UINT);
    void OnNext(UINT);
    void OnPrevious(UINT);
    void OnSwitchToPlaylist(UINT);
    void OnShowControl(UINT);
    void OnVolume(UINT id);
    void OnRepeat(UINT id);
    void OnShuffle(UINT);
    void OnOpen(UINT);
    void OnFileLocation(UINT);
    void OnProperties(UINT);
    void OnFullScreen(UINT);
    void OnNewWindow(UINT);
    void OnAlwaysOnTop(UINT);
    void OnZoom(UINT id);
    void OnExit(UINT);
    void OnPlayDvd(UINT);
    void OnPreferences(UINT id);
    void OnUpdateHasGraph(CCmdUI& ui);
    void OnUpdateHasVideo(CCmdUI& ui);
    void OnUpdateShowControl(CCmdUI& ui);
    void OnUpdateMute(CCmdUI& ui);
    void OnUpdateFullScreen(CCmdUI& ui);
    void OnUpdateAlwaysOnTop(CCmdUI& ui);
    void OnUpdateZoom(CCmdUI& ui);
    void ShowVolumeMessage();
    void ShowRepeatMessage();
    void ShowTag(const std::wstring& text);
    bool HasGraph() const;
    bool HasVideo() const;

    // Bookmarks and loop (MainFrameBookmarks.cpp).
    void OnSetBookmark(UINT id);
    void OnGotoBookmark(UINT id);
    void OnLoopMarks(UINT id);
    void OnClearLoop(UINT);
    void OnUpdateGotoBookmark(CCmdUI& ui);
    void OnUpdateLoopMarks(CCmdUI& ui);
    void OnUpdateClearLoop(CCmdUI& ui);
    bool JumpToBookmark(int n);

    // Context menu (MainFrameMenu.cpp).
    void OnContextMenu(POINT pt);
    bool OnMeasureItem(MEASUREITEMSTRUCT* mis);
    bool OnDrawItem(DRAWITEMSTRUCT* dis);

    // The system's media controls (MainFrameMedia.cpp): what the player stands at goes
    // to them (and whether it plays to the manager window's taskbar button), and what
    // the user asks there comes back as WM_MEDIAREQUEST.
    void AttachMediaControls();
    void SyncSystemControls();
    void OnMediaRequest(MediaRequest request, LPARAM value);
    // The controls' picture follows the current file: it is read on a job thread and
    // comes back as ToPlayer::CoverRead.
    void FollowCover(const std::wstring& path);
    void OnCoverRead(std::unique_ptr<CoverRead> read);

    // Protocol (MainFrameAppMsg.cpp).
    // The answer: 0 for every code but CountPuckUpdates.
    LRESULT OnAppMsg(AppMsg<ToPlayer>& msg);
    void OnManagerState(LPARAM state);
    void OnApplyPrefs(const PrefsChange& change);
    void OnFollowMove(bool end);

    // CPlayEngineHost.
    HWND GetVideoWindow() override;
    void DestroyVideoWindow() override;
    void FitVideo(SIZE displaySize) override;
    void ApplyZoom(SIZE displaySize) override;
    void OnOpened(HRESULT runResult) override;
    void OnOpenFailed(HRESULT hr) override;
    void OnGraphEvent(long code, LONG_PTR param1, LONG_PTR param2, OAFilterState graphState) override;
    void OnGraphStateChanged() override;

    // VideoHost (the rest is public above).
    HWND PlayerWindow() const override { return hwnd_; }
    void RunPlayerCommand(UINT id) override { ExecuteCommand(id); }
    CVideoRenderer* VideoRenderer() const override;
    bool GraphRunning() const override;
    bool DvdMenuShown() const override;
    void DvdPointer(POINT client, bool activate) override;
    void OnVideoWindowGone() override;

    SharedState& shared_;
    std::unique_ptr<CMngrThr> manager_;
    AppServices* app_;
    std::unique_ptr<FileList> files_;
    std::unique_ptr<CPlayEngine> engine_;
    CVideoWnd* videoWnd_ = nullptr;  // deletes itself when its window is destroyed
    VideoState video_;
    PlayerSettings settings_;
    MediaHotKeys hotKeys_;
    std::unique_ptr<MediaControls> mediaControls_;
    MediaControlsFeed mediaFeed_;
    CoverReader coverReader_ = &ReadCoverFile;
    std::unique_ptr<JobThreads> coverJobs_;  // while the controls are attached
    JobThreads::JobId coverJob_ = 0;         // the read under way, 0: none
    std::wstring coverPath_;                 // the file the picture is (being) read of
    std::shared_ptr<const CoverPicture> cover_;
    VideoSettings videoSettings_;

    std::vector<HotRegion> hotRegions_;  // at 96 dpi
    // The button with the keyboard focus (a HotRegionId), 0 for none; Tab moves it.
    int focusedRegion_ = 0;
    // Handed out for WM_GETOBJECT; cut off from the window when it goes.
    CPuckAccessible* accessible_ = nullptr;
    HotRegion* pressed_ = nullptr;
    bool ringDragging_ = false;
    POINT lastRingPoint_{};
    bool shown_ = false;
    bool cursorShown_ = true;
    int16_t wheelAccumulator_ = 0;
    bool contextMenuOpen_ = false;
    bool managerOpen_ = false;
    bool taskbarButton_ = true;
    Fade fade_ = Fade::None;
    int animStep_ = 0;  // 0 to kOpaqueStep
    bool mute_ = false;
    int volume_ = 100;
    std::wstring menuHeader_;
    GdiObject<HFONT> menuFont_;  // the system menu font
    CPuckPainter painter_;

    std::unique_ptr<NowPlaying> current_;
    ItemClock clock_;                 // where playback stands in current_; its duration is current_'s
    ULONGLONG positionReported_ = 0;  // GetTickCount64 of the last ReportPosition

    // Files dropped on the puck replace the queue and play (player mode).
    PlayerDropHost dropHost_{*this};
    CMngrDropTarget dropTarget_{dropHost_};
};
