#pragma once
// The playback engine of the player window. Each opened medium gets a graph thread of
// its own (CGraphThread), which builds the filter graph, runs it and later releases
// it; the engine hands it the player's commands by posting and learns the results,
// the graph's events and the position from posted messages and the shared GraphLink.
// No call here waits for the platform's media stack.
//
// An open that has not come back within the open limit is given up: the host hears
// that it failed, and its thread is left to itself, never waited for and never
// touched again. Threads given up on that are still alive are counted, and while
// there are as many as the limit allows, new opens are refused at once: a run of
// files that hang the platform cannot pile up threads without bound.
//
// One graph at a time works inside the platform: a new open starts once the graph
// before it is released, or given up on. So the video window passes from one graph to
// the next, and it is destroyed only once no graph draws into it.
// Main thread only.
#include <windows.h>

#include <dshow.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/GraphProtocol.h"
#include "engine/GraphThread.h"
#include "fw/Wnd.h"

class CPlayEngineHost;
class CVideoRenderer;
struct GraphLink;

class CPlayEngine : private CWnd {
public:
    enum State : int {
        STATE_NOGRAPH = 0,
        STATE_RUNNING = 1,
        STATE_PAUSED = 2,
        STATE_STOPPED = 3,
        STATE_OPENING = 4,
    };

    struct Limits {
        DWORD openMs = 8000;          // an open not done by then has failed
        DWORD closeMs = 4000;         // a graph not released by then is left to itself
        DWORD replacedOpenMs = 1000;  // so is an open replaced by another before it ended
        // Threads given up on and still alive before opens are refused. A few files hang
        // the platform for good; on a loaded machine slow opens and releases are given
        // up too, and end later: the room keeps those from refusing the good files.
        size_t maxLeft = 8;
    };

    // The result of an open refused because too many graph threads are stuck
    // (HRESULT_FROM_WIN32(ERROR_BUSY)).
    static constexpr HRESULT kTooManyStuck = static_cast<HRESULT>(0x800700AAL);
    // The result of an open that took longer than the limit
    // (HRESULT_FROM_WIN32(ERROR_TIMEOUT)).
    static constexpr HRESULT kOpenTimedOut = static_cast<HRESULT>(0x800705B4L);

    explicit CPlayEngine(CPlayEngineHost& host);
    CPlayEngine(const CPlayEngine&) = delete;
    CPlayEngine& operator=(const CPlayEngine&) = delete;
    ~CPlayEngine() override;

    void SetLimits(const Limits& limits) { limits_ = limits; }
    const Limits& GetLimits() const { return limits_; }
    // Test seams: what builds a graph on its thread, and the DVD graph builder.
    void SetGraphOpener(CGraphThread::Opener opener) { opener_ = std::move(opener); }
    void SetDvdBuilderFactory(DvdBuilderFactory factory) { dvdBuilder_ = std::move(factory); }

    // Starts opening on a new graph thread once the current graph is released; the
    // host then hears OnOpened or OnOpenFailed. A failure here (kTooManyStuck, no
    // thread) means nothing was started and no such call follows.
    HRESULT Open(const OpenRequest& request);
    // Lets the current graph (or open) go; the video window goes once it is released.
    void Close();

    // STATE_OPENING from Open until the host hears of it; otherwise the state the
    // player's commands asked for, or the graph's own after a failed command.
    State GetState() const { return state_; }
    // Whether an opened graph exists.
    bool HasGraph() const { return current_ && state_ != STATE_OPENING && state_ != STATE_NOGRAPH; }

    // Run from paused or stopped, Pause from running, Stop from running or paused;
    // otherwise VFW_E_WRONG_STATE. The command is posted to the graph; a failure there
    // comes back through OnGraphStateChanged.
    HRESULT Run();
    HRESULT Pause();
    // Stop also applies to an open under way: the graph ends stopped.
    HRESULT Stop();

    // Times in 100-ns units. Seeks go to the graph in order, a newer one replacing an
    // older one still waiting. E_NOINTERFACE without an opened graph.
    HRESULT SetPosition(LONGLONG time);
    // The position the graph thread sampled last; E_PENDING while a seek is on its way.
    HRESULT GetPosition(LONGLONG* time) const;
    HRESULT GetDuration(LONGLONG* time) const;
    // level 0 to 100, kept for the next graph too.
    HRESULT SetVolume(int level);

    // DVD graphs.
    bool IsDvd() const { return HasGraph() && dvd_; }
    // Whether the navigator shows a menu (the last domain it reported).
    bool DvdInMenu() const;
    void DvdTitleMenu();
    // A point in the video window's client area: the button there is selected, or
    // pressed.
    void DvdSelectAt(POINT point);
    void DvdActivateAt(POINT point);
    // The time an EC_DVD_CURRENT_HMSF_TIME event carries.
    static LONGLONG DvdEventTime(LONG_PTR param1, LONG_PTR param2);

    // The video renderer while the opened graph shows video, else null. Its window
    // calls (repaint, rectangles, sizes) are made here, on the video window's thread.
    CVideoRenderer* GetRenderer() const { return renderer_.get(); }
    // The renderer's native size, and that size corrected for the picture aspect ratio.
    HRESULT ComputeVideoSizes(SIZE* native, SIZE* display);
    // The display size for a native size and aspect ratio: the native size shrunk in
    // one direction to the aspect, never grown.
    static SIZE DisplaySizeForAspect(SIZE native, SIZE aspect);
    // With video: computes the sizes and fits the video window to them; true. Without
    // a renderer that has video: false.
    bool FitVideoWindow();
    void ZoomVideoWindow();
    // Fits the video window again when the renderer reports other sizes than before.
    void RefreshVideoSize();
    SIZE NativeSize() const { return nativeSize_; }
    SIZE DisplaySize() const { return displaySize_; }

    // The program is ending: closes every graph and waits at most waitMs for their
    // threads to release them, handling messages sent to this thread meanwhile. True
    // when no graph thread is left behind.
    bool Shutdown(DWORD waitMs);
    // A number naming the current graph (0: none); a new open gives a new one.
    uint32_t GraphId() const { return current_ ? current_->id : 0; }
    // Graph threads still alive, the current one's included; and those given up on.
    size_t LiveGraphThreads() const;
    size_t GraphThreadsLeftBehind() const;

private:
    struct Graph {
        uint32_t id = 0;
        std::shared_ptr<GraphLink> link;
        UniqueHandle thread;
        HWND window = nullptr;   // the graph thread's, once it has opened
        ULONGLONG deadline = 0;  // of the open while current, of the release once retired
        bool usesVideoWindow = false;
        bool givenUp = false;  // past its deadline and still alive
    };

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnGraphMessage(AppMsg<FromGraph>& msg);
    void OnWantVideoWindow(uint32_t id);
    void OnOpenedMessage(std::unique_ptr<OpenResult> result);
    void OnEvent(const GraphEvent& event);
    void OnCommandFailed(const CommandResult& result);
    void OnClosed(uint32_t id);
    void OnWatchTimer();

    bool Post(ToGraph code, LPARAM value = 0) const;
    // Starts a graph thread for the pending request and makes it the current graph.
    HRESULT StartPending();
    // Moves the current graph to the retired ones, asking it to close.
    void Retire();
    // Answers a graph's request for the video window (null: no window for it).
    static void AnswerVideoWindow(Graph& graph, HWND window);
    // After any change of the graphs: starts the pending open once no retired graph is
    // at work, destroys the video window when no graph needs it, and keeps the watch
    // timer going while a deadline is pending.
    void Reconsider();
    // Whether a retired graph is still being released (one that draws into the video
    // window, with withVideoWindowOnly).
    bool RetiredAtWork(bool withVideoWindowOnly = false) const;
    void ForgetEnded();
    Graph* FindRetired(uint32_t id);
    void WatchDeadlines();

    CPlayEngineHost& host_;
    Limits limits_;
    CGraphThread::Opener opener_;
    DvdBuilderFactory dvdBuilder_;
    std::unique_ptr<OpenRequest> pending_;  // waits for the graphs before it to be released
    std::unique_ptr<Graph> current_;
    std::vector<std::unique_ptr<Graph>> retired_;
    uint32_t nextId_ = 0;
    State state_ = STATE_NOGRAPH;
    uint32_t seekSerial_ = 0;
    int volume_ = 100;
    int64_t duration_ = -1;
    bool dvd_ = false;
    ULONG dvdDomain_ = 0;
    // Stop came while the graph was being opened: it is stopped once it is open.
    bool stopOnOpen_ = false;
    std::shared_ptr<CVideoRenderer> renderer_;
    SIZE nativeSize_{};
    SIZE displaySize_{};
    bool watching_ = false;

    static constexpr UINT_PTR kWatchTimer = 1;
    static constexpr UINT kWatchMs = 100;
};
