// The text line: time format, message widths, placement and scrolling, and the message
// life cycle on a real painter.
#include "player/PuckPainter.h"

#include "player/PuckCanvas.h"

#include <gtest/gtest.h>

namespace {

struct TimeCase {
    int32_t seconds;
    const wchar_t* text;
};

TEST(PuckTimeFormat, MinutesAndTwoDigitSeconds)
{
    const TimeCase cases[] = {
        {0, L"0:00"},         {59, L"0:59"},        {60, L"1:00"}, {4503, L"75:03"},  // minutes are not limited to 59
        {359999, L"5999:59"}, {-1, L"71582788:15"},  // unsigned arithmetic: 4294967295 seconds
    };
    for (const TimeCase& c : cases)
        EXPECT_EQ(CPuckPainter::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(PuckMessageWidth, LongMessagesGetRoomToScrollTheirEndIntoView)
{
    const struct {
        float measured;
        int width;
    } cases[] = {
        {0.5f, 0}, {48.7f, 48}, {72.0f, 72}, {72.99f, 72}, {73.0f, 127}, {200.0f, 254}, {200.9f, 254},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPuckPainter::MessageImageWidth(c.measured), c.width) << c.measured;
}

TEST(PuckTextPlacement, TimesFillTheLineMessagesCentreOrScroll)
{
    const struct {
        int mode, width, offset;
        TextPlacement expected;
    } cases[] = {
        {PUCKTEXT_PRODUCT, 0, 0, {18, 0, 71}},
        {PUCKTEXT_TIMES, 254, 40, {18, 0, 71}},  // the message fields do not matter
        {PUCKTEXT_MESSAGE, 30, 0, {38, 0, 30}},  // (71 - 30) / 2 + 18
        {PUCKTEXT_MESSAGE, 48, 0, {29, 0, 48}},
        {PUCKTEXT_MESSAGE, 70, 0, {18, 0, 70}},
        {PUCKTEXT_MESSAGE, 71, 0, {18, 0, 71}},  // no longer centred
        {PUCKTEXT_MESSAGE, 72, 0, {18, 0, 71}},
        {PUCKTEXT_MESSAGE, 254, 0, {18, 0, 71}},
        {PUCKTEXT_MESSAGE, 254, 100, {18, 100, 71}},
        {PUCKTEXT_MESSAGE, 254, 184, {18, 184, 70}},  // cut to what is left of the image
    };
    for (const auto& c : cases) {
        TextPlacement p = CPuckPainter::PlaceText(c.mode, c.width, c.offset);
        EXPECT_EQ(p.x, c.expected.x) << c.mode << " " << c.width << " " << c.offset;
        EXPECT_EQ(p.srcX, c.expected.srcX) << c.mode << " " << c.width << " " << c.offset;
        EXPECT_EQ(p.srcWidth, c.expected.srcWidth) << c.mode << " " << c.width << " " << c.offset;
    }
}

// Runs the 100-ms steps of a fresh message until it ends.
struct ScrollRun {
    int firstScrollTick = 0;  // 0 when it never scrolled
    int scrolls = 0;
    int endTick = 0;
    int finalOffset = 0;
};

ScrollRun RunScroll(int imageWidth)
{
    ScrollRun run;
    int delay = CPuckPainter::kScrollDelay;
    int offset = 0;
    for (int tick = 1; tick <= 1000; ++tick) {
        ScrollResult r = CPuckPainter::ScrollStep(delay, offset, imageWidth);
        if (r == ScrollResult::Scrolled) {
            if (!run.firstScrollTick) run.firstScrollTick = tick;
            ++run.scrolls;
        } else if (r == ScrollResult::Ended) {
            run.endTick = tick;
            break;
        }
    }
    run.finalOffset = offset;
    return run;
}

TEST(PuckScrolling, RestsNineteenTicksThenMovesFourPixelsUntilTheEndIsInView)
{
    const struct {
        int imageWidth;
        ScrollRun expected;
    } cases[] = {
        {30, {0, 0, 19, 0}},       // short: ends after 1.9 s
        {72, {0, 0, 19, 0}},       // 72 columns still fit
        {127, {19, 14, 33, 56}},   // 73 measured + 54
        {254, {19, 46, 65, 184}},  // 200 measured + 54: 4.6 s of scrolling after the pause
    };
    for (const auto& c : cases) {
        ScrollRun run = RunScroll(c.imageWidth);
        EXPECT_EQ(run.firstScrollTick, c.expected.firstScrollTick) << c.imageWidth;
        EXPECT_EQ(run.scrolls, c.expected.scrolls) << c.imageWidth;
        EXPECT_EQ(run.endTick, c.expected.endTick) << c.imageWidth;
        EXPECT_EQ(run.finalOffset, c.expected.finalOffset) << c.imageWidth;
        EXPECT_LE(c.imageWidth - run.finalOffset, 72) << c.imageWidth;
    }
}

class PuckMessageTest : public ::testing::Test {
protected:
    void SetUp() override { painter.DeriveColours(RGB(0, 128, 255)); }

    // Ticks until the message image is gone; returns the number of ticks.
    int TicksUntilEnd()
    {
        int ticks = 0;
        while (painter.HasTextImage() && ticks < 1000) {
            EXPECT_TRUE(painter.ScrollTick());
            ++ticks;
        }
        return ticks;
    }

    CPuckPainter painter;
};

TEST_F(PuckMessageTest, ShortMessageRestsAndEnds)
{
    EXPECT_EQ(painter.TextHeight(), 18);
    painter.ShowMessage(L"Hi there", nullptr);
    EXPECT_EQ(painter.TextMode(), PUCKTEXT_MESSAGE);
    ASSERT_TRUE(painter.HasTextImage());
    EXPECT_GT(painter.TextImageWidth(), 0);
    EXPECT_LE(painter.TextImageWidth(), 72);
    EXPECT_GT(painter.TextHeight(), 1);
    EXPECT_EQ(painter.ScrollDelay(), 19);

    EXPECT_EQ(TicksUntilEnd(), 19);
    EXPECT_EQ(painter.ScrollOffset(), 0);
    // With the message over there is nothing to step until the next one.
    EXPECT_FALSE(painter.ScrollTick());
}

TEST_F(PuckMessageTest, LongMessageScrollsUntilItsEndIsInView)
{
    painter.ShowMessage(L"A rather long title that surely needs to scroll", nullptr);
    const int width = painter.TextImageWidth();
    ASSERT_GT(width, 72 + 54);
    for (int tick = 1; tick <= 18; ++tick)
        ASSERT_TRUE(painter.ScrollTick());
    EXPECT_EQ(painter.ScrollOffset(), 0);
    ASSERT_TRUE(painter.ScrollTick());
    EXPECT_EQ(painter.ScrollOffset(), 4);

    // The remaining scrolls and the tick that ends the message.
    const int scrolls = (width - 72 + 3) / 4;
    EXPECT_EQ(TicksUntilEnd(), scrolls);
    EXPECT_LE(width - painter.ScrollOffset(), 72);
    EXPECT_GT(width - painter.ScrollOffset(), 72 - 4);
}

TEST_F(PuckMessageTest, NewMessageRestartsTheRest)
{
    painter.ShowMessage(L"A rather long title that surely needs to scroll", nullptr);
    for (int tick = 0; tick < 25; ++tick)
        painter.ScrollTick();
    ASSERT_GT(painter.ScrollOffset(), 0);
    painter.ShowMessage(L"Repeat", nullptr);
    EXPECT_EQ(painter.ScrollOffset(), 0);
    EXPECT_EQ(painter.ScrollDelay(), 19);
}

TEST_F(PuckMessageTest, EmptyTextOnlyDropsTheLine)
{
    painter.ShowMessage(L"Hi there", nullptr);
    const int width = painter.TextImageWidth();
    painter.ShowMessage(L"", nullptr);
    EXPECT_FALSE(painter.HasTextImage());
    EXPECT_EQ(painter.TextImageWidth(), width);
    EXPECT_FALSE(painter.ScrollTick());

    // The next paint brings back the product name.
    pucktest::PuckCanvas canvas;
    canvas.Paint(painter, pucktest::IdleFrame());
    EXPECT_EQ(painter.TextMode(), PUCKTEXT_PRODUCT);
}

TEST_F(PuckMessageTest, EndMessageOnlyInMessageMode)
{
    pucktest::PuckCanvas canvas;
    canvas.Paint(painter, pucktest::IdleFrame());
    ASSERT_EQ(painter.TextMode(), PUCKTEXT_PRODUCT);
    EXPECT_FALSE(painter.EndMessage());
    EXPECT_TRUE(painter.HasTextImage());

    painter.ShowMessage(L"Hi there", nullptr);
    EXPECT_TRUE(painter.EndMessage());
    EXPECT_FALSE(painter.HasTextImage());
    canvas.Paint(painter, pucktest::IdleFrame());
    EXPECT_EQ(painter.TextMode(), PUCKTEXT_PRODUCT);
}

TEST_F(PuckMessageTest, TimesOnlyWhenTheItemHasElapsedOrDuration)
{
    pucktest::PuckCanvas canvas;
    PuckFrame frame = pucktest::IdleFrame();
    frame.hasItem = true;
    canvas.Paint(painter, frame);
    EXPECT_EQ(painter.TextMode(), PUCKTEXT_PRODUCT);

    painter.DropTextImage();
    frame.elapsed = 1;
    canvas.Paint(painter, frame);
    EXPECT_EQ(painter.TextMode(), PUCKTEXT_TIMES);

    painter.DropTextImage();
    frame.elapsed = 0;
    frame.duration = 10000000;
    canvas.Paint(painter, frame);
    EXPECT_EQ(painter.TextMode(), PUCKTEXT_TIMES);

    painter.DropTextImage();
    frame.hasItem = false;
    canvas.Paint(painter, frame);
    EXPECT_EQ(painter.TextMode(), PUCKTEXT_PRODUCT);
}

TEST(PuckMenuFont, ReadFromTheSystem)
{
    LOGFONTW font = CPuckPainter::ReadMenuFont();
    EXPECT_NE(font.lfFaceName[0], L'\0');
    EXPECT_NE(font.lfHeight, 0);
}

}  // namespace
