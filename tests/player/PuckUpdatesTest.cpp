// What the puck's picture costs while an item plays: while only the clock moves the
// window is painted and updated once for each new second on the time line; what the
// user does shows at once; a hidden or minimised puck is not drawn at all.
#include "engine/PlayEngine.h"
#include "support/PlayerHarness.h"

namespace {

class PuckUpdatesTest : public PlayerTestBase {
protected:
    // Plays a file of 40.5 s (counted from the exact position, its remaining time would
    // change half a second after its elapsed time) with the puck pinned and shown, and
    // waits until the title has passed over it and only the clock moves.
    void PlayShown()
    {
        StartPlayer(false);
        ASSERT_TRUE(frame_->ExecuteCommand(ID_SHOW_CONTROL));
        PlayFiles({Media(L"forty-and-a-half.wav")});
        ASSERT_TRUE(NextPlay().any);
        ASSERT_TRUE(PumpWhileNot(
            [&] { return Running() && Steady() && frame_->Painter().TextMode() == PUCKTEXT_TIMES; }, 20000));
        ASSERT_TRUE(frame_->CurrentItem());
        ASSERT_EQ(frame_->CurrentItem()->duration, 405000000);
    }

    bool Running() const { return frame_->Engine() && frame_->Engine()->GetState() == CPlayEngine::STATE_RUNNING; }
    // Neither appearing nor fading.
    bool Steady() const { return frame_->AnimationDirection() == CMainFrame::Fade::None; }

    // Pumps messages until the time line shows `second` elapsed; returns how many of the
    // messages handled meanwhile moved the time line on (the tracking timer's ticks that
    // saw a new second).
    int PlayUntilSecond(int32_t second)
    {
        int changes = 0;
        int32_t shown = frame_->ElapsedSeconds();
        const DWORD start = GetTickCount();
        while (frame_->ElapsedSeconds() < second && GetTickCount() - start < 30000) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
                if (frame_->ElapsedSeconds() != shown) {
                    shown = frame_->ElapsedSeconds();
                    ++changes;
                }
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        EXPECT_GE(frame_->ElapsedSeconds(), second) << "playing did not get there";
        return changes;
    }

    LRESULT Send(UINT msg, WPARAM wp, int x, int y) { return SendMessageW(window_, msg, wp, MAKELPARAM(x, y)); }
};

TEST_F(PuckUpdatesTest, WhileOnlyTheClockMovesThePuckIsDrawnOncePerShownSecond)
{
    PlayShown();
    // From the tick that shows a new second on.
    PlayUntilSecond(frame_->ElapsedSeconds() + 1);
    const uint64_t paints = frame_->PuckPaints();
    const uint64_t updates = frame_->PuckUpdates();
    const int32_t from = frame_->ElapsedSeconds();

    const int changes = PlayUntilSecond(from + 5);
    ASSERT_GE(changes, 1);
    EXPECT_EQ(frame_->PuckUpdates() - updates, static_cast<uint64_t>(changes))
        << "from " << from << " s to " << frame_->ElapsedSeconds() << " s";
    EXPECT_EQ(frame_->PuckPaints() - paints, static_cast<uint64_t>(changes));
    // The remaining time goes with the elapsed time: 40.5 s long, 5 s in, 35 s left.
    EXPECT_EQ(frame_->ElapsedSeconds() + frame_->Clock().ShownRemainingSeconds(), 40);

    // Others ask for the count with the message the program answers them.
    EXPECT_EQ(
        static_cast<uint64_t>(SendMessageW(window_, WM_APPMSG, static_cast<WPARAM>(ToPlayer::CountPuckUpdates), 0)),
        frame_->PuckUpdates());
}

// Each step is sent straight to the puck between two ticks of the clock: what it changes
// must be in the window when the handler returns.
TEST_F(PuckUpdatesTest, WhatTheUserDoesShowsAtOnce)
{
    PlayShown();
    PlayUntilSecond(2);
    struct Step {
        const char* what;
        UINT msg;
        WPARAM keys;
        POINT at;
        bool redraws;
    };
    const Step steps[] = {
        {"hovering over the puck shows nothing new", WM_MOUSEMOVE, 0, {30, 30}, false},
        {"hovering over a button shows nothing new", WM_MOUSEMOVE, 0, {83, 62}, false},
        {"a press on Next shows it pressed", WM_LBUTTONDOWN, MK_LBUTTON, {83, 62}, true},
        {"the pointer leaving it shows it released", WM_MOUSEMOVE, MK_LBUTTON, {54, 30}, true},
        {"letting go off the button runs nothing", WM_LBUTTONUP, 0, {54, 30}, false},
        {"a press on the ring seeks there: a quarter, 10.125 s", WM_LBUTTONDOWN, MK_LBUTTON, {8, 54}, true},
        {"dragging it within that second moves the ring", WM_MOUSEMOVE, MK_LBUTTON, {8, 57}, true},
        {"letting go of the ring", WM_LBUTTONUP, 0, {8, 57}, false},
        {"a double click shows the title", WM_LBUTTONDBLCLK, MK_LBUTTON, {54, 30}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const uint64_t before = frame_->PuckUpdates();
        Send(step.msg, step.keys, step.at.x, step.at.y);
        EXPECT_EQ(frame_->PuckUpdates() > before, step.redraws);
    }
    EXPECT_EQ(frame_->ElapsedSeconds(), 10) << "the drag left the second";
    EXPECT_EQ(frame_->CurrentItem()->title, L"forty-and-a-half") << "letting go off Next went on";
    EXPECT_EQ(frame_->Painter().TextMode(), PUCKTEXT_MESSAGE);
}

TEST_F(PuckUpdatesTest, AHiddenOrMinimisedPuckIsNotDrawn)
{
    PlayShown();
    ASSERT_TRUE(frame_->ExecuteCommand(ID_SHOW_CONTROL));  // unpinned: it fades out
    ASSERT_TRUE(PumpWhileNot([&] { return Steady(); }, 20000));
    ASSERT_FALSE(IsWindowVisible(window_));
    uint64_t paints = frame_->PuckPaints();
    PlayUntilSecond(frame_->ElapsedSeconds() + 2);
    EXPECT_EQ(frame_->PuckPaints(), paints) << "hidden";

    ASSERT_TRUE(frame_->ExecuteCommand(ID_SHOW_CONTROL));
    ASSERT_TRUE(PumpWhileNot([&] { return Steady(); }, 20000));
    // Minimised without activating another window (SW_MINIMIZE would activate the
    // manager window, on the manager thread).
    ShowWindow(window_, SW_SHOWMINNOACTIVE);
    ASSERT_TRUE(IsIconic(window_));
    paints = frame_->PuckPaints();
    PlayUntilSecond(frame_->ElapsedSeconds() + 2);
    EXPECT_EQ(frame_->PuckPaints(), paints) << "minimised";

    // Restored, it shows the time that passed meanwhile at once.
    const uint64_t updates = frame_->PuckUpdates();
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    EXPECT_GT(frame_->PuckUpdates(), updates);
}

}  // namespace
