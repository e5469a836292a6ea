// State rules, volume, events and the operations that need a graph, on real graphs.
#include "EngineTestSupport.h"

TEST_F(EngineTest, WithoutGraphNothingReachesTheGraph)
{
    EXPECT_EQ(CPlayEngine::STATE_NOGRAPH, engine_->GetState());
    EXPECT_EQ(Hex(VFW_E_WRONG_STATE), Hex(engine_->Run()));
    EXPECT_EQ(Hex(VFW_E_WRONG_STATE), Hex(engine_->Pause()));
    EXPECT_EQ(Hex(VFW_E_WRONG_STATE), Hex(engine_->Stop()));
    LONGLONG time = 0;
    EXPECT_EQ(Hex(E_NOINTERFACE), Hex(engine_->GetPosition(&time)));
    EXPECT_EQ(Hex(E_NOINTERFACE), Hex(engine_->SetPosition(0)));
    EXPECT_EQ(Hex(E_NOINTERFACE), Hex(engine_->GetDuration(&time)));
    EXPECT_EQ(Hex(E_NOINTERFACE), Hex(engine_->SetVolume(100)));
    OAFilterState state;
    EXPECT_EQ(Hex(E_NOINTERFACE), Hex(engine_->GetGraphState(&state)));
    EXPECT_EQ(Hex(E_UNEXPECTED), Hex(engine_->PumpEvents()));
    SIZE native;
    SIZE display;
    EXPECT_EQ(Hex(E_FAIL), Hex(engine_->ComputeVideoSizes(&native, &display)));
    EXPECT_FALSE(engine_->FitVideoWindow());
    engine_->ZoomVideoWindow();
    engine_->RefreshVideoSize();
    EXPECT_TRUE(host_.fits.empty());
    EXPECT_TRUE(host_.zooms.empty());
    EXPECT_EQ(CPlayEngine::STATE_NOGRAPH, engine_->GetState());
}

TEST_F(EngineTest, StateRules)
{
    ASSERT_EQ(Hex(S_OK), Hex(engine_->OpenFile(Media(L"tone.wav").c_str())));
    // Each step: the call, its result and the state afterwards.
    const struct {
        char call;  // R run, P pause, S stop
        HRESULT result;
        CPlayEngine::State state;
    } steps[] = {
        {'P', VFW_E_WRONG_STATE, CPlayEngine::STATE_STOPPED},
        {'S', VFW_E_WRONG_STATE, CPlayEngine::STATE_STOPPED},
        {'R', S_OK, CPlayEngine::STATE_RUNNING},
        {'R', VFW_E_WRONG_STATE, CPlayEngine::STATE_RUNNING},
        {'P', S_OK, CPlayEngine::STATE_PAUSED},
        {'P', VFW_E_WRONG_STATE, CPlayEngine::STATE_PAUSED},
        {'R', S_OK, CPlayEngine::STATE_RUNNING},
        {'P', S_OK, CPlayEngine::STATE_PAUSED},
        {'S', S_OK, CPlayEngine::STATE_STOPPED},
        {'R', S_OK, CPlayEngine::STATE_RUNNING},
        {'S', S_OK, CPlayEngine::STATE_STOPPED},
    };
    const OAFilterState graphState[] = {State_Stopped, State_Running, State_Paused, State_Stopped};
    int index = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++ << " " << step.call);
        HRESULT hr = step.call == 'R' ? engine_->Run() : step.call == 'P' ? engine_->Pause() : engine_->Stop();
        // A change still under way gives S_FALSE.
        EXPECT_EQ(Hex(step.result), Hex(hr == S_FALSE ? S_OK : hr));
        EXPECT_EQ(step.state, engine_->GetState());
        EXPECT_TRUE(WaitForGraphState(graphState[step.state]));
    }
    engine_->ReleaseGraph();
    EXPECT_EQ(CPlayEngine::STATE_NOGRAPH, engine_->GetState());
    EXPECT_EQ(nullptr, engine_->GetGraph());
    engine_->ReleaseGraph();
    EXPECT_EQ(Hex(VFW_E_WRONG_STATE), Hex(engine_->Run()));
}

TEST_F(EngineTest, VolumeStepsAreDecibels)
{
    ASSERT_EQ(Hex(S_OK), Hex(engine_->OpenFile(Media(L"tone.wav").c_str())));
    ComPtr<IBasicAudio> audio;
    ASSERT_EQ(Hex(S_OK), Hex(engine_->GetGraph()->QueryInterface(
                             IID_IBasicAudio, reinterpret_cast<void**>(audio.ReleaseAndGetAddressOf()))));
    const struct {
        int level;
        long volume;
    } cases[] = {{100, 0}, {0, -10000}, {50, -5000}, {99, -100}, {1, -9900}};
    for (const auto& c : cases) {
        ASSERT_EQ(Hex(S_OK), Hex(engine_->SetVolume(c.level))) << c.level;
        long volume = 1;
        ASSERT_EQ(Hex(S_OK), Hex(audio->get_Volume(&volume)));
        EXPECT_EQ(c.volume, volume) << c.level;
    }
}

TEST_F(EngineTest, EndOfStreamReachesTheHostThroughTheWindow)
{
    ASSERT_EQ(Hex(S_OK), Hex(engine_->OpenFile(Media(L"short.wav").c_str())));
    ASSERT_HRESULT_SUCCEEDED(engine_->Run());
    EXPECT_TRUE(PumpUntil([&] { return host_.Received(EC_COMPLETE); }));
}

TEST_F(EngineTest, OnePumpHandlesAllQueuedEventsInOrder)
{
    ASSERT_EQ(Hex(S_OK), Hex(engine_->OpenFile(Media(L"tone.wav").c_str())));
    ComPtr<IMediaEventSink> sink;
    ASSERT_EQ(Hex(S_OK), Hex(engine_->GetGraph()->QueryInterface(IID_IMediaEventSink,
                                                                 reinterpret_cast<void**>(sink.GetAddressOf()))));
    for (LONG_PTR i = 1; i <= 3; ++i)
        ASSERT_EQ(Hex(S_OK), Hex(sink->Notify(EC_USER + i, i * 10, 0)));

    // No message is dispatched in between: one call empties the queue.
    ASSERT_EQ(Hex(S_OK), Hex(engine_->PumpEvents()));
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
    ASSERT_EQ(Hex(S_OK), Hex(engine_->OpenFile(Media(L"tone.wav").c_str())));
    ComPtr<IMediaEventSink> sink;
    ASSERT_EQ(Hex(S_OK), Hex(engine_->GetGraph()->QueryInterface(IID_IMediaEventSink,
                                                                 reinterpret_cast<void**>(sink.GetAddressOf()))));
    ASSERT_EQ(Hex(S_OK), Hex(sink->Notify(EC_USER + 1, 0, 0)));
    ASSERT_EQ(Hex(S_OK), Hex(sink->Notify(EC_USER + 2, 0, 0)));
    sink.Reset();
    host_.onEvent = [&](long code) {
        if (code >= EC_USER) engine_->ReleaseGraph();
    };

    EXPECT_EQ(Hex(S_OK), Hex(engine_->PumpEvents()));
    EXPECT_EQ(nullptr, engine_->GetGraph());
    EXPECT_FALSE(host_.Received(EC_USER + 2));
    // No notice of the released graph reaches the window afterwards.
    host_.events.clear();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    EXPECT_TRUE(host_.events.empty());
}
