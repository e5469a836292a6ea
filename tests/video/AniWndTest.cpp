// The flying snapshot: its path, its steps on a real layered window, and its end.
#include "video/AniWnd.h"

#include "video/OverlayTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

using namespace overlaytest;

namespace {

TEST(AniPathTest, Table)
{
    struct Case {
        const char* what;
        RECT src;
        RECT dst;
        int step;
        RECT expected;
    };
    // A 400 by 120 snapshot flying to an 80 by 20 tab.
    const RECT rows = {100, 300, 500, 420};
    const RECT tab = {600, 50, 680, 70};
    const Case cases[] = {
        {"first step", rows, tab, 1, {150, 275, 518, 385}},
        {"halfway: 240 by 70", rows, tab, 5, {350, 175, 590, 245}},
        {"last step covers the tab", rows, tab, 10, tab},
        {"left and up truncate toward zero", {0, 0, 100, 100}, {-15, -15, 85, 85}, 1, {-1, -1, 99, 99}},
        {"never larger than the snapshot", {100, 100, 140, 120}, {0, 0, 400, 300}, 5, {50, 50, 90, 70}},
        {"a growing target keeps the snapshot's size", {100, 100, 140, 120}, {0, 0, 400, 300}, 10, {0, 0, 40, 20}},
    };
    for (const Case& c : cases) {
        const RECT r = CAniWnd::StepRect(c.src, c.dst, c.step);
        EXPECT_EQ(r.left, c.expected.left) << c.what;
        EXPECT_EQ(r.top, c.expected.top) << c.what;
        EXPECT_EQ(r.right, c.expected.right) << c.what;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.what;
    }
}

// Reports its own deletion, so a test sees that the object went with its window.
class ProbeAniWnd : public CAniWnd {
public:
    ProbeAniWnd(const RECT& src, const RECT& dst, GdiObject<HBITMAP> snapshot, bool& deleted)
        : CAniWnd(src, dst, std::move(snapshot)), deleted_(deleted)
    {
    }
    ~ProbeAniWnd() override { deleted_ = true; }

private:
    bool& deleted_;
};

constexpr COLORREF kBlock = RGB(200, 30, 40);
constexpr COLORREF kOwnerColour = RGB(20, 160, 60);

class AniWndTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(owner.Create({0, 0, 1000, 700}, kOwnerColour)); }
    void TearDown() override
    {
        owner.DestroyWindow();
        PumpMessages();
    }

    // A snapshot of width by height in the list's background colour with a block of
    // another colour in its top-left quarter.
    static GdiObject<HBITMAP> Snapshot(int width, int height)
    {
        ScopedDC screen(nullptr);
        GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.get(), width, height));
        MemoryDC memory(screen.get());
        ScopedSelectObject select(memory.get(), bitmap.get());
        RECT all = {0, 0, width, height};
        GdiObject<HBRUSH> background(CreateSolidBrush(GetSysColor(COLOR_WINDOW)));
        FillRect(memory.get(), &all, background.get());
        RECT block = {0, 0, width / 2, height / 2};
        GdiObject<HBRUSH> blockBrush(CreateSolidBrush(kBlock));
        FillRect(memory.get(), &block, blockBrush.get());
        return bitmap;
    }

    static RECT WindowRect(HWND h)
    {
        RECT r = {};
        GetWindowRect(h, &r);
        return r;
    }

    COwnerWnd owner;
    const RECT rows = {100, 300, 500, 420};
    const RECT tab = {600, 50, 680, 70};
};

// Ticks are sent by hand with no message pumped in between, so the window's own timer
// cannot add steps of its own.
TEST_F(AniWndTest, MovesAlongItsPathAndEndsOnTheTenthTick)
{
    bool deleted = false;
    GdiObject<HBITMAP> snapshot = Snapshot(400, 120);
    const HBITMAP snapshotHandle = snapshot.get();
    auto* ani = new ProbeAniWnd(rows, tab, std::move(snapshot), deleted);
    ASSERT_TRUE(ani->StartAnimation(owner));
    const HWND window = *ani;
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetWindow(window, GW_OWNER), owner.GetSafeHwnd());
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT),
              WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT);
    EXPECT_NE(GetForegroundWindow(), window);

    for (int step = 1; step <= CAniWnd::kSteps; ++step) {
        ASSERT_TRUE(IsWindow(window)) << "step " << step;
        EXPECT_EQ(ani->Step(), step);
        const RECT expected = CAniWnd::StepRect(rows, tab, step);
        const RECT shown = WindowRect(window);
        EXPECT_EQ(shown.left, expected.left) << "step " << step;
        EXPECT_EQ(shown.top, expected.top) << "step " << step;
        EXPECT_EQ(shown.right, expected.right) << "step " << step;
        EXPECT_EQ(shown.bottom, expected.bottom) << "step " << step;
        EXPECT_FALSE(deleted);
        SendMessageW(window, WM_TIMER, CAniWnd::kStepTimer, 0);
    }
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(GetObjectType(snapshotHandle), 0u) << "the snapshot handed over is not leaked";
}

TEST_F(AniWndTest, OtherTimersDoNotStep)
{
    bool deleted = false;
    auto* ani = new ProbeAniWnd(rows, tab, Snapshot(400, 120), deleted);
    ASSERT_TRUE(ani->StartAnimation(owner));
    SendMessageW(*ani, WM_TIMER, CAniWnd::kStepTimer + 1, 0);
    EXPECT_EQ(ani->Step(), 1);
    ani->DestroyWindow();
    EXPECT_TRUE(deleted);
}

TEST_F(AniWndTest, FliesOnItsOwnTimerAndDeletesItself)
{
    bool deleted = false;
    auto* ani = new ProbeAniWnd(rows, tab, Snapshot(400, 120), deleted);
    ASSERT_TRUE(ani->StartAnimation(owner));
    const HWND window = *ani;
    EXPECT_TRUE(PumpUntil([&] { return deleted; }, 5000));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(AniWndTest, SeveralFlyAtOnce)
{
    bool deleted[3] = {};
    HWND windows[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto* ani = new ProbeAniWnd(rows, tab, Snapshot(400, 120), deleted[i]);
        ASSERT_TRUE(ani->StartAnimation(owner));
        windows[i] = *ani;
    }
    EXPECT_TRUE(PumpUntil([&] { return deleted[0] && deleted[1] && deleted[2]; }, 5000));
    for (HWND window : windows)
        EXPECT_FALSE(IsWindow(window));
}

TEST_F(AniWndTest, GoesWithItsOwner)
{
    bool deleted = false;
    auto* ani = new ProbeAniWnd(rows, tab, Snapshot(400, 120), deleted);
    ASSERT_TRUE(ani->StartAnimation(owner));
    const HWND window = *ani;
    owner.DestroyWindow();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(deleted);
}

TEST_F(AniWndTest, NothingShownWhenTheWindowCannotBeMade)
{
    bool deleted = false;
    auto* ani = new ProbeAniWnd(rows, tab, Snapshot(400, 120), deleted);
    EXPECT_FALSE(ani->StartAnimation(reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7ffe0))));
    EXPECT_EQ(ani->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(deleted) << "the caller still owns the object";
    delete ani;
    EXPECT_TRUE(deleted);
}

// The snapshot shows unscaled at the step's place, and the list's background colour in
// it lets the window below show through.
TEST_F(AniWndTest, ShowsTheSnapshotWithTheWindowColourTransparent)
{
    bool deleted = false;
    auto* ani = new ProbeAniWnd(rows, tab, Snapshot(400, 120), deleted);
    ASSERT_TRUE(ani->StartAnimation(owner));
    // Held at its first step while the screen is read.
    KillTimer(*ani, CAniWnd::kStepTimer);
    const RECT area = CAniWnd::StepRect(rows, tab, 1);  // 388 by 113 at 150, 275
    std::vector<uint32_t> shown;
    const uint32_t block = GetRValue(kBlock) << 16 | GetGValue(kBlock) << 8 | GetBValue(kBlock);
    const uint32_t below = GetRValue(kOwnerColour) << 16 | GetGValue(kOwnerColour) << 8 | GetBValue(kOwnerColour);
    const int width = area.right - area.left;
    auto at = [&](int x, int y) { return shown[static_cast<size_t>(y) * width + x]; };
    const bool painted = PumpUntil(
        [&] {
            shown = ScreenPixels(area);
            return at(5, 5) == block;
        },
        2000);
    EXPECT_TRUE(painted) << std::hex << at(5, 5);
    // The block is 200 by 60: its corner is not scaled down with the window.
    EXPECT_EQ(at(199, 59), block);
    EXPECT_EQ(at(201, 5), below);
    EXPECT_EQ(at(5, 61), below);
    EXPECT_EQ(at(300, 100), below);
    ani->DestroyWindow();
    EXPECT_TRUE(deleted);
}

}  // namespace
