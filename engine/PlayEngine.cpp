// Opening and closing graphs on their threads, the commands, and what comes back.
#include "engine/PlayEngine.h"

#include "engine/DvdTime.h"
#include "engine/GraphLink.h"
#include "engine/PlayEngineHost.h"

#include <algorithm>

CPlayEngine::CPlayEngine(CPlayEngineHost& host) : host_(host)
{
    CreateEx(0, RegisterWndClass(0), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
}

CPlayEngine::~CPlayEngine()
{
    // Nothing is waited for here: the graphs close on their threads by themselves.
    renderer_.reset();
    Retire();
    for (auto& graph : retired_) {
        graph->link->closeRequested = true;
        AnswerVideoWindow(*graph, nullptr);
    }
    if (hwnd_) {
        KillTimer(hwnd_, kWatchTimer);
        // What the graph threads posted and nobody handled still owns its payloads.
        MSG msg;
        while (PeekMessageW(&msg, hwnd_, WM_APPMSG, WM_APPMSG, PM_REMOVE))
            AppMsg<FromGraph>(msg.wParam, msg.lParam);
        DestroyWindow();
    }
}

HRESULT CPlayEngine::Open(const OpenRequest& request)
{
    if (!hwnd_) return E_UNEXPECTED;
    ForgetEnded();
    if (GraphThreadsLeftBehind() >= limits_.maxLeft) return kTooManyStuck;
    renderer_.reset();
    Retire();
    pending_ = std::make_unique<OpenRequest>(request);
    volume_ = request.volume;
    state_ = STATE_OPENING;
    seekSerial_ = 0;
    duration_ = -1;
    dvd_ = false;
    dvdDomain_ = 0;
    stopOnOpen_ = false;
    // One graph at a time works inside the platform: the next is built once the one
    // before is released (or given up on), as the platform's sound and video
    // renderers are not made and torn down safely at the same time.
    if (!RetiredAtWork()) {
        const HRESULT hr = StartPending();
        if (FAILED(hr)) {
            state_ = STATE_NOGRAPH;
            Reconsider();
            return hr;
        }
    }
    Reconsider();
    return S_OK;
}

HRESULT CPlayEngine::StartPending()
{
    std::unique_ptr<OpenRequest> request = std::move(pending_);
    auto graph = std::make_unique<Graph>();
    graph->id = ++nextId_;
    graph->link = std::make_shared<GraphLink>();
    graph->link->volume = volume_;
    auto job = std::make_unique<CGraphThread::Job>();
    job->id = graph->id;
    job->request = std::move(*request);
    job->engineWindow = hwnd_;
    job->link = graph->link;
    job->opener = opener_;
    job->dvdBuilder = dvdBuilder_;
    job->videoWindowWait = limits_.openMs;
    graph->thread = CGraphThread::Start(std::move(job));
    if (!graph->thread) {
        const HRESULT hr = HRESULT_FROM_WIN32(GetLastError());
        return FAILED(hr) ? hr : E_FAIL;
    }
    graph->deadline = GetTickCount64() + limits_.openMs;
    current_ = std::move(graph);
    return S_OK;
}

void CPlayEngine::Close()
{
    renderer_.reset();
    pending_.reset();
    Retire();
    Reconsider();
}

void CPlayEngine::Retire()
{
    state_ = STATE_NOGRAPH;
    if (!current_) return;
    Graph& graph = *current_;
    graph.link->closeRequested = true;
    // A graph still waiting for the video window gets none and goes on closing.
    if (!graph.usesVideoWindow) AnswerVideoWindow(graph, nullptr);
    if (graph.window) PostAppMsg<ToGraph::Close>(graph.window);
    // An open still under way (the user went on before it ended) is waited for only a
    // moment: the next medium should not wait for a file that hangs.
    graph.deadline = GetTickCount64() + (graph.window ? limits_.closeMs : limits_.replacedOpenMs);
    retired_.push_back(std::move(current_));
}

bool CPlayEngine::Post(ToGraph code, LPARAM value) const
{
    if (!current_ || !current_->window) return false;
    return ::PostMessageW(current_->window, WM_APPMSG, static_cast<WPARAM>(code), value) != FALSE;
}

HRESULT CPlayEngine::Run()
{
    if (state_ != STATE_PAUSED && state_ != STATE_STOPPED) return VFW_E_WRONG_STATE;
    if (!Post(ToGraph::Run)) return E_UNEXPECTED;
    state_ = STATE_RUNNING;
    return S_OK;
}

HRESULT CPlayEngine::Pause()
{
    if (state_ != STATE_RUNNING) return VFW_E_WRONG_STATE;
    if (!Post(ToGraph::Pause)) return E_UNEXPECTED;
    state_ = STATE_PAUSED;
    return S_OK;
}

HRESULT CPlayEngine::Stop()
{
    if (state_ == STATE_OPENING) {
        // Still being opened: it ends stopped instead of running.
        stopOnOpen_ = true;
        if (pending_) pending_->run = pending_->pause = false;
        return S_OK;
    }
    if (state_ != STATE_RUNNING && state_ != STATE_PAUSED) return VFW_E_WRONG_STATE;
    if (!Post(ToGraph::Stop)) return E_UNEXPECTED;
    state_ = STATE_STOPPED;
    return S_OK;
}

HRESULT CPlayEngine::SetPosition(LONGLONG time)
{
    if (!HasGraph() || (duration_ < 0 && !dvd_)) return E_NOINTERFACE;
    GraphLink& link = *current_->link;
    link.seekTarget.store(time, std::memory_order_relaxed);
    link.seekSerial.store(++seekSerial_, std::memory_order_release);
    if (!Post(ToGraph::Seek)) return E_UNEXPECTED;
    return S_OK;
}

HRESULT CPlayEngine::GetPosition(LONGLONG* time) const
{
    if (!HasGraph()) return E_NOINTERFACE;
    const GraphLink& link = *current_->link;
    if (link.seekApplied.load(std::memory_order_acquire) != seekSerial_) return E_PENDING;
    *time = link.position.load(std::memory_order_relaxed);
    return S_OK;
}

HRESULT CPlayEngine::GetDuration(LONGLONG* time) const
{
    if (!HasGraph() || duration_ < 0) return E_NOINTERFACE;
    *time = duration_;
    return S_OK;
}

HRESULT CPlayEngine::SetVolume(int level)
{
    volume_ = level;
    if (!current_) return E_NOINTERFACE;
    current_->link->volume = level;
    // An open under way takes the level from the link.
    if (state_ == STATE_OPENING) return S_OK;
    return Post(ToGraph::Volume) ? S_OK : E_UNEXPECTED;
}

bool CPlayEngine::DvdInMenu() const
{
    return IsDvd() && (dvdDomain_ == DVD_DOMAIN_VideoManagerMenu || dvdDomain_ == DVD_DOMAIN_VideoTitleSetMenu);
}

void CPlayEngine::DvdTitleMenu()
{
    if (IsDvd()) Post(ToGraph::DvdTitleMenu);
}

void CPlayEngine::DvdSelectAt(POINT point)
{
    if (IsDvd()) Post(ToGraph::DvdSelectAt, MAKELPARAM(point.x, point.y));
}

void CPlayEngine::DvdActivateAt(POINT point)
{
    if (IsDvd()) Post(ToGraph::DvdActivateAt, MAKELPARAM(point.x, point.y));
}

LONGLONG CPlayEngine::DvdEventTime(LONG_PTR param1, LONG_PTR param2)
{
    return DvdTimeCodeToTime(DvdTimeCodeFromParam(param1), static_cast<ULONG>(param2));
}

LRESULT CPlayEngine::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
        case WM_APPMSG: {
            AppMsg<FromGraph> received(wp, lp);
            OnGraphMessage(received);
            return 0;
        }
        case WM_TIMER:
            if (wp == kWatchTimer) OnWatchTimer();
            return 0;
        default:
            return Default();
    }
}

void CPlayEngine::OnGraphMessage(AppMsg<FromGraph>& msg)
{
    switch (msg.Code()) {
        case FromGraph::WantVideoWindow:
            OnWantVideoWindow(static_cast<uint32_t>(msg.Value()));
            break;
        case FromGraph::Opened:
            if (auto result = msg.Take<FromGraph::Opened>()) OnOpenedMessage(std::move(result));
            break;
        case FromGraph::Event:
            if (auto event = msg.Take<FromGraph::Event>()) OnEvent(*event);
            break;
        case FromGraph::CommandFailed:
            if (auto result = msg.Take<FromGraph::CommandFailed>()) OnCommandFailed(*result);
            break;
        case FromGraph::Closed:
            OnClosed(static_cast<uint32_t>(msg.Value()));
            break;
        default:
            break;
    }
}

void CPlayEngine::OnWantVideoWindow(uint32_t id)
{
    // The graphs before it are released by now, or given up on.
    if (current_ && current_->id == id && state_ == STATE_OPENING) {
        AnswerVideoWindow(*current_, host_.GetVideoWindow());
    } else if (Graph* retired = FindRetired(id)) {
        AnswerVideoWindow(*retired, nullptr);
    }
}

void CPlayEngine::AnswerVideoWindow(Graph& graph, HWND window)
{
    graph.usesVideoWindow = window != nullptr;
    graph.link->videoWindow = window;
    SetEvent(graph.link->videoWindowReady.get());
}

void CPlayEngine::OnOpenedMessage(std::unique_ptr<OpenResult> result)
{
    if (!current_ || current_->id != result->graph || state_ != STATE_OPENING) {
        // An open the engine no longer wants: it goes as soon as it can hear so.
        if (Graph* retired = FindRetired(result->graph)) {
            retired->window = result->graphWindow;
            if (result->graphWindow) PostAppMsg<ToGraph::Close>(result->graphWindow);
        }
        return;
    }
    current_->window = result->graphWindow;
    current_->deadline = 0;
    if (FAILED(result->hr)) {
        Retire();
        Reconsider();
        host_.OnOpenFailed(result->hr);
        return;
    }
    state_ = static_cast<State>(result->state);
    if (stopOnOpen_ && (state_ == STATE_RUNNING || state_ == STATE_PAUSED) && Post(ToGraph::Stop))
        state_ = STATE_STOPPED;
    stopOnOpen_ = false;
    duration_ = result->duration;
    dvd_ = result->dvd;
    renderer_ = std::move(result->renderer);
    if (!renderer_) current_->usesVideoWindow = false;
    Reconsider();
    FitVideoWindow();
    host_.OnOpened(result->runResult);
}

void CPlayEngine::OnEvent(const GraphEvent& event)
{
    if (!current_ || current_->id != event.graph || !HasGraph()) return;
    if (event.duration >= 0) duration_ = event.duration;
    if (event.code == EC_DVD_DOMAIN_CHANGE) dvdDomain_ = static_cast<ULONG>(event.param1);
    host_.OnGraphEvent(event.code, event.param1, event.param2, event.graphState);
}

void CPlayEngine::OnCommandFailed(const CommandResult& result)
{
    if (!current_ || current_->id != result.graph || !HasGraph()) return;
    if (result.state != STATE_NOGRAPH) state_ = static_cast<State>(result.state);
    host_.OnGraphStateChanged();
}

void CPlayEngine::OnClosed(uint32_t id)
{
    retired_.erase(std::remove_if(retired_.begin(), retired_.end(), [id](const auto& g) { return g->id == id; }),
                   retired_.end());
    Reconsider();
}

void CPlayEngine::OnWatchTimer()
{
    const ULONGLONG now = GetTickCount64();
    if (current_ && state_ == STATE_OPENING && now >= current_->deadline) {
        // The thread stays with its graph; nothing of it is waited for or touched.
        Retire();
        retired_.back()->givenUp = true;
        Reconsider();
        host_.OnOpenFailed(kOpenTimedOut);
        return;
    }
    for (auto& graph : retired_)
        if (now >= graph->deadline) graph->givenUp = true;
    Reconsider();
}

void CPlayEngine::ForgetEnded()
{
    retired_.erase(
        std::remove_if(retired_.begin(), retired_.end(),
                       [](const auto& g) { return WaitForSingleObject(g->thread.get(), 0) == WAIT_OBJECT_0; }),
        retired_.end());
}

CPlayEngine::Graph* CPlayEngine::FindRetired(uint32_t id)
{
    for (auto& graph : retired_)
        if (graph->id == id) return graph.get();
    return nullptr;
}

bool CPlayEngine::RetiredAtWork(bool withVideoWindowOnly) const
{
    for (const auto& graph : retired_)
        if ((graph->usesVideoWindow || !withVideoWindowOnly) && !graph->givenUp && !graph->link->threadEnded)
            return true;
    return false;
}

void CPlayEngine::Reconsider()
{
    ForgetEnded();
    if (pending_ && !RetiredAtWork()) {
        const HRESULT hr = StartPending();
        if (FAILED(hr)) {
            state_ = STATE_NOGRAPH;
            host_.OnOpenFailed(hr);
        }
    }
    const bool currentDraws = state_ == STATE_OPENING || (current_ && current_->usesVideoWindow);
    if (!currentDraws && !RetiredAtWork(true)) host_.DestroyVideoWindow();
    WatchDeadlines();
}

void CPlayEngine::WatchDeadlines()
{
    bool pending = state_ == STATE_OPENING;
    for (const auto& graph : retired_)
        if (!graph->givenUp) pending = true;
    if (pending == watching_ || !hwnd_) return;
    watching_ = pending;
    if (pending)
        SetTimer(hwnd_, kWatchTimer, kWatchMs, nullptr);
    else
        KillTimer(hwnd_, kWatchTimer);
}

size_t CPlayEngine::LiveGraphThreads() const
{
    size_t live = 0;
    if (current_ && WaitForSingleObject(current_->thread.get(), 0) == WAIT_TIMEOUT) ++live;
    for (const auto& graph : retired_)
        if (WaitForSingleObject(graph->thread.get(), 0) == WAIT_TIMEOUT) ++live;
    return live;
}

size_t CPlayEngine::GraphThreadsLeftBehind() const
{
    size_t left = 0;
    for (const auto& graph : retired_)
        if (graph->givenUp && WaitForSingleObject(graph->thread.get(), 0) == WAIT_TIMEOUT) ++left;
    return left;
}

bool CPlayEngine::Shutdown(DWORD waitMs)
{
    Close();
    const ULONGLONG deadline = GetTickCount64() + waitMs;
    for (;;) {
        ForgetEnded();
        std::vector<HANDLE> waits;
        for (const auto& graph : retired_)
            if (!graph->givenUp && waits.size() < MAXIMUM_WAIT_OBJECTS - 1) waits.push_back(graph->thread.get());
        if (waits.empty()) break;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) break;
        // A renderer being released may send to the video window, which is ours.
        const DWORD result = MsgWaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(), FALSE,
                                                       static_cast<DWORD>(deadline - now), QS_SENDMESSAGE);
        if (result == WAIT_OBJECT_0 + waits.size()) {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        } else if (result == WAIT_TIMEOUT || result == WAIT_FAILED) {
            break;
        }
    }
    return LiveGraphThreads() == 0;
}
