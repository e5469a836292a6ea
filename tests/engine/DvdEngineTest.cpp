// DVD graphs through a stand-in DVD graph builder and navigator: the renderer walk,
// the navigator's options, position, duration and seeks in time codes, events, and
// opens that fail.
#include "EngineTestSupport.h"
#include "engine/DvdTime.h"
#include "engine/EvrGuids.h"
#include "support/FakeDvd.h"

namespace {

class DvdEngineTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        builder_.Attach(new FakeDvdBuilder());
        ASSERT_TRUE(builder_->graph);
        host_.videoWindow = window_;
        graph_->SetDvdBuilderFactory([this](IDvdGraphBuilder** out) {
            ++builderRequests_;
            return builder_->HandOut(out);
        });
    }

    std::vector<DWORD> RenderFlags() const
    {
        std::vector<DWORD> flags;
        for (const auto& r : builder_->renders)
            flags.push_back(r.flags);
        return flags;
    }

    ComPtr<FakeDvdBuilder> builder_;
    int builderRequests_ = 0;
};

}  // namespace

TEST_F(DvdEngineTest, OpensTheVolumeWithTheConfiguredRendererAndSetsTheNavigatorUp)
{
    host_.rendererIndex = 1;
    ASSERT_EQ(Hex(S_OK), Hex(graph_->OpenDvd(L"")));
    EXPECT_EQ(1, builderRequests_);
    EXPECT_EQ(CMediaGraph::STATE_STOPPED, graph_->GetState());
    EXPECT_EQ(builder_->graph.Get(), graph_->GetGraph());
    ASSERT_TRUE(graph_->Dvd());
    EXPECT_EQ(builder_->control.Get(), graph_->DvdControl());
    EXPECT_EQ(builder_->info.Get(), graph_->Dvd()->info.Get());

    // VMR-9 was asked for first and rendered to alone; an empty path leaves the choice
    // of the disc to the builder.
    EXPECT_FALSE(builder_->Asked(kIidEVRFilterConfig));
    ASSERT_EQ(1u, builder_->renders.size());
    EXPECT_FALSE(builder_->renders[0].hasPath);
    EXPECT_EQ(0x800u, builder_->renders[0].flags);
    ASSERT_TRUE(graph_->GetRenderer());
    EXPECT_TRUE(graph_->GetRenderer()->HasVideo());

    const std::vector<std::pair<DVD_OPTION_FLAG, WINBOOL>> options{{DVD_HMSF_TimeCodeEvents, TRUE},
                                                                   {DVD_ResetOnStop, FALSE}};
    EXPECT_EQ(options, builder_->control->options);

    graph_->ReleaseGraph();
    EXPECT_FALSE(graph_->Dvd());
    EXPECT_EQ(CMediaGraph::STATE_NOGRAPH, graph_->GetState());
}

TEST_F(DvdEngineTest, TheWalkGoesUpwardPastKindsTheBuilderLacksOrCannotRender)
{
    // No EVR from the builder: VMR-9 plays, with its flags.
    host_.rendererIndex = 0;
    ASSERT_EQ(Hex(S_OK), Hex(graph_->OpenDvd(L"D:\\")));
    EXPECT_TRUE(builder_->Asked(kIidEVRFilterConfig));
    EXPECT_EQ((std::vector<DWORD>{0x800}), RenderFlags());
    EXPECT_EQ(L"D:\\", builder_->renders[0].path);
    ASSERT_TRUE(graph_->GetRenderer());
    EXPECT_TRUE(graph_->GetRenderer()->HasVideo());

    // VMR-9 cannot render the volume: VMR-7 is asked for next.
    builder_.Attach(new FakeDvdBuilder());
    builder_->failRenderFlags = {0x800};
    builder_->offerVmr7 = false;
    EXPECT_EQ(Hex(E_NOINTERFACE), Hex(graph_->OpenDvd(L"")));
    EXPECT_TRUE(builder_->Asked(IID_IVMRFilterConfig));
    EXPECT_EQ((std::vector<DWORD>{0x800}), RenderFlags());
    EXPECT_FALSE(graph_->GetRenderer());
}

TEST_F(DvdEngineTest, FailedOpensLeaveNoGraph)
{
    // VMR-7 cannot be configured on this platform (no aspect-ratio mode), so only VMR-9
    // is offered where a render is wanted.
    struct {
        const char* what;
        int rendererIndex;
        bool offer;
        HRESULT renderResult;
        HRESULT expected;
        size_t renders;
    } cases[] = {
        {"no renderer from the builder", 1, false, S_OK, E_NOINTERFACE, 0},
        // VMR-9 cannot render; the error is that of the last kind tried, VMR-7.
        {"no disc", 1, true, VFW_E_DVD_RENDERFAIL, E_NOINTERFACE, 1},
        {"renderer setting above the last kind", 3, true, S_OK, E_FAIL, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        builder_.Attach(new FakeDvdBuilder());
        builder_->offerVmr9 = c.offer;
        builder_->offerVmr7 = false;
        builder_->renderResult = c.renderResult;
        host_.rendererIndex = c.rendererIndex;
        EXPECT_EQ(Hex(c.expected), Hex(graph_->OpenDvd(L"")));
        EXPECT_EQ(c.renders, builder_->renders.size());
        EXPECT_FALSE(graph_->GetGraph());
        EXPECT_FALSE(graph_->Dvd());
        EXPECT_FALSE(graph_->GetRenderer());
        EXPECT_EQ(CMediaGraph::STATE_NOGRAPH, graph_->GetState());
    }
}

TEST_F(DvdEngineTest, NoBuilderIsAFailedOpen)
{
    graph_->SetDvdBuilderFactory([](IDvdGraphBuilder** out) {
        *out = nullptr;
        return REGDB_E_CLASSNOTREG;
    });
    EXPECT_EQ(Hex(REGDB_E_CLASSNOTREG), Hex(graph_->OpenDvd(L"")));
    EXPECT_FALSE(graph_->GetGraph());
    EXPECT_FALSE(graph_->Dvd());
}

TEST_F(DvdEngineTest, PositionDurationAndSeeksGoThroughTheNavigator)
{
    host_.rendererIndex = 1;
    ASSERT_HRESULT_SUCCEEDED(graph_->OpenDvd(L""));
    FakeDvdInfo& info = *builder_->info.Get();
    FakeDvdControl& control = *builder_->control.Get();

    info.location.TimeCode = {1, 2, 3, 15};
    info.location.TimeCodeFlags = DVD_TC_FLAG_30fps;
    LONGLONG time = -1;
    ASSERT_EQ(Hex(S_OK), Hex(graph_->GetPosition(&time)));
    EXPECT_EQ(37234999995, time);

    info.titleTime = {0, 42, 0, 0};
    ASSERT_EQ(Hex(S_OK), Hex(graph_->GetDuration(&time)));
    EXPECT_EQ(42 * 60 * kUnitsPerSecond, time);
    info.titleResult = VFW_E_DVD_INVALIDDOMAIN;
    time = -1;
    EXPECT_EQ(Hex(VFW_E_DVD_INVALIDDOMAIN), Hex(graph_->GetDuration(&time)));
    EXPECT_EQ(0, time);

    // One unit short of frame 1 seeks to frame 0.
    ASSERT_EQ(Hex(S_OK), Hex(graph_->SetPosition(37230333332)));
    ASSERT_EQ(Hex(S_OK), Hex(graph_->SetPosition(37230333333)));
    ASSERT_EQ(2u, control.seeks.size());
    EXPECT_EQ(0, control.seeks[0].bFrames);
    EXPECT_EQ(1, control.seeks[1].bFrames);
    EXPECT_EQ(3, control.seeks[1].bSeconds);
    EXPECT_EQ(static_cast<DWORD>(DVD_CMD_FLAG_Flush), control.seekFlags[1]);
    EXPECT_FALSE(control.seekCmdAsked[1]);

    // A PAL disc: the location's flags set the frame rate of later seeks.
    info.location.TimeCode = {0, 0, 1, 12};
    info.location.TimeCodeFlags = DVD_TC_FLAG_25fps;
    ASSERT_EQ(Hex(S_OK), Hex(graph_->GetPosition(&time)));
    EXPECT_EQ(kUnitsPerSecond + 12 * 400000, time);
    ASSERT_EQ(Hex(S_OK), Hex(graph_->SetPosition(kUnitsPerSecond + 12 * 400000)));
    EXPECT_EQ(12, control.seeks.back().bFrames);
}

TEST_F(DvdEngineTest, NavigatorEventsReachTheHostWithTheirTimes)
{
    host_.rendererIndex = 1;
    ASSERT_HRESULT_SUCCEEDED(graph_->OpenDvd(L""));
    const LONG_PTR code = DvdTimeCodeToParam({0, 0, 5, 10});
    ASSERT_HRESULT_SUCCEEDED(builder_->Raise(EC_DVD_TITLE_CHANGE, 3));
    ASSERT_HRESULT_SUCCEEDED(builder_->Raise(EC_DVD_CHAPTER_START, 4));
    ASSERT_HRESULT_SUCCEEDED(builder_->Raise(EC_DVD_CURRENT_HMSF_TIME, code, DVD_TC_FLAG_25fps));
    ASSERT_TRUE(PumpUntil([&] { return host_.Received(EC_DVD_CURRENT_HMSF_TIME); }));

    const std::vector<std::pair<long, LONG_PTR>> expected{
        {EC_DVD_TITLE_CHANGE, 3}, {EC_DVD_CHAPTER_START, 4}, {EC_DVD_CURRENT_HMSF_TIME, code}};
    EXPECT_EQ(expected, host_.events);
    // The event's flags said 25 frames a second.
    EXPECT_EQ(5 * kUnitsPerSecond + 10 * 400000, DvdTimeCodeToTime(DvdTimeCodeFromParam(code), DVD_TC_FLAG_25fps));
}
