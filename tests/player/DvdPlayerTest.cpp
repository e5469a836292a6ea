// Play DVD: on this platform, which has no DVD navigator, the player stays as it was
// and the queue goes on; with a stand-in builder and navigator, the item, the title
// and chapter events, the time events, Home and clicks on the video window.
#include "engine/DvdTime.h"
#include "engine/PlayEngine.h"
#include "support/FakeDvd.h"
#include "support/PlayerHarness.h"
#include "video/VideoWnd.h"

#include <functional>

namespace {

constexpr int64_t kSecond = 10000000;

class DvdPlayerTest : public PlayerTestBase {
protected:
    bool WaitState(int state, DWORD ms = 20000)
    {
        return PumpWhileNot([&] { return frame_->Engine() && frame_->Engine()->GetState() == state; }, ms);
    }

    // Starts the player with VMR-9 and the stand-in builder, and plays the "disc".
    void PlayFakeDvd()
    {
        testreg::SetDword(L"VidRenderer", 1);
        StartPlayer(false);
        builder_.Attach(new FakeDvdBuilder());
        frame_->Engine()->SetDvdBuilderFactory([this](IDvdGraphBuilder** out) { return builder_->HandOut(out); });
        ASSERT_TRUE(frame_->ExecuteCommand(ID_PLAY_DVD));
        // The stand-in's graph has no filters: it completes as soon as it runs, and the
        // player may already have stopped it.
        ASSERT_TRUE(PumpWhileNot([&] { return frame_->Engine()->IsDvd(); }, 20000));
    }

    // Raises a navigator event; it reaches the player through the graph's thread.
    void Raise(long code, LONG_PTR param1, LONG_PTR param2 = 0)
    {
        ASSERT_HRESULT_SUCCEEDED(builder_->Raise(code, param1, param2));
    }

    // Lets the player handle what comes until cond holds (5 s at most).
    bool Until(const std::function<bool()>& cond) { return PumpWhileNot(cond, 5000); }

    FakeDvdControl& Control() { return *builder_->control.Get(); }

    ComPtr<FakeDvdBuilder> builder_;
};

}  // namespace

TEST_F(DvdPlayerTest, WithoutANavigatorPlayDvdLeavesNoItemAndTheQueueStillPlays)
{
    StartPlayer(false);
    PlayFiles({Media(L"forty.wav")});
    ASSERT_TRUE(NextPlay().any);
    ASSERT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));

    ASSERT_TRUE(frame_->ExecuteCommand(ID_PLAY_DVD));
    EXPECT_TRUE(Until([&] { return !frame_->CurrentItem(); }));
    EXPECT_FALSE(frame_->Engine()->IsDvd());
    EXPECT_FALSE(frame_->Engine()->HasGraph());
    EXPECT_FALSE(frame_->VideoWindow());
    EXPECT_EQ(frame_->MenuHeaderText(), L"(No Media)");

    // Play/Pause with nothing loaded starts the queue again.
    frame_->OnKey(VK_SPACE);
    Played again = NextPlay();
    EXPECT_TRUE(again.any);
    EXPECT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));
    EXPECT_EQ(frame_->MenuHeaderText(), L"forty");
}

TEST_F(DvdPlayerTest, TheDiscPlaysAsTheItemDvdInTheVideoWindow)
{
    PlayFakeDvd();
    const NowPlaying* item = frame_->CurrentItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->title, L"DVD");
    EXPECT_TRUE(item->path.empty());
    EXPECT_EQ(frame_->MenuHeaderText().rfind(L"DVD", 0), 0u);  // then the zoom
    EXPECT_TRUE(frame_->VideoWindow());
    ASSERT_EQ(1u, builder_->renders.size());
    EXPECT_EQ(0x800u, builder_->renders[0].flags);
}

TEST_F(DvdPlayerTest, NavigatorEventsSetTitleMessageTimesAndDuration)
{
    PlayFakeDvd();
    Raise(EC_DVD_TITLE_CHANGE, 3);
    EXPECT_TRUE(Until([&] { return frame_->CurrentItem()->title == L"Title 3"; }));
    EXPECT_EQ(frame_->MenuHeaderText().rfind(L"Title 3", 0), 0u);

    Raise(EC_DVD_CHAPTER_START, 4);
    EXPECT_TRUE(Until([&] { return frame_->Painter().TextMode() == PUCKTEXT_MESSAGE; }));

    // The first domain change measures the title: it ends 0.1 s early.
    builder_->info->titleTime = {0, 40, 0, 0};
    Raise(EC_DVD_DOMAIN_CHANGE, 1);
    EXPECT_TRUE(Until([&] { return frame_->CurrentItem()->duration == 2400 * kSecond; }));
    EXPECT_EQ(frame_->StopPosition(), 2400 * kSecond - 1000000);

    // The timer leaves the position alone; the time events move it.
    Raise(EC_DVD_CURRENT_HMSF_TIME, DvdTimeCodeToParam({0, 1, 2, 15}), DVD_TC_FLAG_30fps);
    EXPECT_TRUE(Until([&] { return frame_->Position() == 62 * kSecond + 15 * 333333; }));
    EXPECT_EQ(frame_->ElapsedSeconds(), 62);
    EXPECT_EQ(frame_->RemainingSeconds(), 2400 - 62 - 1);
    EXPECT_EQ(builder_->info->locationCalls, 0);
}

TEST_F(DvdPlayerTest, WithoutATitleTimeTheTimesStayAtZero)
{
    PlayFakeDvd();
    builder_->info->titleResult = VFW_E_DVD_INVALIDDOMAIN;
    Raise(EC_DVD_DOMAIN_CHANGE, 1);
    Raise(EC_DVD_CURRENT_HMSF_TIME, DvdTimeCodeToParam({0, 1, 2, 15}), DVD_TC_FLAG_30fps);
    ASSERT_TRUE(Until([&] { return frame_->Position() == 62 * kSecond + 15 * 333333; }));
    EXPECT_EQ(frame_->CurrentItem()->duration, 0);
    EXPECT_EQ(frame_->StopPosition(), INT64_MAX);
    EXPECT_EQ(frame_->Position(), 62 * kSecond + 15 * 333333);
    EXPECT_EQ(frame_->ElapsedSeconds(), 0);
    EXPECT_EQ(frame_->RemainingSeconds(), 0);
}

TEST_F(DvdPlayerTest, HomeShowsTheTitleMenuAndSeeksUseTimeCodes)
{
    PlayFakeDvd();
    frame_->OnKey(VK_HOME);
    ASSERT_TRUE(Until([&] { return Control().menus.size() == 1; }));
    EXPECT_EQ(DVD_MENU_Title, Control().menus[0]);
    EXPECT_EQ(static_cast<DWORD>(DVD_CMD_FLAG_Flush), Control().menuFlags[0]);
    EXPECT_TRUE(Control().seeks.empty());

    ASSERT_TRUE(frame_->SeekTo(37230333333));
    ASSERT_TRUE(Until([&] { return Control().seeks.size() == 1; }));
    const DVD_HMSF_TIMECODE& seek = Control().seeks[0];
    EXPECT_EQ(1, seek.bHours);
    EXPECT_EQ(2, seek.bMinutes);
    EXPECT_EQ(3, seek.bSeconds);
    EXPECT_EQ(1, seek.bFrames);
}

TEST_F(DvdPlayerTest, CompleteWithoutATitleTimeAndRepeatOneShowsTheTitleMenu)
{
    // Repeat one from the start: the stand-in graph may complete on its own as soon as
    // it runs, and that completion must find repeat on as well.
    testreg::SetDword(L"Repeat", 1);
    PlayFakeDvd();
    Raise(EC_COMPLETE, S_OK);
    EXPECT_TRUE(Until([&] { return !Control().menus.empty(); }));
    EXPECT_TRUE(frame_->Engine()->IsDvd());
}

TEST_F(DvdPlayerTest, ClicksAndMovesOnAMenuPickButtonsAtTheirPoint)
{
    PlayFakeDvd();
    CVideoWnd* video = frame_->VideoWindow();
    ASSERT_TRUE(video);
    // Outside the menus the pointer leaves the navigator alone.
    Raise(EC_DVD_DOMAIN_CHANGE, DVD_DOMAIN_Title);
    ASSERT_TRUE(Until([&] { return !frame_->Engine()->DvdInMenu() && frame_->CurrentItem(); }));
    SendMessageW(video->hwnd_, WM_MOUSEMOVE, 0, MAKELPARAM(20, 15));
    Raise(EC_DVD_DOMAIN_CHANGE, DVD_DOMAIN_VideoManagerMenu);
    ASSERT_TRUE(Until([&] { return frame_->Engine()->DvdInMenu(); }));
    SendMessageW(video->hwnd_, WM_MOUSEMOVE, 0, MAKELPARAM(50, 35));
    SendMessageW(video->hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 30));
    SendMessageW(video->hwnd_, WM_LBUTTONUP, 0, MAKELPARAM(40, 30));
    ASSERT_TRUE(Until([&] { return Control().activations.size() == 1; }));
    ASSERT_EQ(1u, Control().selections.size());
    EXPECT_EQ(50, Control().selections[0].x);
    EXPECT_EQ(35, Control().selections[0].y);
    ASSERT_EQ(1u, Control().activations.size());
    EXPECT_EQ(40, Control().activations[0].x);
    EXPECT_EQ(30, Control().activations[0].y);
    // The click pressed a button: it does not also start moving the window.
    MSG m;
    EXPECT_FALSE(PeekMessageW(&m, video->hwnd_, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_NOREMOVE));
}
