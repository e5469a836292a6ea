// The tag window over a stand-in owner window: placement, one window at a time, the
// three seconds, following the owner, going with the owner, and its picture.
#include "video/TagWnd.h"

#include "video/OverlayTestSupport.h"
#include "player/PuckPainter.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace overlaytest;

namespace {

TEST(TagPlacementTest, Table)
{
    struct Case {
        const char* what;
        RECT owner;
        SIZE tag;
        LONG screenTop;
        POINT expected;
    };
    const Case cases[] = {
        {"narrower tag: flush right, on top", {300, 300, 700, 500}, {120, 16}, 0, {580, 284}},
        {"same width counts as not narrower", {300, 300, 420, 500}, {120, 16}, 0, {300, 284}},
        {"wider tag: centred", {300, 300, 360, 340}, {121, 16}, 0, {270, 284}},
        {"centring truncates toward zero", {-50, 100, 0, 200}, {81, 16}, 0, {-65, 84}},
        {"owner at the screen's top edge", {300, 4, 700, 500}, {120, 16}, 0, {580, 0}},
        {"owner exactly one tag below the top", {300, 16, 700, 500}, {120, 16}, 0, {580, 0}},
        {"monitor above the primary one", {300, -500, 700, -300}, {120, 16}, -1080, {580, -516}},
        {"at the top of a monitor above", {300, -1070, 700, -900}, {120, 16}, -1080, {580, -1080}},
    };
    for (const Case& c : cases) {
        POINT p = CTagWnd::PlaceTag(c.owner, c.tag, c.screenTop);
        EXPECT_EQ(p.x, c.expected.x) << c.what;
        EXPECT_EQ(p.y, c.expected.y) << c.what;
    }
}

class TagWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        colours = DeriveColours(RGB(0, 128, 255));
        font = CPuckPainter::ReadMenuFont();
    }
    void TearDown() override
    {
        if (TagWnd) TagWnd->DestroyWindow();
        owner.DestroyWindow();
        PumpMessages();
        EXPECT_EQ(TagWnd, nullptr);
    }

    void MakeOwner(const RECT& r) { ASSERT_TRUE(owner.Create(r)); }
    bool Show(const std::wstring& text) { return CTagWnd::ShowTag(TagWnd, text, owner, colours, font); }

    static RECT WindowRect(HWND h)
    {
        RECT r = {};
        GetWindowRect(h, &r);
        return r;
    }
    // The tag window's rectangle as it stands and as the object recorded it.
    static void ExpectShownAt(const RECT& expected)
    {
        ASSERT_NE(TagWnd, nullptr);
        const RECT shown = WindowRect(*TagWnd);
        EXPECT_EQ(shown.left, expected.left);
        EXPECT_EQ(shown.top, expected.top);
        EXPECT_EQ(shown.right, expected.right);
        EXPECT_EQ(shown.bottom, expected.bottom);
        EXPECT_EQ(TagWnd->TagPos().x, expected.left);
        EXPECT_EQ(TagWnd->TagPos().y, expected.top);
    }

    COwnerWnd owner;
    PuckColors colours;
    LOGFONTW font{};
};

TEST_F(TagWndTest, NarrowTextSitsOnTopOfTheOwnerFlushRight)
{
    MakeOwner({300, 300, 700, 500});
    ASSERT_TRUE(Show(L"Pause"));
    ASSERT_NE(TagWnd, nullptr);
    const HWND tag = *TagWnd;
    const SIZE size = TagWnd->TagSize();
    EXPECT_GT(size.cx, 2);
    EXPECT_LT(size.cx, 400);
    EXPECT_GT(size.cy, 0);
    ExpectShownAt({700 - size.cx, 300 - size.cy, 700, 300});

    EXPECT_TRUE(IsWindowVisible(tag));
    EXPECT_EQ(GetWindow(tag, GW_OWNER), owner.GetSafeHwnd());
    EXPECT_EQ(TagWnd->Owner(), owner.GetSafeHwnd());
    const LONG_PTR exStyle = GetWindowLongPtrW(tag, GWL_EXSTYLE);
    EXPECT_EQ(exStyle & (WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT),
              WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT);
    EXPECT_EQ(GetWindowLongPtrW(tag, GWL_STYLE) & (WS_POPUP | WS_CAPTION | WS_CHILD), WS_POPUP);
    EXPECT_NE(GetForegroundWindow(), tag);
    EXPECT_NE(GetActiveWindow(), tag);
}

TEST_F(TagWndTest, TextWiderThanTheOwnerIsCentredOverIt)
{
    MakeOwner({500, 400, 540, 600});
    ASSERT_TRUE(Show(L"A title far wider than forty pixels (100%)"));
    ASSERT_NE(TagWnd, nullptr);
    const SIZE size = TagWnd->TagSize();
    ASSERT_GT(size.cx, 40);
    const LONG left = 500 - (size.cx - 40) / 2;
    ExpectShownAt({left, 400 - size.cy, left + size.cx, 400});
}

TEST_F(TagWndTest, OwnerAtTheTopOfTheScreenPutsTheTagAtZero)
{
    MakeOwner({200, 3, 600, 300});
    ASSERT_TRUE(Show(L"Stop"));
    ASSERT_NE(TagWnd, nullptr);
    const SIZE size = TagWnd->TagSize();
    ASSERT_GT(size.cy, 3);
    ExpectShownAt({600 - size.cx, 0, 600, size.cy});
}

TEST_F(TagWndTest, SecondShowTagReplacesTheTextInTheSameWindow)
{
    MakeOwner({300, 300, 700, 500});
    ASSERT_TRUE(Show(L"Vol. 50%"));
    ASSERT_NE(TagWnd, nullptr);
    CTagWnd* first = TagWnd;
    const HWND firstWindow = *TagWnd;
    const SIZE shortSize = TagWnd->TagSize();

    ASSERT_TRUE(Show(L"Some longer title of the current item"));
    EXPECT_EQ(TagWnd, first);
    EXPECT_EQ(TagWnd->GetSafeHwnd(), firstWindow);
    EXPECT_EQ(TagWnd->Text(), L"Some longer title of the current item");
    const SIZE longSize = TagWnd->TagSize();
    EXPECT_GT(longSize.cx, shortSize.cx);
    ExpectShownAt({700 - longSize.cx, 300 - longSize.cy, 700, 300});
}

TEST_F(TagWndTest, FollowsTheOwnerWhenItMoves)
{
    MakeOwner({300, 300, 700, 500});
    ASSERT_TRUE(Show(L"Mute"));
    ASSERT_NE(TagWnd, nullptr);
    const SIZE size = TagWnd->TagSize();

    SetWindowPos(owner, nullptr, 150, 420, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_NE(TagWnd, nullptr);
    EXPECT_EQ(TagWnd->Text(), L"Mute");
    ExpectShownAt({550 - size.cx, 420 - size.cy, 550, 420});

    // Up against the top edge the tag stops at 0 and overlaps the owner.
    SetWindowPos(owner, nullptr, 150, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ExpectShownAt({550 - size.cx, 0, 550, size.cy});
}

TEST_F(TagWndTest, LifeTimerEndsTheTagAndOtherTimersDoNot)
{
    MakeOwner({300, 300, 700, 500});
    ASSERT_TRUE(Show(L"Play"));
    ASSERT_NE(TagWnd, nullptr);
    const HWND tag = *TagWnd;

    SendMessageW(tag, WM_TIMER, CTagWnd::kLifeTimer + 1, 0);
    EXPECT_NE(TagWnd, nullptr);
    EXPECT_TRUE(IsWindow(tag));

    SendMessageW(tag, WM_TIMER, CTagWnd::kLifeTimer, 0);
    EXPECT_EQ(TagWnd, nullptr);
    EXPECT_FALSE(IsWindow(tag));

    // The next ShowTag makes a new one.
    ASSERT_TRUE(Show(L"Pause"));
    ASSERT_NE(TagWnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(*TagWnd));
}

TEST_F(TagWndTest, GoesWithItsOwner)
{
    MakeOwner({300, 300, 700, 500});
    ASSERT_TRUE(Show(L"Play"));
    ASSERT_NE(TagWnd, nullptr);
    const HWND tag = *TagWnd;
    owner.DestroyWindow();
    EXPECT_EQ(TagWnd, nullptr);
    EXPECT_FALSE(IsWindow(tag));
}

TEST_F(TagWndTest, NoWindowForAnInvalidOwner)
{
    EXPECT_FALSE(
        CTagWnd::ShowTag(TagWnd, L"Play", reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7ffe0)), colours, font));
    EXPECT_EQ(TagWnd, nullptr);
}

// The three seconds run from the last ShowTag: a tag refreshed after two seconds is
// still there four seconds after it first appeared, and goes within the next two.
TEST_F(TagWndTest, SecondShowTagRestartsTheThreeSeconds)
{
    MakeOwner({300, 300, 700, 500});
    ASSERT_TRUE(Show(L"Pause"));
    PumpFor(2000);
    ASSERT_NE(TagWnd, nullptr);
    ASSERT_TRUE(Show(L"Play"));
    PumpFor(2000);
    EXPECT_NE(TagWnd, nullptr);
    EXPECT_TRUE(PumpUntil([] { return TagWnd == nullptr; }, 2500));
}

// Moving the owner keeps the running timer: two seconds after ShowTag a move does not
// win the tag another three.
TEST_F(TagWndTest, FollowingTheOwnerKeepsTheRunningTime)
{
    MakeOwner({300, 300, 700, 500});
    ASSERT_TRUE(Show(L"Pause"));
    PumpFor(2000);
    ASSERT_NE(TagWnd, nullptr);
    SetWindowPos(owner, nullptr, 320, 320, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_NE(TagWnd, nullptr);
    EXPECT_EQ(TagWnd->TagPos().y, 320 - TagWnd->TagSize().cy);
    EXPECT_TRUE(PumpUntil([] { return TagWnd == nullptr; }, 2500));
}

// A colour of the set as the screen shows it: at the tag's constant opacity over the
// black desktop of a display without a compositor.
uint32_t OnScreen(DWORD argb)
{
    uint32_t shown = 0;
    for (int shift = 0; shift < 24; shift += 8)
        shown |= (((argb >> shift) & 0xFF) * CTagWnd::kAlpha + 127) / 255 << shift;
    return shown;
}

bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// The picture: a vertical gradient from the strong shade to the light one, the text in
// the base colour.
TEST_F(TagWndTest, ShowsTheGradientAndTheTextInThePlayersColours)
{
    MakeOwner({300, 300, 700, 500});
    ASSERT_TRUE(Show(L"Pause"));
    ASSERT_NE(TagWnd, nullptr);
    const POINT pos = TagWnd->TagPos();
    const SIZE size = TagWnd->TagSize();
    const RECT area = {pos.x, pos.y, pos.x + size.cx, pos.y + size.cy};

    std::vector<uint32_t> shown;
    const bool painted = PumpUntil(
        [&] {
            shown = ScreenPixels(area);
            return Near(shown[0], OnScreen(colours.contrast), 1);
        },
        2000);
    ASSERT_TRUE(painted) << std::hex << shown[0] << " expected " << OnScreen(colours.contrast);

    // The first column never holds text (the tag is one pixel wider on each side); the
    // gradient's last row is one step short of the light shade.
    const uint32_t lastRow = shown[static_cast<size_t>(size.cy - 1) * size.cx];
    EXPECT_TRUE(Near(lastRow, OnScreen(colours.half), 2 * 255 / size.cy + 2))
        << std::hex << lastRow << " expected near " << OnScreen(colours.half);
    int textPixels = 0;
    for (uint32_t pixel : shown)
        textPixels += Near(pixel, OnScreen(colours.base), 1);
    EXPECT_GT(textPixels, 10);
}

}  // namespace
