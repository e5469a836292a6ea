// Exit fades the puck out and then destroys the player window, which ends the program.
// Once that fade has begun, no request to show or hide the puck turns it back.
#include "engine/PlayEngine.h"
#include "support/PlayerHarness.h"

#include <ostream>

void PrintTo(CMainFrame::Fade fade, std::ostream* os)
{
    static const char* const names[] = {"None", "In", "Out", "OutThenDestroy"};
    *os << names[static_cast<int>(fade)];
}

namespace {

// Where the puck stands when Exit arrives.
enum class Before {
    Pinned,     // transient (the manager window is open), pinned by Show Control, shown
    Normal,     // normal mode (the manager window switched to the player), shown
    FadingOut,  // transient, unpinned again and fading out
};

enum class Request {
    ForcedShow,      // Shift, or the video window asking
    ShowControl,     // the command toggles the pin and shows or hides accordingly
    ShiftKey,        // as the message loop hands it over
    ManagerOpens,    // code 7 with 1
    SwitchToPlayer,  // code 7 with 2: the manager window went, the puck shows
    NewFile,         // an item arrives and is opened
};

struct ExitCase {
    const char* name;
    Before before;
    Request request;
};

const ExitCase kCases[] = {
    {"PinnedThenShowControl", Before::Pinned, Request::ShowControl},
    {"PinnedThenForcedShow", Before::Pinned, Request::ForcedShow},
    {"NormalThenManagerOpens", Before::Normal, Request::ManagerOpens},
    {"NormalThenNewFile", Before::Normal, Request::NewFile},
    {"NormalThenForcedShow", Before::Normal, Request::ForcedShow},
    {"FadingThenForcedShow", Before::FadingOut, Request::ForcedShow},
    {"FadingThenShowControl", Before::FadingOut, Request::ShowControl},
    {"FadingThenShiftKey", Before::FadingOut, Request::ShiftKey},
    {"FadingThenSwitchToPlayer", Before::FadingOut, Request::SwitchToPlayer},
    {"FadingThenNewFile", Before::FadingOut, Request::NewFile},
};

void PrintTo(const ExitCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExitFadeTest : public PlayerTestBase, public ::testing::WithParamInterface<ExitCase> {
protected:
    // Pumps until the fade in or out ends (the window may be gone afterwards).
    void PumpFade()
    {
        PumpWhileNot([&] { return !IsWindow(window_) || frame_->AnimationDirection() == CMainFrame::Fade::None; },
                     5000);
    }

    void Send(Request request)
    {
        switch (request) {
            case Request::ForcedShow:
                frame_->UpdateVisibility(true);
                break;
            case Request::ShowControl:
                frame_->ExecuteCommand(ID_SHOW_CONTROL);
                break;
            case Request::ShiftKey: {
                MSG m = {window_, WM_KEYDOWN, VK_SHIFT, 1};
                frame_->PreTranslateMessage(&m);
                break;
            }
            case Request::ManagerOpens:
                SendMessageW(window_, WM_APPMSG, CodeOf(ToPlayer::ManagerState), 1);
                break;
            case Request::SwitchToPlayer:
                SendMessageW(window_, WM_APPMSG, CodeOf(ToPlayer::ManagerState), 2);
                break;
            case Request::NewFile: {
                auto item = std::make_unique<NowPlaying>();
                item->path = Media(L"forty.wav");
                item->title = L"forty";
                frame_->TakeItem(std::move(item));
                break;
            }
        }
    }
};

TEST_P(ExitFadeTest, ExitWinsOverAShowOrHide)
{
    const ExitCase& c = GetParam();
    StartPlayer(false);  // the manager window is open: the puck is transient
    if (c.before == Before::Normal)
        SendMessageW(window_, WM_APPMSG, CodeOf(ToPlayer::ManagerState), 2);
    else
        ASSERT_TRUE(frame_->ExecuteCommand(ID_SHOW_CONTROL));
    PumpFade();
    ASSERT_TRUE(frame_->Shown());
    if (c.before == Before::FadingOut) {
        ASSERT_TRUE(frame_->ExecuteCommand(ID_SHOW_CONTROL));  // unpinned: fades out
        ASSERT_EQ(frame_->AnimationDirection(), CMainFrame::Fade::Out);
    }

    SendMessageW(window_, WM_CLOSE, 0, 0);
    ASSERT_EQ(frame_->AnimationDirection(), CMainFrame::Fade::OutThenDestroy);
    Send(c.request);
    EXPECT_EQ(frame_->AnimationDirection(), CMainFrame::Fade::OutThenDestroy);

    PumpWhileNot([&] { return !IsWindow(window_); }, 5000);
    EXPECT_FALSE(IsWindow(window_)) << "the program did not end";
}

INSTANTIATE_TEST_SUITE_P(Requests, ExitFadeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

}  // namespace
