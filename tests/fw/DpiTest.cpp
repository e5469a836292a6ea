// Sizes carried between dpis, and the system's fonts asked for at a dpi.
#include "fw/Dpi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Dpi, ScaleRoundsToTheNearestPixel)
{
    const struct {
        int value;
        UINT to, from;
        int scaled;
    } cases[] = {
        {108, 96, 96, 108},  {108, 144, 96, 162}, {108, 192, 96, 216},
        {108, 120, 96, 135}, {7, 144, 96, 11},                       // 10.5 rounds up
        {-11, 192, 96, -22},                                         // font heights are negative
        {216, 96, 192, 108}, {162, 96, 144, 108}, {11, 96, 144, 7},  // 7.33
        {0, 192, 96, 0},     {5, 192, 0, 5},                         // no dpi to come from: left as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleForDpi(c.value, c.to, c.from), c.scaled) << c.value << " " << c.from << "->" << c.to;
}

TEST(Dpi, ThereAndBackAgain)
{
    // Sizes stored at one scale and read at another come back to what they were.
    for (UINT dpi : {120u, 144u, 168u, 192u, 288u})
        for (int v : {24, 29, 60, 100, 200, 510, 560})
            EXPECT_EQ(ScaleForDpi(ScaleForDpi(v, dpi), kDesignDpi, dpi), v) << v << " at " << dpi;
}

TEST(Dpi, RectanglesScaleWholeOrKeepTheirPlace)
{
    const RECT button = {40, 43, 69, 72};
    const RECT doubled = ScaleRectForDpi(button, 192);
    EXPECT_EQ(doubled.left, 80);
    EXPECT_EQ(doubled.top, 86);
    EXPECT_EQ(doubled.right, 138);
    EXPECT_EQ(doubled.bottom, 144);

    // A window's place on the screen stays; only its size follows the dpi.
    const RECT window = {-300, 200, 260, 710};
    const RECT big = ScaleRectSizeForDpi(window, 192, 96);
    EXPECT_EQ(big.left, -300);
    EXPECT_EQ(big.top, 200);
    EXPECT_EQ(big.right - big.left, 1120);
    EXPECT_EQ(big.bottom - big.top, 1020);
    const RECT back = ScaleRectSizeForDpi(big, 96, 192);
    EXPECT_TRUE(EqualRect(&back, &window));
}

TEST(Dpi, WindowsAndMonitorsHaveADpi)
{
    const UINT system = SystemDpi();
    EXPECT_GE(system, 72u);
    EXPECT_EQ(DpiNearPoint({0, 0}), system);  // one monitor here
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 10, 10, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(DpiOfWindow(w), system);
    EXPECT_EQ(DpiNearWindow(w), system);
    DestroyWindow(w);
    EXPECT_EQ(DpiNearWindow(nullptr), system);
}

TEST(Dpi, FontsGrowWithTheDpi)
{
    for (LOGFONTW (*read)(UINT) : {&MenuFontForDpi, &IconTitleFontForDpi}) {
        const LOGFONTW at96 = read(96);
        const LOGFONTW at192 = read(192);
        ASSERT_NE(at96.lfHeight, 0);
        EXPECT_NE(at96.lfFaceName[0], L'\0');
        EXPECT_EQ(std::wstring(at96.lfFaceName), std::wstring(at192.lfFaceName));
        // Twice the pixels, give or take the rounding of a point size.
        EXPECT_NEAR(at192.lfHeight, 2 * at96.lfHeight, 1) << at96.lfHeight;
        EXPECT_NEAR(read(144).lfHeight, at96.lfHeight * 3 / 2, 1);
    }
}

}  // namespace
