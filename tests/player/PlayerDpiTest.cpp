// The real player window when it moves to a monitor of another scale: it takes the
// rectangle the system suggests, shows the puck drawn at the new size, and its ring and
// buttons answer where the new picture shows them.
#include "engine/PlayEngine.h"
#include "fw/GdiHolders.h"
#include "support/PlayerHarness.h"

namespace {

constexpr int64_t kSecond = 10000000;

class PlayerDpiTest : public PlayerTestBase {
protected:
    // Plays forty.wav, paused at its begin, with the puck pinned and shown.
    void ShownPausedItem()
    {
        StartPlayer(false);
        PlayFiles({Media(L"forty.wav")});
        ASSERT_TRUE(NextPlay().any);
        ASSERT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));
        ASSERT_TRUE(frame_->ExecuteCommand(ID_PLAY_PAUSE));
        ASSERT_TRUE(WaitState(CPlayEngine::STATE_PAUSED));
        ASSERT_TRUE(frame_->ExecuteCommand(ID_SHOW_CONTROL));
        ASSERT_TRUE(PumpWhileNot([&] { return frame_->AnimationDirection() == CMainFrame::Fade::None; }, 5000));
        ASSERT_TRUE(IsWindowVisible(window_));
    }

    bool WaitState(int state)
    {
        return PumpWhileNot([&] { return frame_->Engine() && frame_->Engine()->GetState() == state; }, 20000);
    }

    // What the system sends when the window moves to a monitor of dpi.
    void DpiChanged(UINT dpi, RECT suggested)
    {
        SendMessageW(window_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }

    void Click(int x, int y)
    {
        SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(window_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    static RECT WindowRect(HWND hwnd)
    {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return r;
    }

    // The screen's colour (0x00RRGGBB) at a point of the puck, once it is c (the window
    // system shows a layered window's new content a moment later).
    static bool ScreenShows(POINT screenPoint, uint32_t c)
    {
        for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; Sleep(20)) {
            ScopedDC screen(nullptr);
            const COLORREF shown = GetPixel(screen.get(), screenPoint.x, screenPoint.y);
            const uint32_t rgb = GetRValue(shown) << 16 | GetGValue(shown) << 8 | GetBValue(shown);
            bool matches = true;
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = static_cast<int>(rgb >> shift & 0xFF) - static_cast<int>(c >> shift & 0xFF);
                if (d < -2 || d > 2) matches = false;
            }
            if (matches) return true;
        }
        return false;
    }
};

// The ring's colour over black, as the screen shows it without a compositor: 0x7F55AAFF
// premultiplied.
const uint32_t kRingOnScreen = 0x2A557F;

TEST_F(PlayerDpiTest, MovedToATwiceScaledMonitorTheWholePuckIsTwiceTheSize)
{
    ShownPausedItem();
    const RECT before = WindowRect(window_);
    ASSERT_EQ(before.right - before.left, 108);
    ASSERT_EQ(before.bottom - before.top, 108);

    const RECT suggested = {before.left + 40, before.top + 30, before.left + 40 + 216, before.top + 30 + 216};
    DpiChanged(192, suggested);
    const RECT after = WindowRect(window_);
    EXPECT_TRUE(EqualRect(&after, &suggested))
        << after.left << "," << after.top << "," << after.right << "," << after.bottom;
    EXPECT_EQ(frame_->Painter().Dpi(), 192u);
    // The ring at 3 o'clock lies where only the bigger picture reaches.
    EXPECT_TRUE(ScreenShows({after.left + 206, after.top + 108}, kRingOnScreen));

    // The ring and the buttons answer at their new places: 9 o'clock is a quarter of
    // the item, 12 o'clock its begin, the middle Play/Pause.
    Click(16, 108);
    EXPECT_EQ(frame_->Position(), 10 * kSecond);
    Click(108, 16);
    EXPECT_EQ(frame_->Position(), 0);
    Click(106, 112);
    EXPECT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));

    // Back on a monitor of 96 dpi, the puck is 108 pixels again and answers there.
    ASSERT_TRUE(frame_->ExecuteCommand(ID_PLAY_PAUSE));
    ASSERT_TRUE(WaitState(CPlayEngine::STATE_PAUSED));
    const RECT back = {after.left, after.top, after.left + 108, after.top + 108};
    DpiChanged(96, back);
    const RECT small = WindowRect(window_);
    EXPECT_TRUE(EqualRect(&small, &back));
    EXPECT_EQ(frame_->Painter().Size(), 108);
    Click(8, 54);
    EXPECT_EQ(frame_->Position(), 10 * kSecond);
}

}  // namespace
