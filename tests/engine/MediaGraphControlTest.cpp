// State rules, volume, events and the operations that need a graph, on real graphs.
#include "EngineTestSupport.h"

TEST_F(EngineTest, WithoutGraphNothingReachesTheGraph)
{
    EXPECT_EQ(CMediaGraph::STATE_NOGRAPH, graph_->GetState());
    EXPECT_EQ(Hex(VFW_E_WRONG_STATE), Hex(graph_->Run()));
    EXPECT_EQ(Hex(VFW_E_WRONG_STATE), Hex(graph_->Pause()));
    EXPECT_EQ(Hex(VFW_E_WRONG_STATE), Hex(graph_->Stop()));
    LONGLONG time = 0;
    EXPECT_EQ(Hex(E_NOINTERFACE), Hex(graph_->GetPosition(&time)));
    EXPECT_EQ(Hex(E_NOINTERFACE), Hex(graph_->SetPosition(0)));
    EXPECT_EQ(Hex(E_NOINTERFACE), Hex(graph_->GetDuration(&time)));
    EXPECT_EQ(Hex(E_NOINTERFACE), Hex(graph_->SetVolume(100)));
    OAFilterState state;
    EXPECT_EQ(Hex(E_NOINTERFACE), Hex(graph_->GetGraphState(&state)));
    EXPECT_EQ(Hex(E_UNEXPECTED), Hex(graph_->PumpEvents()));
    EXPECT_EQ(CMediaGraph::STATE_NOGRAPH, graph_->GetState());
}

TEST_F(EngineTest, StateRules)
{
    ASSERT_EQ(Hex(S_OK), Hex(graph_->OpenFile(Media(L"tone.wav").c_str())));
    // Each step: the call, its result and the state afterwards.
    const struct {
        char call;  // R run, P pause, S stop
        HRESULT result;
        CMediaGraph::State state;
    } steps[] = {
        {'P', VFW_E_WRONG_STATE, CMediaGraph::STATE_STOPPED},
        {'S', VFW_E_WRONG_STATE, CMediaGraph::STATE_STOPPED},
        {'R', S_OK, CMediaGraph::STATE_RUNNING},
        {'R', VFW_E_WRONG_STATE, CMediaGraph::STATE_RUNNING},
        {'P', S_OK, CMediaGraph::STATE_PAUSED},
        {'P', VFW_E_WRONG_STATE, CMediaGraph::STATE_PAUSED},
        {'R', S_OK, CMediaGraph::STATE_RUNNING},
        {'P', S_OK, CMediaGraph::STATE_PAUSED},
        {'S', S_OK, CMediaGraph::STATE_STOPPED},
        {'R', S_OK, CMediaGraph::STATE_RUNNING},
        {'S', S_OK, CMediaGraph::STATE_STOPPED},
    };
    const OAFilterState graphState[] = {State_Stopped, State_Running, State_Paused, State_Stopped};
    int index = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++ << " " << step.call);
        HRESULT hr = step.call == 'R' ? graph_->Run() : step.call == 'P' ? graph_->Pause() : graph_->Stop();
        // A change still under way gives S_FALSE.
        EXPECT_EQ(Hex(step.result), Hex(hr == S_FALSE ? S_OK : hr));
        EXPECT_EQ(step.state, graph_->GetState());
        EXPECT_TRUE(WaitForGraphState(graphState[step.state]));
    }
    graph_->ReleaseGraph();
    EXPECT_EQ(CMediaGraph::STATE_NOGRAPH, graph_->GetState());
    EXPECT_EQ(nullptr, graph_->GetGraph());
    graph_->ReleaseGraph();
    EXPECT_EQ(Hex(VFW_E_WRONG_STATE), Hex(graph_->Run()));
}

TEST_F(EngineTest, VolumeStepsAreDecibels)
{
    ASSERT_EQ(Hex(S_OK), Hex(graph_->OpenFile(Media(L"tone.wav").c_str())));
    ComPtr<IBasicAudio> audio;
    ASSERT_EQ(Hex(S_OK), Hex(graph_->GetGraph()->QueryInterface(
                             IID_IBasicAudio, reinterpret_cast<void**>(audio.ReleaseAndGetAddressOf()))));
    const struct {
        int level;
        long volume;
    } cases[] = {{100, 0}, {0, -10000}, {50, -5000}, {99, -100}, {1, -9900}};
    for (const auto& c : cases) {
        ASSERT_EQ(Hex(S_OK), Hex(graph_->SetVolume(c.level))) << c.level;
        long volume = 1;
        ASSERT_EQ(Hex(S_OK), Hex(audio->get_Volume(&volume)));
        EXPECT_EQ(c.volume, volume) << c.level;
    }
}

TEST_F(EngineTest, EndOfStreamReachesTheHostThroughTheWindow)
{
    ASSERT_EQ(Hex(S_OK), Hex(graph_->OpenFile(Media(L"short.wav").c_str())));
    ASSERT_HRESULT_SUCCEEDED(graph_->Run());
    EXPECT_TRUE(PumpUntil([&] { return host_.Received(EC_COMPLETE); }));
}

TEST_F(EngineTest, OnePumpHandlesAllQueuedEventsInOrder)
{
    ASSERT_EQ(Hex(S_OK), Hex(graph_->OpenFile(Media(L"tone.wav").c_str())));
    ComPtr<IMediaEventSink> sink;
    ASSERT_EQ(Hex(S_OK), Hex(graph_->GetGraph()->QueryInterface(IID_IMediaEventSink,
                                                                reinterpret_cast<void**>(sink.GetAddressOf()))));
    for (LONG_PTR i = 1; i <= 3; ++i)
        ASSERT_EQ(Hex(S_OK), Hex(sink->Notify(EC_USER + i, i * 10, 0)));

    // No message is dispatched in between: one call empties the queue.
    ASSERT_EQ(Hex(S_OK), Hex(graph_->PumpEvents()));
    std::vector<std::pair<long, LONG_PTR>> user;
    for (const auto& e : host_.events)
        if (e.first >= EC_USER) user.push_back(e);
    const std::vector<std::pair<long, LONG_PTR>> expected{{EC_USER + 1, 10}, {EC_USER + 2, 20}, {EC_USER + 3, 30}};
    EXPECT_EQ(expected, user);

    // The notices posted for them find an empty queue.
    const size_t handled = host_.events.size();
    PumpUntil([] { return true; });
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    EXPECT_EQ(handled, host_.events.size());
}

TEST_F(EngineTest, HostMayReleaseTheGraphWhileEventsArePumped)
{
    ASSERT_EQ(Hex(S_OK), Hex(graph_->OpenFile(Media(L"tone.wav").c_str())));
    ComPtr<IMediaEventSink> sink;
    ASSERT_EQ(Hex(S_OK), Hex(graph_->GetGraph()->QueryInterface(IID_IMediaEventSink,
                                                                reinterpret_cast<void**>(sink.GetAddressOf()))));
    ASSERT_EQ(Hex(S_OK), Hex(sink->Notify(EC_USER + 1, 0, 0)));
    ASSERT_EQ(Hex(S_OK), Hex(sink->Notify(EC_USER + 2, 0, 0)));
    sink.Reset();
    host_.onEvent = [&](long code) {
        if (code >= EC_USER) graph_->ReleaseGraph();
    };

    EXPECT_EQ(Hex(S_OK), Hex(graph_->PumpEvents()));
    EXPECT_EQ(nullptr, graph_->GetGraph());
    EXPECT_FALSE(host_.Received(EC_USER + 2));
    // No notice of the released graph reaches the window afterwards.
    host_.events.clear();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    EXPECT_TRUE(host_.events.empty());
}

namespace {

// A graph with sound and video: the video goes to VMR-9 in a hidden window of the test.
class TwoStreamTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        video_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(video_);
        host_.videoWindow = video_;
        host_.rendererIndex = 1;
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        if (video_) DestroyWindow(video_);
    }

    // Stops the graph on a thread of its own: true when Stop returned within 10 s.
    bool StopsInTime()
    {
        struct Call {
            CMediaGraph* graph;
            HRESULT hr = E_FAIL;
        } call{graph_.get()};
        HANDLE thread = CreateThread(
            nullptr, 0,
            [](void* p) -> DWORD {
                auto* c = static_cast<Call*>(p);
                c->hr = c->graph->Stop();
                return 0;
            },
            &call, 0, nullptr);
        const bool returned = WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0;
        CloseHandle(thread);
        return returned && SUCCEEDED(call.hr);
    }

    HWND video_ = nullptr;
};

}  // namespace

// Seeking a splitter while its streaming threads run once left one of them asleep in
// Wine's GStreamer splitter, and the graph's Stop then waited for it for ever: the
// player's Exit hung after a video had looped once.
TEST_F(TwoStreamTest, SeekingWhilePlayingOrAfterTheEndLeavesTheGraphStoppable)
{
    const struct {
        const char* when;
        bool toTheEnd;
    } cases[] = {{"after the end", true}, {"while playing", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        host_.events.clear();
        ASSERT_EQ(Hex(S_OK), Hex(graph_->OpenFile(Media(L"clip.avi").c_str())));
        ASSERT_TRUE(graph_->GetRenderer()) << "the video was not rendered";
        ASSERT_HRESULT_SUCCEEDED(graph_->Run());
        LONGLONG position = 0;
        if (c.toTheEnd) {
            ASSERT_TRUE(PumpUntil([&] { return host_.Received(EC_COMPLETE); }));
        } else {
            ASSERT_TRUE(
                PumpUntil([&] { return SUCCEEDED(graph_->GetPosition(&position)) && position > kUnitsPerSecond; }));
        }
        for (int i = 0; i < 3; ++i)
            ASSERT_HRESULT_SUCCEEDED(graph_->SetPosition(0));
        EXPECT_EQ(CMediaGraph::STATE_RUNNING, graph_->GetState());
        ASSERT_TRUE(WaitForGraphState(State_Running));
        // It plays again from the start.
        EXPECT_TRUE(PumpUntil([&] {
            return SUCCEEDED(graph_->GetPosition(&position)) && position > kUnitsPerSecond / 2 &&
                   position < 2 * kUnitsPerSecond;
        }));
        EXPECT_TRUE(StopsInTime());
        graph_->ReleaseGraph();
    }
}
