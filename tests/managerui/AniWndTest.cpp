// The snapshot that flies into the queue's tab: its path, step by step, and a real
// window that ends itself.
#include "fw/GdiHolders.h"
#include "managerui/AniWnd.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

namespace {

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(AniWndGeometry, SnapshotShrinksIntoTheTab)
{
    const RECT src{100, 200, 500, 320};  // 400 by 120
    const RECT dst{900, 40, 980, 60};    // 80 by 20
    const RECT half = CAniWnd::StepRect(src, dst, 5);
    EXPECT_EQ(half.left, 500);  // halfway between 100 and 900
    EXPECT_EQ(half.top, 120);
    EXPECT_EQ(half.right - half.left, 240);
    EXPECT_EQ(half.bottom - half.top, 70);
    EXPECT_TRUE(SameRect(CAniWnd::StepRect(src, dst, 10), dst));
    const RECT first = CAniWnd::StepRect(src, dst, 1);
    EXPECT_EQ(first.left, 180);
    EXPECT_EQ(first.right - first.left, 400 - 32);
}

TEST(AniWndGeometry, PictureNeverGrowsBeyondTheSnapshot)
{
    // A small snapshot flying to a larger tab keeps its size, and the steps truncate
    // toward zero also when moving left and up.
    const RECT src{300, 300, 340, 310};  // 40 by 10
    const RECT dst{0, 0, 100, 30};
    for (int step = 1; step <= CAniWnd::kSteps; ++step) {
        const RECT r = CAniWnd::StepRect(src, dst, step);
        EXPECT_LE(r.right - r.left, 40) << step;
        EXPECT_LE(r.bottom - r.top, 10) << step;
    }
    const RECT r = CAniWnd::StepRect(src, dst, 3);
    EXPECT_EQ(r.left, 300 - 900 / 10);
    EXPECT_EQ(r.top, 300 - 900 / 10);
    const RECT moved = CAniWnd::StepRect(RECT{0, 0, 10, 10}, RECT{-7, -7, 3, 3}, 1);
    EXPECT_EQ(moved.left, 0);  // -7 / 10 truncates to 0
}

TEST(AniWndWindow, FliesWithoutActivatingAndEndsItself)
{
    HWND owner =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    SetForegroundWindow(owner);
    ScopedDC screen(nullptr);
    GdiObject<HBITMAP> snapshot(CreateCompatibleBitmap(screen.get(), 400, 120));
    auto* flying = new CAniWnd(RECT{10, 10, 410, 130}, RECT{500, 5, 580, 25}, std::move(snapshot));
    ASSERT_TRUE(flying->StartAnimation(owner));
    HWND window = flying->hwnd_;
    ASSERT_TRUE(IsWindowVisible(window));
    const LONG ex = GetWindowLongW(window, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_LAYERED);
    EXPECT_TRUE(ex & WS_EX_TRANSPARENT);
    EXPECT_EQ(GetWindow(window, GW_OWNER), owner);
    EXPECT_EQ(GetForegroundWindow(), owner);
    // About 200 ms: ten ticks of 20 ms, then the window and its object go.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }, 5000));
    DestroyWindow(owner);
}

}  // namespace
