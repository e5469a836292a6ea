// Pixels of the painted puck: discs, progress, animation, glyphs, text line and caches.
// Set PLUMORA_PUCK_PNG to a Windows folder to get the pictures as PNG files.
#include "player/PuckPainter.h"

#include "player/PuckCanvas.h"

#include <gtest/gtest.h>

#include <utility>

using namespace pucktest;

namespace {

// The default colour set (base 0x0080FF): glyphs and text are opaque base.
const uint32_t kBase = 0xFF0080FF;
const uint32_t kHalf = 0x7F55AAFF;
const uint32_t kContrast = 0xBFAAD5FF;
const uint32_t kTranslucent = 0xBF0080FF;

const RECT kWhole = {0, 0, 108, 108};

// Points on the ring, halfway between the inner and the outer disc, on the diagonals.
const POINT kUpperLeft = {19, 19};
const POINT kLowerLeft = {19, 88};
const POINT kLowerRight = {88, 88};
const POINT kUpperRight = {88, 19};

class PuckPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        painter.DeriveColours(RGB(0, 128, 255));
        frame = IdleFrame();
    }

    void Paint() { canvas.Paint(painter, frame); }
    // Paints again with a new button image.
    void PaintButtons()
    {
        painter.DropButtonImage();
        Paint();
    }
    bool IsBase(int x, int y) const { return canvas.At(x, y) == kBase; }
    bool Is(POINT p, uint32_t argb) const { return Near(canvas.At(p.x, p.y), Premultiplied(argb)); }
    RECT TextLine() const { return {18, 23, 89, 23 + painter.TextHeight()}; }

    CPuckPainter painter;
    PuckFrame frame;
    PuckCanvas canvas;
};

TEST_F(PuckPaintTest, TwoDiscsOnTransparentCorners)
{
    Paint();
    canvas.SaveIfAsked(L"idle");
    for (POINT corner : {POINT{0, 0}, POINT{107, 0}, POINT{0, 107}, POINT{107, 107}, POINT{5, 5}})
        EXPECT_EQ(canvas.At(corner.x, corner.y), 0u) << corner.x << "," << corner.y;
    for (POINT ring : {POINT{54, 4}, POINT{103, 54}, POINT{54, 103}, POINT{4, 54}, kUpperLeft, kLowerRight})
        EXPECT_TRUE(Is(ring, kHalf)) << ring.x << "," << ring.y << " " << Hex(canvas.At(ring.x, ring.y));
    for (POINT inner : {POINT{54, 15}, POINT{54, 95}, POINT{14, 54}, POINT{95, 54}})
        EXPECT_TRUE(Is(inner, kContrast)) << inner.x << "," << inner.y << " " << Hex(canvas.At(inner.x, inner.y));
    EXPECT_EQ(canvas.FirstNotPremultiplied(), -1);
}

TEST_F(PuckPaintTest, ProgressRunsCounterClockwiseFromTwelve)
{
    const struct {
        bool hasItem;
        int64_t elapsed, duration;
        bool upperLeft, lowerLeft, lowerRight, upperRight;
    } cases[] = {
        {true, 0, 400, false, false, false, false},
        {true, 100, 400, true, false, false, false},  // a quarter: 12 to 9 o'clock
        {true, 200, 400, true, true, false, false},
        {true, 300, 400, true, true, true, false},
        {true, 400, 400, true, true, true, true},
        {true, 100, 0, false, false, false, false},  // duration not measured
        {false, 100, 400, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hasItem << " " << c.elapsed << "/" << c.duration);
        frame.hasItem = c.hasItem;
        frame.elapsed = c.elapsed;
        frame.duration = c.duration;
        Paint();
        EXPECT_TRUE(Is(kUpperLeft, c.upperLeft ? kTranslucent : kHalf)) << Hex(canvas.At(19, 19));
        EXPECT_TRUE(Is(kLowerLeft, c.lowerLeft ? kTranslucent : kHalf)) << Hex(canvas.At(19, 88));
        EXPECT_TRUE(Is(kLowerRight, c.lowerRight ? kTranslucent : kHalf)) << Hex(canvas.At(88, 88));
        EXPECT_TRUE(Is(kUpperRight, c.upperRight ? kTranslucent : kHalf)) << Hex(canvas.At(88, 19));
        // The inner disc covers the progress pie's middle.
        EXPECT_TRUE(Is(POINT{54, 15}, kContrast));
        EXPECT_EQ(canvas.FirstNotPremultiplied(), -1);
    }
    frame.hasItem = true;
    frame.elapsed = 100;
    frame.duration = 400;
    Paint();
    canvas.SaveIfAsked(L"quarter");
}

TEST_F(PuckPaintTest, AnimationSweepsOuterClockwiseInnerCounterClockwise)
{
    frame.animating = true;
    frame.step = 5;
    Paint();
    EXPECT_EQ(canvas.At(4, 40), 0u) << "outer disc left of twelve not drawn yet";
    EXPECT_TRUE(Is(POINT{103, 54}, kHalf)) << Hex(canvas.At(103, 54));
    EXPECT_TRUE(Is(POINT{95, 40}, kHalf)) << "inner disc right of twelve not drawn yet";
    EXPECT_TRUE(Is(POINT{12, 40}, kContrast)) << Hex(canvas.At(12, 40));
    EXPECT_EQ(canvas.FirstNotPremultiplied(), -1);

    // The progress grows with the step too: the whole ring shows as its left half.
    frame.hasItem = true;
    frame.elapsed = frame.duration = 400;
    Paint();
    canvas.SaveIfAsked(L"step5");
    EXPECT_TRUE(Is(kUpperLeft, kTranslucent));
    EXPECT_TRUE(Is(kLowerLeft, kTranslucent));
    EXPECT_TRUE(Is(kLowerRight, kHalf));
    EXPECT_TRUE(Is(kUpperRight, kHalf));
    EXPECT_EQ(canvas.FirstNotPremultiplied(), -1);
}

TEST_F(PuckPaintTest, FirstTwoAnimationStepsDrawOnlyTheDiscs)
{
    Paint();  // the cached images exist from a shown puck
    ASSERT_TRUE(painter.HasTextImage());
    ASSERT_TRUE(painter.HasButtonImage());
    frame.animating = true;
    for (int step : {1, 2}) {
        frame.step = step;
        Paint();
        EXPECT_EQ(canvas.Count(kBase, kWhole), 0) << step;
    }
    canvas.SaveIfAsked(L"step2");

    painter.DropTextImage();
    painter.DropButtonImage();
    frame.step = 2;
    Paint();
    EXPECT_FALSE(painter.HasTextImage());
    EXPECT_FALSE(painter.HasButtonImage());

    frame.step = 3;
    Paint();
    EXPECT_TRUE(painter.HasTextImage());
    EXPECT_TRUE(painter.HasButtonImage());
    EXPECT_GT(canvas.Count(kBase, TextLine()), 0);
    EXPECT_GT(canvas.Count(kBase, CPuckPainter::kButtonStrip), 0);
}

TEST_F(PuckPaintTest, RepeatGlyphPerMode)
{
    // Mode 0 a line; 1 a small loop and a short line; 2 a whole loop.
    const struct {
        int mode;
        bool lineLeft, loopTop, loopLeft, lineRight;
    } cases[] = {
        {0, true, false, false, true},
        {1, false, false, true, true},
        {2, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        frame.repeat = c.mode;
        PaintButtons();
        EXPECT_EQ(IsBase(42, 84), c.lineLeft);
        EXPECT_EQ(IsBase(42, 79), c.loopTop);
        EXPECT_EQ(IsBase(34, 82), c.loopLeft);
        EXPECT_EQ(IsBase(47, 84), c.lineRight);
    }
}

TEST_F(PuckPaintTest, ShuffleGlyphCrossesWhenOn)
{
    const RECT topLine = {57, 79, 74, 80};
    const RECT between = {57, 80, 75, 84};
    frame.shuffle = false;
    PaintButtons();
    EXPECT_EQ(canvas.Count(kBase, topLine), 17);
    EXPECT_EQ(canvas.Count(kBase, RECT{57, 84, 74, 85}), 17);
    EXPECT_EQ(canvas.Count(kBase, between), 0);

    frame.shuffle = true;
    PaintButtons();
    canvas.SaveIfAsked(L"shuffle");
    EXPECT_LT(canvas.Count(kBase, topLine), 17);
    EXPECT_GT(canvas.Count(kBase, between), 0);
    EXPECT_FALSE(IsBase(65, 79));  // the curves cross in the middle
}

TEST_F(PuckPaintTest, PlayWhenStoppedPauseWhenRunning)
{
    frame.running = false;
    PaintButtons();
    EXPECT_TRUE(IsBase(53, 56));   // inside the triangle
    EXPECT_FALSE(IsBase(60, 46));  // above its slope
    EXPECT_TRUE(IsBase(40, 69));

    frame.running = true;
    PaintButtons();
    EXPECT_FALSE(IsBase(53, 56));  // between the bars
    EXPECT_TRUE(IsBase(60, 46));   // second bar
    EXPECT_TRUE(IsBase(40, 43));
    EXPECT_TRUE(IsBase(66, 69));
    EXPECT_FALSE(IsBase(67, 69));
}

TEST_F(PuckPaintTest, PressedGlyphMovesByOnePixel)
{
    frame.running = true;
    PaintButtons();
    EXPECT_TRUE(IsBase(40, 43));
    EXPECT_FALSE(IsBase(51, 70));

    frame.regions[0].pressed = true;
    PaintButtons();
    EXPECT_FALSE(IsBase(40, 43));
    EXPECT_TRUE(IsBase(41, 44));
    EXPECT_TRUE(IsBase(51, 70));
    // The other buttons stay.
    EXPECT_TRUE(IsBase(75, 60));
}

TEST_F(PuckPaintTest, NextAndPreviousMirrorEachOther)
{
    Paint();
    EXPECT_TRUE(IsBase(75, 60));  // Next: bar at the left, triangle pointing right
    EXPECT_TRUE(IsBase(84, 61));
    EXPECT_FALSE(IsBase(78, 61));
    EXPECT_TRUE(IsBase(31, 60));  // Previous: bar at the right, triangle pointing left
    EXPECT_TRUE(IsBase(23, 61));
    EXPECT_FALSE(IsBase(29, 61));
}

TEST_F(PuckPaintTest, ElapsedLeftRemainingRightOnlyWithDuration)
{
    const RECT left = {18, 23, 50, 43};
    const RECT right = {60, 23, 89, 43};
    frame.hasItem = true;
    frame.elapsed = 4503LL * 10000000;
    frame.elapsedSeconds = 4503;
    frame.duration = 0;
    Paint();
    EXPECT_EQ(painter.TextMode(), PUCKTEXT_TIMES);
    EXPECT_GT(canvas.Count(kBase, left), 0);
    EXPECT_EQ(canvas.Count(kBase, right), 0);

    painter.DropTextImage();
    frame.duration = 4562LL * 10000000;
    frame.remainingSeconds = 59;
    Paint();
    canvas.SaveIfAsked(L"times");
    EXPECT_GT(canvas.Count(kBase, left), 0);
    EXPECT_GT(canvas.Count(kBase, right), 0);
}

// The first and last column holding a base pixel within the area; -1 when none.
std::pair<int, int> BaseColumns(const PuckCanvas& canvas, const RECT& area)
{
    int first = -1, last = -1;
    for (int x = area.left; x < area.right; ++x) {
        if (canvas.Count(kBase, RECT{x, area.top, x + 1, area.bottom}) == 0) continue;
        if (first < 0) first = x;
        last = x;
    }
    return {first, last};
}

TEST_F(PuckPaintTest, ProductNameCentred)
{
    Paint();
    EXPECT_EQ(painter.TextMode(), PUCKTEXT_PRODUCT);
    auto [first, last] = BaseColumns(canvas, TextLine());
    ASSERT_GE(first, 18);
    // Centred in the 72-pixel image at 18.
    EXPECT_NEAR((first + last) / 2.0, 18 + 36, 2.0);
}

TEST_F(PuckPaintTest, ShortMessageCentred)
{
    painter.ShowMessage(L"Hi there", nullptr);
    Paint();
    canvas.SaveIfAsked(L"message");
    EXPECT_EQ(painter.TextMode(), PUCKTEXT_MESSAGE);
    const int width = painter.TextImageWidth();
    ASSERT_LT(width, 71);
    const int x = (71 - width) / 2 + 18;
    auto [first, last] = BaseColumns(canvas, RECT{0, 23, 108, 23 + painter.TextHeight()});
    EXPECT_GE(first, x);
    EXPECT_LT(last, x + width);
    EXPECT_NEAR((first + last) / 2.0, x + width / 2.0, 2.0);
}

TEST_F(PuckPaintTest, LongMessageShowsFromTheScrollOffset)
{
    painter.ShowMessage(L"A rather long title that surely needs to scroll", nullptr);
    Paint();
    const PuckCanvas before = canvas;
    auto [first, last] = BaseColumns(canvas, RECT{0, 23, 108, 23 + painter.TextHeight()});
    EXPECT_GE(first, 18);
    EXPECT_LT(last, 18 + 71);

    for (int tick = 0; tick < 20; ++tick)
        painter.ScrollTick();
    ASSERT_EQ(painter.ScrollOffset(), 8);
    Paint();
    canvas.SaveIfAsked(L"scrolled");
    // The text's pixels moved left by the offset; the background did not.
    for (int y = 23; y < 23 + painter.TextHeight(); ++y)
        for (int x = 18; x < 18 + 71 - 8; ++x)
            ASSERT_EQ(canvas.At(x, y) == kBase, before.At(x + 8, y) == kBase) << x << "," << y;
}

TEST_F(PuckPaintTest, CachedButtonsStayUntilDropped)
{
    frame.repeat = 0;
    Paint();
    EXPECT_FALSE(IsBase(42, 79));
    frame.repeat = 2;
    Paint();
    EXPECT_FALSE(IsBase(42, 79));  // still the old glyph
    painter.DropButtonImage();
    Paint();
    EXPECT_TRUE(IsBase(42, 79));
}

TEST_F(PuckPaintTest, NewColoursDropBothImages)
{
    Paint();
    painter.DeriveColours(RGB(0, 0, 0));
    EXPECT_FALSE(painter.HasButtonImage());
    EXPECT_FALSE(painter.HasTextImage());
    Paint();
    canvas.SaveIfAsked(L"black");
    EXPECT_TRUE(Is(POINT{54, 4}, 0x7F2A2A2A)) << Hex(canvas.At(54, 4));
    EXPECT_TRUE(Is(POINT{54, 15}, 0xBF555555)) << Hex(canvas.At(54, 15));
    EXPECT_GT(canvas.Count(0xFF000000, CPuckPainter::kButtonStrip), 0);
    EXPECT_EQ(canvas.Count(kBase, kWhole), 0);
}

TEST_F(PuckPaintTest, EveryPictureIsPremultiplied)
{
    for (COLORREF colour : {RGB(0, 128, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(200, 30, 90)}) {
        painter.DeriveColours(colour);
        for (int step : {1, 3, 7, 10}) {
            frame.animating = step != 10;
            frame.step = step;
            frame.hasItem = true;
            frame.elapsed = 300;
            frame.duration = 900;
            frame.shuffle = step > 5;
            frame.repeat = step % 3;
            painter.DropButtonImage();
            painter.DropTextImage();
            if (step == 7) painter.ShowMessage(L"Vol. 100%", nullptr);
            Paint();
            EXPECT_EQ(canvas.FirstNotPremultiplied(), -1) << Hex(colour) << " step " << step;
        }
    }
    canvas.SaveIfAsked(L"last");
}

}  // namespace
