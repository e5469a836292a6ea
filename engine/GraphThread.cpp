#include "engine/GraphThread.h"

#include "engine/GraphLink.h"

#include <objbase.h>
#include <windowsx.h>

CGraphThread::CGraphThread(std::unique_ptr<Job> job) : job_(std::move(job)) {}

CGraphThread::~CGraphThread() = default;

UniqueHandle CGraphThread::Start(std::unique_ptr<Job> job)
{
    auto* self = new CGraphThread(std::move(job));
    UniqueHandle thread(::CreateThread(nullptr, 0, &CGraphThread::ThreadMain, self, 0, nullptr));
    if (!thread) delete self;
    return thread;
}

HRESULT CGraphThread::DefaultOpen(CMediaGraph& graph, const OpenRequest& request)
{
    return request.dvd ? graph.OpenDvd(request.path.c_str()) : graph.OpenFile(request.path.c_str());
}

DWORD WINAPI CGraphThread::ThreadMain(void* param)
{
    auto* self = static_cast<CGraphThread*>(param);
    // The graph's filters want an apartment with a message loop: this thread's.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    try {
        self->Run();
    } catch (...) {
        ReportCaughtException(L"graph thread", 0);
    }
    std::shared_ptr<GraphLink> link = self->job_->link;
    delete self;
    if (SUCCEEDED(com)) CoUninitialize();
    link->threadEnded = true;
    return 0;
}

void CGraphThread::Run()
{
    if (!CreateEx(0, RegisterWndClass(0), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr)) {
        auto result = std::make_unique<OpenResult>();
        result->graph = job_->id;
        result->hr = HRESULT_FROM_WIN32(GetLastError());
        if (SUCCEEDED(result->hr)) result->hr = E_FAIL;
        PostAppMsg<FromGraph::Opened>(job_->engineWindow, std::move(result));
        PostAppMsg<FromGraph::Closed>(job_->engineWindow, job_->id);
        return;
    }
    graph_ = std::make_unique<CMediaGraph>(hwnd_, static_cast<CMediaGraphHost&>(*this));
    if (job_->dvdBuilder) graph_->SetDvdBuilderFactory(job_->dvdBuilder);
    Open();
    if (graph_->GetState() != CMediaGraph::STATE_NOGRAPH && !job_->link->closeRequested) {
        SetTimer(hwnd_, kSampleTimer, kSampleMs, nullptr);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
    }
    Teardown();
}

void CGraphThread::Open()
{
    GraphLink& link = *job_->link;
    const OpenRequest& request = job_->request;
    auto result = std::make_unique<OpenResult>();
    result->graph = job_->id;
    HRESULT hr =
        link.closeRequested ? E_ABORT : (job_->opener ? job_->opener(*graph_, request) : DefaultOpen(*graph_, request));
    // The engine gave up on this graph while it was being built.
    if (SUCCEEDED(hr) && link.closeRequested) hr = E_ABORT;
    if (SUCCEEDED(hr)) {
        graph_->SetVolume(link.volume);
        if (request.begin > 0 && !request.dvd) graph_->SetPosition(request.begin);
        if (request.run)
            result->runResult = graph_->Run();
        else if (request.pause)
            result->runResult = graph_->Pause();
        LONGLONG duration = 0;
        if (SUCCEEDED(graph_->GetDuration(&duration))) result->duration = duration;
        result->dvd = graph_->Dvd() != nullptr;
        const std::shared_ptr<CVideoRenderer>& renderer = graph_->GetRenderer();
        if (renderer && renderer->HasVideo()) result->renderer = renderer;
        result->graphWindow = hwnd_;
        SamplePosition();
    } else {
        graph_->ReleaseGraph();
    }
    result->hr = hr;
    result->state = graph_->GetState();
    PostAppMsg<FromGraph::Opened>(job_->engineWindow, std::move(result));
}

void CGraphThread::Teardown()
{
    KillTimer(hwnd_, kSampleTimer);
    if (graph_) {
        // Stopped first (ReleaseGraph does), so the streaming threads end in order.
        graph_->ReleaseGraph();
        graph_.reset();
    }
    DestroyWindow();
    PostAppMsg<FromGraph::Closed>(job_->engineWindow, job_->id);
}

LRESULT CGraphThread::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
        case WM_APPMSG: {
            AppMsg<ToGraph> received(wp, lp);
            OnCommand(received.Code(), received.Value());
            return 0;
        }
        case WM_GRAPHNOTIFY:
            if (graph_) graph_->PumpEvents();
            return 0;
        case WM_TIMER:
            if (wp == kSampleTimer) SamplePosition();
            return 0;
        default:
            return Default();
    }
}

void CGraphThread::OnCommand(ToGraph code, LPARAM value)
{
    if (!graph_) return;
    switch (code) {
        case ToGraph::Run:
            if (HRESULT hr = graph_->Run(); FAILED(hr)) ReportFailure(code, hr);
            break;
        case ToGraph::Pause:
            if (HRESULT hr = graph_->Pause(); FAILED(hr)) ReportFailure(code, hr);
            break;
        case ToGraph::Stop:
            if (HRESULT hr = graph_->Stop(); FAILED(hr)) ReportFailure(code, hr);
            SamplePosition();
            break;
        case ToGraph::Seek:
            ApplySeek();
            break;
        case ToGraph::Volume:
            graph_->SetVolume(job_->link->volume);
            break;
        case ToGraph::Close:
            PostQuitMessage(0);
            break;
        case ToGraph::DvdTitleMenu:
            if (IDvdControl2* dvd = graph_->DvdControl()) dvd->ShowMenu(DVD_MENU_Title, DVD_CMD_FLAG_Flush, nullptr);
            break;
        case ToGraph::DvdSelectAt:
            if (IDvdControl2* dvd = graph_->DvdControl())
                dvd->SelectAtPosition({GET_X_LPARAM(value), GET_Y_LPARAM(value)});
            break;
        case ToGraph::DvdActivateAt:
            if (IDvdControl2* dvd = graph_->DvdControl())
                dvd->ActivateAtPosition({GET_X_LPARAM(value), GET_Y_LPARAM(value)});
            break;
        default:
            break;
    }
}

void CGraphThread::ApplySeek()
{
    GraphLink& link = *job_->link;
    const uint32_t serial = link.seekSerial.load(std::memory_order_acquire);
    if (serial == link.seekApplied.load(std::memory_order_relaxed)) return;
    const int64_t target = link.seekTarget.load(std::memory_order_relaxed);
    const HRESULT hr = graph_->SetPosition(target);
    if (SUCCEEDED(hr)) {
        link.position.store(target, std::memory_order_relaxed);
    } else {
        SamplePosition();
        ReportFailure(ToGraph::Seek, hr);
    }
    link.seekApplied.store(serial, std::memory_order_release);
}

void CGraphThread::SamplePosition()
{
    // A disc's position comes with the navigator's time events.
    if (!graph_ || graph_->Dvd()) return;
    LONGLONG position = 0;
    if (graph_->GetState() != CMediaGraph::STATE_NOGRAPH && SUCCEEDED(graph_->GetPosition(&position)))
        job_->link->position.store(position, std::memory_order_relaxed);
}

void CGraphThread::ReportFailure(ToGraph command, HRESULT hr)
{
    auto result = std::make_unique<CommandResult>();
    result->graph = job_->id;
    result->command = command;
    result->hr = hr;
    result->state = graph_->GetState();
    PostAppMsg<FromGraph::CommandFailed>(job_->engineWindow, std::move(result));
}

int CGraphThread::VideoRendererIndex() const
{
    return job_->request.rendererIndex;
}

HWND CGraphThread::GetVideoWindow()
{
    if (videoWindowAsked_) return videoWindow_;
    videoWindowAsked_ = true;
    GraphLink& link = *job_->link;
    if (link.closeRequested || !PostAppMsg<FromGraph::WantVideoWindow>(job_->engineWindow, job_->id)) return nullptr;
    // The window belongs to the main thread, which answers when no other graph draws
    // into it any more. Messages sent to this thread are handled meanwhile.
    HANDLE ready = link.videoWindowReady.get();
    const ULONGLONG deadline = GetTickCount64() + job_->videoWindowWait;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return nullptr;
        const DWORD result =
            MsgWaitForMultipleObjects(1, &ready, FALSE, static_cast<DWORD>(deadline - now), QS_SENDMESSAGE);
        if (result == WAIT_OBJECT_0) break;
        if (result != WAIT_OBJECT_0 + 1) return nullptr;
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    videoWindow_ = link.videoWindow.load();
    return videoWindow_;
}

void CGraphThread::OnGraphEvent(long code, LONG_PTR param1, LONG_PTR param2)
{
    auto event = std::make_unique<GraphEvent>();
    event->graph = job_->id;
    event->code = code;
    event->param1 = param1;
    event->param2 = param2;
    OAFilterState state = State_Stopped;
    if (SUCCEEDED(graph_->GetGraphState(&state))) event->graphState = state;
    LONGLONG duration = 0;
    if (SUCCEEDED(graph_->GetDuration(&duration))) event->duration = duration;
    PostAppMsg<FromGraph::Event>(job_->engineWindow, std::move(event));
}
