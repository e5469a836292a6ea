#pragma once
// One media graph on a thread of its own. The thread builds the graph for the medium
// it was started with (and runs it the first time), then carries out the engine's
// ToGraph codes, samples the position and forwards the graph's events, until it is
// told to close; it then stops and releases the graph and ends. Whatever the platform
// does inside those calls, only this thread waits for it.
//
// The engine never waits for the thread either: when an open takes too long the
// engine stops listening, and the thread is left to finish (or not) on its own. So the
// thread touches nothing of the engine's but the shared GraphLink, and posts to the
// engine's window, which may be gone by then. It deletes itself when it ends.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/GraphProtocol.h"
#include "engine/MediaGraph.h"
#include "engine/MediaGraphHost.h"
#include "fw/ScopedHandle.h"
#include "fw/Wnd.h"

struct GraphLink;

class CGraphThread : private CWnd, private CMediaGraphHost {
public:
    // Builds the request's medium into the graph. The default opens the file or the
    // DVD; tests stand in one that never returns, as a broken file can make the
    // platform's graph builder do.
    using Opener = std::function<HRESULT(CMediaGraph& graph, const OpenRequest& request)>;

    struct Job {
        uint32_t id = 0;
        OpenRequest request;
        HWND engineWindow = nullptr;
        std::shared_ptr<GraphLink> link;
        Opener opener;                  // null: DefaultOpen
        DvdBuilderFactory dvdBuilder;   // null: the platform's
        DWORD videoWindowWait = 10000;  // the longest wait for the video window, in ms
    };

    // Starts a thread for the job and returns its handle; null when no thread could be
    // started (nothing of the job then runs).
    static UniqueHandle Start(std::unique_ptr<Job> job);

    static HRESULT DefaultOpen(CMediaGraph& graph, const OpenRequest& request);

    // How often the position is sampled while a graph exists, in ms.
    static constexpr UINT kSampleMs = 50;

private:
    explicit CGraphThread(std::unique_ptr<Job> job);
    ~CGraphThread() override;

    static DWORD WINAPI ThreadMain(void* param);
    void Run();
    // Builds, sets the volume and the begin, runs; reports FromGraph::Opened.
    void Open();
    // Releases the graph, destroys the window and reports FromGraph::Closed.
    void Teardown();

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnCommand(ToGraph code, LPARAM value);
    void ApplySeek();
    void SamplePosition();
    void ReportFailure(ToGraph command, HRESULT hr);

    // CMediaGraphHost.
    int VideoRendererIndex() const override;
    HWND GetVideoWindow() override;
    void OnGraphEvent(long code, LONG_PTR param1, LONG_PTR param2) override;

    std::unique_ptr<Job> job_;
    std::unique_ptr<CMediaGraph> graph_;
    bool videoWindowAsked_ = false;
    HWND videoWindow_ = nullptr;

    static constexpr UINT_PTR kSampleTimer = 1;
};
