// The aspect-ratio arithmetic of the video sizes, as a pure function.
#include <gtest/gtest.h>

#include "engine/PlayEngine.h"

TEST(DisplaySizeForAspect, ShrinksOneDirectionToTheAspect)
{
    const struct {
        SIZE native;
        SIZE aspect;
        SIZE display;
    } cases[] = {
        {{720, 576}, {16, 9}, {720, 405}},                                        // PAL wide screen: the height shrinks
        {{720, 480}, {4, 3}, {640, 480}},                                         // NTSC: the width shrinks
        {{720, 576}, {4, 3}, {720, 540}},      {{640, 480}, {4, 3}, {640, 480}},  // square pixels stay
        {{1920, 1080}, {16, 9}, {1920, 1080}}, {{1920, 1080}, {1920, 1080}, {1920, 1080}},
        {{100, 100}, {3, 2}, {100, 67}},                                         // 66.67 rounds up
        {{100, 100}, {2, 3}, {67, 100}},       {{101, 100}, {2, 1}, {101, 51}},  // 50.5 rounds up
        {{352, 288}, {0, 0}, {352, 288}},                                        // unknown aspect: as coded
        {{352, 288}, {4, 0}, {352, 288}},      {{0, 0}, {4, 3}, {0, 0}},
    };
    for (const auto& c : cases) {
        SIZE display = CPlayEngine::DisplaySizeForAspect(c.native, c.aspect);
        EXPECT_EQ(c.display.cx, display.cx)
            << c.native.cx << "x" << c.native.cy << " at " << c.aspect.cx << ":" << c.aspect.cy;
        EXPECT_EQ(c.display.cy, display.cy)
            << c.native.cx << "x" << c.native.cy << " at " << c.aspect.cx << ":" << c.aspect.cy;
    }
}
