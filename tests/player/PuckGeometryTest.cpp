#include "player/PuckGeometry.h"
#include "video/VideoState.h"

#include <gtest/gtest.h>

namespace {

TEST(PuckGeometry, RingHitTest)
{
    struct {
        POINT p;
        bool ring;
    } cases[] = {
        {{54, 8}, true},    // distance 45
        {{54, 7}, true},    // 46
        {{54, 9}, false},   // 44: inside the inner disc
        {{53, 53}, false},  // the centre (Play/Pause)
        {{54, 30}, false},  // 23: no button either, the window is dragged
        {{53, -1}, true},   // 54
        {{53, -2}, false},  // 55: outside
        {{107, 53}, true},  // 54 on the right
    };
    for (auto& c : cases)
        EXPECT_EQ(OnSeekRing(c.p), c.ring) << c.p.x << "," << c.p.y;
}

TEST(PuckGeometry, RingRunsCounterClockwiseFromTheTop)
{
    EXPECT_DOUBLE_EQ(RingFraction({54, 8}), 0.0);     // 12 o'clock
    EXPECT_DOUBLE_EQ(RingFraction({8, 54}), 0.25);    // 9 o'clock
    EXPECT_DOUBLE_EQ(RingFraction({54, 100}), 0.5);   // 6 o'clock
    EXPECT_DOUBLE_EQ(RingFraction({100, 54}), 0.75);  // 3 o'clock
    EXPECT_NEAR(RingFraction({55, 8}), 1.0, 0.01);    // just right of the top: nearly the end
}

// At another dpi the ring and the buttons lie where the picture draws them: the 96-dpi
// geometry scaled, with distances measured in 96-dpi pixels.
TEST(PuckGeometry, RingAndButtonsFollowTheDpi)
{
    struct {
        UINT dpi;
        POINT p;
        bool ring;
    } rings[] = {
        {192, {108, 16}, true},   // 12 o'clock, distance 45 (90 pixels)
        {192, {108, 14}, true},   // 46
        {192, {108, 18}, false},  // 44: inside the inner disc
        {192, {108, 17}, false},  // 44.5 truncates to 44
        {192, {106, -2}, true},   // 54
        {192, {106, -4}, false},  // 55
        {192, {214, 106}, true},  // 54 on the right
        {192, {54, 8}, false},    // the 96-dpi point is deep inside a bigger puck
        {144, {80, 12}, true},    // (79.5 - 12) / 1.5 = 45
        {144, {80, 14}, false},   // 43.7
        {144, {160, 80}, true},   // 53.7
    };
    for (auto& c : rings)
        EXPECT_EQ(OnSeekRing(c.p, c.dpi), c.ring) << c.dpi << ": " << c.p.x << "," << c.p.y;

    EXPECT_DOUBLE_EQ(RingFraction({108, 16}, 192), 0.0);
    EXPECT_DOUBLE_EQ(RingFraction({16, 108}, 192), 0.25);
    EXPECT_DOUBLE_EQ(RingFraction({108, 200}, 192), 0.5);
    EXPECT_DOUBLE_EQ(RingFraction({81, 150}, 144), 0.5);

    const RECT play = {40, 43, 69, 72};
    struct {
        UINT dpi;
        POINT p;
        bool on;
    } presses[] = {
        {96, {40, 43}, true},   {96, {69, 50}, false},   {192, {80, 86}, true},
        {192, {79, 86}, false}, {192, {137, 143}, true}, {192, {138, 100}, false},
        {144, {60, 65}, true},  {144, {103, 100}, true}, {144, {104, 100}, false},
    };
    for (auto& c : presses)
        EXPECT_EQ(OnButton(play, c.p, c.dpi), c.on) << c.dpi << ": " << c.p.x << "," << c.p.y;
}

TEST(PuckGeometry, WheelAccumulator)
{
    int16_t acc = 0;
    EXPECT_EQ(WheelStep(acc, 60), 0);  // half a notch: nothing
    EXPECT_EQ(acc, 60);
    EXPECT_EQ(WheelStep(acc, 60), 1);  // a whole notch away from the user: back
    EXPECT_EQ(acc, 0);
    EXPECT_EQ(WheelStep(acc, 360), 1);  // three notches at once act once
    EXPECT_EQ(acc, 0);
    EXPECT_EQ(WheelStep(acc, -120), -1);  // towards the user: forward
    EXPECT_EQ(WheelStep(acc, -119), 0);
    EXPECT_EQ(WheelStep(acc, 119), 0);  // back to 0 without acting
    EXPECT_EQ(acc, 0);
}

TEST(PuckGeometry, ZoomPassesThroughOne)
{
    float z = 1.0f;
    z = ZoomStep(z, true);
    EXPECT_FLOAT_EQ(z, 1.03f);
    z = ZoomStep(z, true);
    EXPECT_FLOAT_EQ(z, 1.0609f);
    EXPECT_FLOAT_EQ(ZoomStep(1.02f, false), 1.0f);  // inside the 1 .. 1.04 band
    EXPECT_FLOAT_EQ(ZoomStep(0.98f, true), 1.0f);   // inside the 0.96 .. 1 band
    EXPECT_FLOAT_EQ(ZoomStep(1.0f, false), 0.97f);
    EXPECT_GT(ZoomStep(0.0f, false), 0.0f);  // never reaches 0

    // Stepping out and back in always comes back to exactly 1.
    z = 1.0f;
    for (int i = 0; i < 5; ++i)
        z = ZoomStep(z, false);
    for (int i = 0; i < 6 && z != 1.0f; ++i)
        z = ZoomStep(z, true);
    EXPECT_EQ(z, 1.0f);
}

}  // namespace
