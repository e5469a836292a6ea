// The puck when things happen around a gesture or a move: the mouse taken away in the
// middle of a press or a ring drag, the end of a move while the puck is not pinned, and
// a manager thread that does not end when the player goes.
#include "engine/PlayEngine.h"
#include "managerui/MngrUi.h"
#include "support/PlayerHarness.h"

#include <atomic>

namespace {

constexpr int64_t kSecond = 10000000;

// How the mouse is taken away from the puck.
enum class Loss { OtherWindowCaptures, CancelMode, CaptureReleased };

const char* NameOf(Loss loss)
{
    switch (loss) {
        case Loss::OtherWindowCaptures:
            return "another window captures the mouse";
        case Loss::CancelMode:
            return "WM_CANCELMODE, as the fade-out sends it";
        case Loss::CaptureReleased:
            return "the capture released from outside";
    }
    return "";
}

const Loss kLosses[] = {Loss::OtherWindowCaptures, Loss::CancelMode, Loss::CaptureReleased};

class PuckFaultsTest : public PlayerTestBase {
protected:
    void TearDown() override
    {
        if (thief_) DestroyWindow(thief_);
        PlayerTestBase::TearDown();
    }

    void TakeMouseAway(Loss loss)
    {
        switch (loss) {
            case Loss::OtherWindowCaptures:
                if (!thief_)
                    thief_ =
                        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
                ASSERT_NE(nullptr, thief_);
                SetCapture(thief_);
                break;
            case Loss::CancelMode:
                SendMessageW(window_, WM_CANCELMODE, 0, 0);
                break;
            case Loss::CaptureReleased:
                ReleaseCapture();
                break;
        }
        EXPECT_NE(window_, GetCapture());
        ReleaseCapture();
    }

    // Plays forty.wav, paused at its begin.
    void PausedItem()
    {
        StartPlayer(false);
        PlayFiles({Media(L"forty.wav")});
        ASSERT_TRUE(NextPlay().any);
        ASSERT_TRUE(PumpWhileNot([&] { return frame_->Engine()->GetState() == CPlayEngine::STATE_RUNNING; }, 20000));
        ASSERT_TRUE(frame_->ExecuteCommand(ID_PLAY_PAUSE));
        ASSERT_TRUE(PumpWhileNot([&] { return frame_->Engine()->GetState() == CPlayEngine::STATE_PAUSED; }, 20000));
    }

    HWND thief_ = nullptr;
};

TEST_F(PuckFaultsTest, ButtonLeftWhenTheMouseWasTakenAwayDoesNotRunOnRelease)
{
    StartPlayer(false);
    const POINT repeatButton = {40, 82};
    for (Loss loss : kLosses) {
        SCOPED_TRACE(NameOf(loss));
        const int repeat = frame_->RepeatMode();
        SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(repeatButton.x, repeatButton.y));
        ASSERT_EQ(window_, GetCapture());
        TakeMouseAway(loss);
        // The release comes much later, over the button, after the user came back.
        SendMessageW(window_, WM_LBUTTONUP, 0, MAKELPARAM(repeatButton.x, repeatButton.y));
        EXPECT_EQ(repeat, frame_->RepeatMode());

        // A whole press and release still runs the button.
        SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(repeatButton.x, repeatButton.y));
        SendMessageW(window_, WM_LBUTTONUP, 0, MAKELPARAM(repeatButton.x, repeatButton.y));
        EXPECT_NE(repeat, frame_->RepeatMode());
        EXPECT_EQ(nullptr, GetCapture());
    }
}

TEST_F(PuckFaultsTest, RingDragEndsWhenTheMouseIsTakenAway)
{
    PausedItem();
    const POINT twelve = {54, 8};  // fraction 0
    const POINT six = {54, 100};   // fraction 0.5: 20 s
    for (Loss loss : kLosses) {
        SCOPED_TRACE(NameOf(loss));
        ASSERT_TRUE(frame_->SeekTo(5 * kSecond));
        SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(twelve.x, twelve.y));
        ASSERT_EQ(0, frame_->Position());
        ASSERT_EQ(window_, GetCapture());
        TakeMouseAway(loss);
        // The mouse merely passes over the puck again.
        SendMessageW(window_, WM_MOUSEMOVE, 0, MAKELPARAM(six.x, six.y));
        EXPECT_EQ(0, frame_->Position());
    }
    // Held, the drag still seeks.
    SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(twelve.x, twelve.y));
    SendMessageW(window_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(six.x, six.y));
    EXPECT_EQ(20 * kSecond, frame_->Position());
    SendMessageW(window_, WM_LBUTTONUP, 0, MAKELPARAM(six.x, six.y));
}

TEST_F(PuckFaultsTest, EndOfAMoveTakesTheMoveLinkAwayAlsoWhenThePuckIsNotPinned)
{
    StartPlayer(false);
    ASSERT_FALSE(frame_->ShowControl());
    RECT before;
    GetWindowRect(window_, &before);
    // A window moved to 500, 400 while the puck was not pinned.
    shared_.InstallMoveLink({100, 100, 200, 200});
    shared_.UpdateMoveLink(500, 400);
    ASSERT_TRUE(PostAppMsg<ToPlayer::FollowMoveEnd>(window_));
    ASSERT_TRUE(PumpUntil([](const MSG& m) { return m.wParam == CodeOf(ToPlayer::FollowMoveEnd); }));
    MoveLink link;
    EXPECT_FALSE(shared_.ReadMoveLink(link));

    // Pinned later, a stray follow code finds no record and the puck stays where it is.
    ASSERT_TRUE(frame_->ExecuteCommand(ID_SHOW_CONTROL));
    RECT shown;
    GetWindowRect(window_, &shown);
    ASSERT_TRUE(PostAppMsg<ToPlayer::FollowMove>(window_));
    ASSERT_TRUE(PumpUntil([](const MSG& m) { return m.wParam == CodeOf(ToPlayer::FollowMove); }));
    RECT after;
    GetWindowRect(window_, &after);
    EXPECT_EQ(shown.left, after.left);
    EXPECT_EQ(shown.top, after.top);
}

// A manager thread that hangs on its way out (in a platform call, say) until released.
class StuckManager : public CMngrThr {
public:
    StuckManager(SharedState& shared, HANDLE release) : CMngrThr(shared, std::make_unique<CMngrUi>()), release_(release)
    {
    }
    int ExitInstance() override
    {
        stuck = true;
        WaitForSingleObject(release_, 60000);
        return CMngrThr::ExitInstance();
    }
    std::atomic<bool> stuck{false};

private:
    HANDLE release_;
};

TEST_F(PuckFaultsTest, PlayerDoesNotWaitForeverForAStuckManagerThread)
{
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto manager = std::make_unique<StuckManager>(shared_, release);
    StuckManager* stuck = manager.get();
    frame_ = new CMainFrame(shared_, std::move(manager), nullptr, nullptr);
    ASSERT_TRUE(frame_->LoadFrame(IDR_MAINFRAME, 0xCF8000));
    window_ = frame_->hwnd_;
    ASSERT_TRUE(PumpUntil([](const MSG& m) { return m.wParam == CodeOf(ToPlayer::ManagerState) && m.lParam == 1; }));
    HANDLE thread = nullptr;
    DuplicateHandle(GetCurrentProcess(), stuck->ThreadHandle(), GetCurrentProcess(), &thread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);

    DestroyWindow(window_);
    // The player went while the thread is still stuck.
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_TRUE(stuck->stuck);
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(thread, 0));

    // Released, the thread ends; the object the player left behind is ours now.
    SetEvent(release);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 20000));
    delete stuck;
    CloseHandle(thread);
    CloseHandle(release);
    window_ = nullptr;
}

}  // namespace
