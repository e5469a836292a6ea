// The player window with a real engine playing generated media: the current item and
// its stop position, the commands, keys, wheel, bookmarks and the fade.
#include "engine/PlayEngine.h"
#include "support/PlayerHarness.h"

namespace {

constexpr int64_t kSecond = 10000000;

class PlayerTest : public PlayerTestBase {
protected:
    // Starts the player and plays the files; waits for the first item to run.
    void Play(const std::vector<std::wstring>& files)
    {
        StartPlayer(false);
        PlayFiles(files);
        ASSERT_TRUE(NextPlay().any);
        ASSERT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));
    }

    bool WaitState(int state, DWORD ms = 20000)
    {
        return PumpWhileNot([&] { return frame_->Engine() && frame_->Engine()->GetState() == state; }, ms);
    }

    // Pauses and puts the position at t.
    void PauseAt(int64_t t)
    {
        ASSERT_TRUE(frame_->ExecuteCommand(ID_PLAY_PAUSE));
        ASSERT_TRUE(WaitState(CPlayEngine::STATE_PAUSED));
        ASSERT_TRUE(frame_->SeekTo(t));
    }

    // Holds or releases keys for GetKeyState on this thread.
    static void SetKeys(bool ctrl, bool shift)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        EXPECT_TRUE(frame_->OnCmdMsg(id, &ui));
        return ui.IsEnabled();
    }

    // Dispatches the player's timer messages until its animation ends; the fade ticks seen.
    int CountFadeTicks()
    {
        int ticks = 0;
        DWORD start = GetTickCount();
        while (frame_->AnimationDirection() != CMainFrame::Fade::None && GetTickCount() - start < 5000) {
            MSG m;
            if (PeekMessageW(&m, frame_->hwnd_, WM_TIMER, WM_TIMER, PM_REMOVE)) {
                if (m.wParam == CMainFrame::kFadeTimer) ++ticks;
                DispatchMessageW(&m);
            } else {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_TIMER);
            }
        }
        return ticks;
    }

    // The command a key posted to the player, or 0.
    UINT PostedCommand()
    {
        MSG m;
        if (PeekMessageW(&m, frame_->hwnd_, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
            EXPECT_EQ(HIWORD(m.wParam), 1);  // as an accelerator sends it
            return LOWORD(m.wParam);
        }
        return 0;
    }
};

TEST_F(PlayerTest, WholeFileStopsATenthOfASecondEarly)
{
    Play({Media(L"four-minutes.wav")});
    const NowPlaying* item = frame_->CurrentItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->duration, 240 * kSecond);
    EXPECT_EQ(frame_->StopPosition(), 2399000000);

    PauseAt(60 * kSecond + 5000000);
    EXPECT_EQ(frame_->ElapsedSeconds(), 60);
    EXPECT_EQ(frame_->RemainingSeconds(), 179);
    // The ring: 9 o'clock is a quarter of the item.
    SendMessageW(frame_->hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 54));
    SendMessageW(frame_->hwnd_, WM_LBUTTONUP, 0, MAKELPARAM(8, 54));
    EXPECT_EQ(frame_->Position(), 60 * kSecond);
    // 12 o'clock, distance 45 from the centre: the item's begin.
    SendMessageW(frame_->hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(54, 8));
    SendMessageW(frame_->hwnd_, WM_LBUTTONUP, 0, MAKELPARAM(54, 8));
    EXPECT_EQ(frame_->Position(), 0);
}

TEST_F(PlayerTest, CueTracksOfOneFileShareTheGraph)
{
    Play({Media(L"tracks.cue")});
    EXPECT_EQ(frame_->CurrentItem()->title, L"Short");
    const uint32_t graph = frame_->Engine()->GraphId();

    Post<ToManager::Next>(2);
    Played middle = NextPlay();
    EXPECT_EQ(middle.title, L"Middle");
    EXPECT_EQ(middle.begin, 20000000);
    EXPECT_EQ(middle.end, 300000000);
    PumpWhileNot([&] { return frame_->CurrentItem() && frame_->CurrentItem()->title == L"Middle"; }, 5000);
    EXPECT_EQ(frame_->Engine()->GraphId(), graph);  // not reopened
    EXPECT_EQ(frame_->StopPosition(), 299000000);
    EXPECT_EQ(frame_->CurrentItem()->duration, 280000000);
    EXPECT_GE(frame_->Position(), 20000000 - 1000000);
}

TEST_F(PlayerTest, TracksEndAtTheirStopPositionAndRepeatOneRewinds)
{
    // The first track lasts two seconds: the timer moves on to the next one.
    Play({Media(L"tracks.cue")});
    Played next = NextPlay();
    EXPECT_EQ(next.title, L"Middle");

    // With repeat 1 the track starts again instead.
    Post<ToManager::Previous>(2);
    EXPECT_EQ(NextPlay().title, L"Short");
    ASSERT_TRUE(frame_->ExecuteCommand(ID_REPEAT_ONE));
    ASSERT_EQ(frame_->RepeatMode(), 1);
    int64_t highest = 0;
    bool rewound = false;
    PumpWhileNot(
        [&] {
            int64_t p = frame_->Position();
            if (p + 5000000 < highest) rewound = true;
            if (p > highest) highest = p;
            return rewound;
        },
        8000);
    EXPECT_TRUE(rewound);
    EXPECT_EQ(frame_->CurrentItem()->title, L"Short");
}

TEST_F(PlayerTest, EndOfTheListWithRepeatOffStops)
{
    Play({Media(L"short.wav")});
    EXPECT_TRUE(WaitState(CPlayEngine::STATE_STOPPED, 15000));
    EXPECT_TRUE(frame_->CurrentItem());  // the item stays loaded
}

TEST_F(PlayerTest, AFileThatCannotBeOpenedIsDroppedAndPlayingGoesOn)
{
    StartPlayer(false);
    // The player reports the failure and the queue goes on to the next entry.
    PlayFiles({Media(L"notes.txt"), Media(L"forty.wav")});
    Played failed = NextPlay();
    ASSERT_TRUE(failed.any);
    EXPECT_EQ(failed.title, L"notes");
    Played next = NextPlay();
    ASSERT_TRUE(next.any);
    EXPECT_EQ(next.title, L"forty");
    EXPECT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));
    EXPECT_EQ(frame_->MenuHeaderText(), L"forty");

    // A queue of nothing but such a file leaves nothing loaded.
    PlayFiles({Media(L"notes.txt")});
    ASSERT_TRUE(NextPlay().any);
    EXPECT_TRUE(PumpWhileNot([&] { return !frame_->CurrentItem(); }, 10000));
    EXPECT_EQ(frame_->MenuHeaderText(), L"(No Media)");

    PlayFiles({Media(L"forty.wav")});
    ASSERT_TRUE(NextPlay().any);
    EXPECT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));
    EXPECT_EQ(frame_->MenuHeaderText(), L"forty");
}

TEST_F(PlayerTest, PlayPauseStopAndStartAgain)
{
    Play({Media(L"forty.wav")});
    frame_->OnKey(VK_SPACE);
    EXPECT_TRUE(WaitState(CPlayEngine::STATE_PAUSED));
    frame_->OnKey(VK_SPACE);
    EXPECT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));
    frame_->OnKey(VK_END);
    EXPECT_TRUE(WaitState(CPlayEngine::STATE_STOPPED));
    // Play/Pause on a stopped item asks the manager to start the queue.
    frame_->OnKey(VK_SPACE);
    EXPECT_TRUE(NextPlay().any);
    EXPECT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));
}

TEST_F(PlayerTest, VolumeMuteAndRepeat)
{
    Play({Media(L"forty.wav")});
    frame_->OnKey(VK_DELETE);
    EXPECT_TRUE(frame_->Muted());
    frame_->OnKey(VK_UP);  // at 100: stays 100, but mute goes off and the message shows
    EXPECT_FALSE(frame_->Muted());
    EXPECT_EQ(frame_->Volume(), 100);
    EXPECT_EQ(frame_->Painter().TextMode(), 3);
    frame_->OnKey(VK_DOWN);
    frame_->OnKey(VK_DOWN);
    EXPECT_EQ(frame_->Volume(), 98);

    // The button cycles Off -> Repeat -> Off; Repeat 1 only comes from the manager's command.
    EXPECT_EQ(frame_->RepeatMode(), 0);
    frame_->ExecuteCommand(ID_REPEAT_CYCLE);
    EXPECT_EQ(frame_->RepeatMode(), 2);
    frame_->ExecuteCommand(ID_REPEAT_CYCLE);
    EXPECT_EQ(frame_->RepeatMode(), 0);
    frame_->ExecuteCommand(ID_REPEAT_ONE);
    EXPECT_EQ(frame_->RepeatMode(), 1);
    frame_->ExecuteCommand(ID_REPEAT_CYCLE);
    EXPECT_EQ(frame_->RepeatMode(), 2);
    frame_->ExecuteCommand(ID_REPEAT_OFF);
    EXPECT_EQ(frame_->RepeatMode(), 0);
}

TEST_F(PlayerTest, KeysPostTheirCommands)
{
    StartPlayer(false);
    struct {
        UINT key;
        bool ctrl, shift;
        UINT command;
    } cases[] = {
        {'1', false, false, ID_GOTO_BOOKMARK1},
        {'9', false, false, ID_GOTO_BOOKMARK1 + 8},
        {'5', true, false, ID_SET_BOOKMARK1 + 4},
        {'1', false, true, ID_LOOP_MARKS1},
        {'9', false, true, ID_LOOP_MARKS1 + 8},  // nothing handles it
        {VK_LEFT, false, false, 0},
        {VK_RIGHT, false, false, 0},
    };
    for (auto& c : cases) {
        SetKeys(c.ctrl, c.shift);
        frame_->OnKey(c.key);
        EXPECT_EQ(PostedCommand(), c.command) << "key " << c.key;
    }
    SetKeys(false, false);
    EXPECT_FALSE(frame_->ExecuteCommand(ID_LOOP_MARKS1 + 8));  // Shift+9 has no command
}

TEST_F(PlayerTest, WheelSeeksOncePerMessageAndStopsAtTheBegin)
{
    Play({Media(L"forty.wav")});
    PauseAt(10 * kSecond);
    frame_->OnWheel(0, 60, {});
    EXPECT_EQ(frame_->Position(), 10 * kSecond);
    frame_->OnWheel(0, 60, {});
    EXPECT_EQ(frame_->Position(), 8 * kSecond);  // two seconds back
    frame_->OnWheel(0, 360, {});
    EXPECT_EQ(frame_->Position(), 6 * kSecond);  // once, whatever the delta
    frame_->OnWheel(0, -120, {});
    EXPECT_EQ(frame_->Position(), 8 * kSecond);
    ASSERT_TRUE(frame_->SeekTo(kSecond));
    frame_->OnWheel(0, 120, {});
    EXPECT_EQ(frame_->Position(), 0);  // clamped to the begin
}

TEST_F(PlayerTest, BookmarksAndTheLoop)
{
    Play({Media(L"forty.wav")});
    PauseAt(0);
    frame_->ExecuteCommand(ID_SET_BOOKMARK1);  // at 0: nothing is set
    EXPECT_EQ(frame_->Bookmark(1), 0);

    ASSERT_TRUE(frame_->SeekTo(30 * kSecond));
    frame_->ExecuteCommand(ID_SET_BOOKMARK1);
    // The menu enables going to bookmark 1 only, and no loop yet.
    EXPECT_TRUE(Enabled(ID_GOTO_BOOKMARK1));
    EXPECT_FALSE(Enabled(ID_GOTO_BOOKMARK1 + 1));
    EXPECT_FALSE(Enabled(ID_LOOP_MARKS1));
    EXPECT_FALSE(Enabled(ID_CLEAR_LOOP));
    ASSERT_TRUE(frame_->SeekTo(35 * kSecond));
    frame_->ExecuteCommand(ID_SET_BOOKMARK1 + 1);
    EXPECT_EQ(frame_->Bookmark(1), 30 * kSecond);
    EXPECT_EQ(frame_->Bookmark(2), 35 * kSecond);

    // Go to a bookmark; an unset one does nothing and shows nothing.
    ASSERT_TRUE(frame_->SeekTo(5 * kSecond));
    frame_->ExecuteCommand(ID_GOTO_BOOKMARK1);
    EXPECT_EQ(frame_->Position(), 30 * kSecond);
    frame_->Painter().DropTextImage();
    frame_->ExecuteCommand(ID_GOTO_BOOKMARK1 + 2);
    EXPECT_EQ(frame_->Position(), 30 * kSecond);

    // Loop 1: back at bookmark 1, stopping 0.1 s before bookmark 2.
    frame_->ExecuteCommand(ID_LOOP_MARKS1);
    EXPECT_EQ(frame_->LoopIndex(), 1);
    EXPECT_TRUE(Enabled(ID_CLEAR_LOOP));
    EXPECT_EQ(frame_->StopPosition(), 35 * kSecond - 1000000);
    EXPECT_EQ(frame_->Position(), 30 * kSecond);

    // Running, the position returns to 30 s each time it passes 34.9 s.
    ASSERT_TRUE(frame_->SeekTo(34 * kSecond));
    frame_->ExecuteCommand(ID_PLAY_PAUSE);
    ASSERT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));
    EXPECT_TRUE(PumpWhileNot([&] { return frame_->Position() < 32 * kSecond; }, 6000));
    frame_->ExecuteCommand(ID_CLEAR_LOOP);
    EXPECT_EQ(frame_->LoopIndex(), 0);
    EXPECT_EQ(frame_->StopPosition(), 40 * kSecond - 1000000);
}

TEST_F(PlayerTest, LoopWithTheSecondMarkBeforeTheFirst)
{
    Play({Media(L"forty.wav")});
    PauseAt(40 * kSecond / 2);
    ASSERT_TRUE(frame_->SeekTo(30 * kSecond));
    frame_->ExecuteCommand(ID_SET_BOOKMARK1 + 1);  // bookmark 2 at 0:30
    ASSERT_TRUE(frame_->SeekTo(35 * kSecond));
    frame_->ExecuteCommand(ID_SET_BOOKMARK1);  // bookmark 1 at 0:35
    frame_->ExecuteCommand(ID_LOOP_MARKS1);
    EXPECT_EQ(frame_->StopPosition(), 30 * kSecond - 1000000);
    EXPECT_EQ(frame_->Position(), 35 * kSecond);
    // Already past the stop position: every tick seeks back to 0:35.
    frame_->ExecuteCommand(ID_PLAY_PAUSE);
    ASSERT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));
    PumpWhileNot([] { return false; }, 1500);
    EXPECT_LT(frame_->Position(), 36 * kSecond);
    EXPECT_EQ(frame_->CurrentItem()->title, L"forty");
    // A new item forgets the marks and the loop.
    Post<ToManager::Start>();
    ASSERT_TRUE(NextPlay().any);
    EXPECT_EQ(frame_->LoopIndex(), 0);
    EXPECT_EQ(frame_->Bookmark(1), 0);
}

TEST_F(PlayerTest, ShowControlFadesInOverNineTicks)
{
    StartPlayer(false);  // the manager window is open: the puck is transient and hidden
    EXPECT_FALSE(frame_->Shown());
    ASSERT_TRUE(frame_->ExecuteCommand(ID_SHOW_CONTROL));
    EXPECT_TRUE(frame_->ShowControl());
    EXPECT_TRUE(frame_->Shown());
    EXPECT_EQ(frame_->AnimationDirection(), CMainFrame::Fade::In);

    EXPECT_EQ(CountFadeTicks(), 9);
    EXPECT_TRUE(IsWindowVisible(frame_->hwnd_));

    // Unpinned again, the puck fades out in nine ticks too and hides.
    frame_->ExecuteCommand(ID_SHOW_CONTROL);
    EXPECT_FALSE(frame_->Shown());
    EXPECT_EQ(frame_->AnimationDirection(), CMainFrame::Fade::Out);
    EXPECT_EQ(CountFadeTicks(), 9);
    EXPECT_FALSE(IsWindowVisible(frame_->hwnd_));
}

}  // namespace
