// Media keys and application commands: in the puck, the video window and the manager
// window they are the player's own commands; the hot keys that stand in for the
// system media controls map to the same.
#include "engine/PlayEngine.h"
#include "player/MediaKeys.h"
#include "support/PlayerHarness.h"
#include "video/VideoWnd.h"

namespace {

LPARAM AppCommand(int command)
{
    return MAKELPARAM(0, FAPPCOMMAND_KEY | command);
}

class MediaKeysTest : public PlayerTestBase {
protected:
    bool WaitState(int state)
    {
        return PumpWhileNot([&] { return frame_->Engine() && frame_->Engine()->GetState() == state; }, 20000);
    }
};

TEST(MediaKeys, Mapping)
{
    struct {
        int command;
        MediaAction action;
    } cases[] = {
        {APPCOMMAND_MEDIA_PLAY_PAUSE, MediaAction::PlayPause},
        {APPCOMMAND_MEDIA_PLAY, MediaAction::Play},
        {APPCOMMAND_MEDIA_PAUSE, MediaAction::Pause},
        {APPCOMMAND_MEDIA_STOP, MediaAction::Stop},
        {APPCOMMAND_MEDIA_NEXTTRACK, MediaAction::Next},
        {APPCOMMAND_MEDIA_PREVIOUSTRACK, MediaAction::Previous},
        {APPCOMMAND_VOLUME_UP, MediaAction::VolumeUp},
        {APPCOMMAND_VOLUME_DOWN, MediaAction::VolumeDown},
        {APPCOMMAND_VOLUME_MUTE, MediaAction::Mute},
        {APPCOMMAND_BROWSER_BACKWARD, MediaAction::None},
        {0, MediaAction::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MediaActionOf(c.command), c.action) << c.command;
    EXPECT_EQ(AppCommandOfMediaKey(VK_MEDIA_NEXT_TRACK), APPCOMMAND_MEDIA_NEXTTRACK);
    EXPECT_EQ(AppCommandOfMediaKey(VK_MEDIA_PLAY_PAUSE), APPCOMMAND_MEDIA_PLAY_PAUSE);
    EXPECT_EQ(AppCommandOfMediaKey(VK_SPACE), 0);
    EXPECT_EQ(MediaHotKeys::AppCommandOfHotKey(0), 0);
}

TEST_F(MediaKeysTest, EveryWindowTakesTheMediaCommandsAsThePlayers)
{
    testreg::SetDword(L"VidRenderer", 1);  // VMR-9: the enhanced renderer fails under Wine
    StartPlayer(false);
    PlayFiles({Media(L"forty.wav"), Media(L"clip.avi"), Media(L"short.wav"), Media(L"four-minutes.wav")});
    ASSERT_TRUE(NextPlay().any);
    ASSERT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));

    // Play/Pause and Pause from the puck; Play while playing changes nothing.
    PostMessageW(window_, WM_APPCOMMAND, reinterpret_cast<WPARAM>(window_), AppCommand(APPCOMMAND_MEDIA_PLAY));
    PostMessageW(window_, WM_APPCOMMAND, reinterpret_cast<WPARAM>(window_), AppCommand(APPCOMMAND_MEDIA_PAUSE));
    ASSERT_TRUE(WaitState(CPlayEngine::STATE_PAUSED));
    PostMessageW(window_, WM_APPCOMMAND, reinterpret_cast<WPARAM>(window_), AppCommand(APPCOMMAND_MEDIA_PLAY_PAUSE));
    ASSERT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));

    // Next from the manager window: the next entry, the clip, plays in the video window.
    ASSERT_TRUE(PumpWhileNot([&] { return ManagerWindow() != nullptr; }, 10000));
    PostMessageW(ManagerWindow(), WM_APPCOMMAND, 0, AppCommand(APPCOMMAND_MEDIA_NEXTTRACK));
    Played clip = NextPlay();
    ASSERT_TRUE(clip.any);
    EXPECT_EQ(clip.path, Media(L"clip.avi"));
    ASSERT_TRUE(PumpWhileNot([&] { return frame_->VideoWindow() && frame_->Engine()->HasGraph(); }, 20000));

    // Next from the video window, then the media key itself as the puck gets it.
    PostMessageW(frame_->VideoWindow()->hwnd_, WM_APPCOMMAND, 0, AppCommand(APPCOMMAND_MEDIA_NEXTTRACK));
    Played next = NextPlay();
    ASSERT_TRUE(next.any);
    EXPECT_EQ(next.path, Media(L"short.wav"));
    PostMessageW(window_, WM_KEYDOWN, VK_MEDIA_NEXT_TRACK, 0);
    next = NextPlay();
    ASSERT_TRUE(next.any);
    EXPECT_EQ(next.path, Media(L"four-minutes.wav"));

    // The hot key the player registered for Previous, and Stop.
    for (WPARAM id = 0x5100; id < 0x5110; ++id) {
        if (MediaHotKeys::AppCommandOfHotKey(id) == APPCOMMAND_MEDIA_PREVIOUSTRACK) {
            PostMessageW(window_, WM_HOTKEY, id, 0);
            break;
        }
    }
    Played previous = NextPlay();
    ASSERT_TRUE(previous.any);
    EXPECT_EQ(previous.path, Media(L"short.wav"));
    ASSERT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));
    PostMessageW(window_, WM_APPCOMMAND, 0, AppCommand(APPCOMMAND_MEDIA_STOP));
    EXPECT_TRUE(PumpWhileNot([&] { return frame_->Engine()->GetState() != CPlayEngine::STATE_RUNNING; }, 10000));
}

}  // namespace
