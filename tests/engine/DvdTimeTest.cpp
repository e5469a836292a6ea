// DVD time codes and 100-ns times, both ways, at both frame rates.
#include <gtest/gtest.h>

#include "engine/DvdTime.h"

namespace {

struct TimeCodeCase {
    DVD_HMSF_TIMECODE code;
    ULONG flags;
    int64_t time;
};

class DvdTimeCodeTest : public ::testing::TestWithParam<TimeCodeCase> {};

}  // namespace

TEST_P(DvdTimeCodeTest, ConvertsBothWays)
{
    const TimeCodeCase& c = GetParam();
    EXPECT_EQ(c.time, DvdTimeCodeToTime(c.code, c.flags));
    const DVD_HMSF_TIMECODE back = TimeToDvdTimeCode(c.time, c.flags);
    EXPECT_EQ(c.code.bHours, back.bHours);
    EXPECT_EQ(c.code.bMinutes, back.bMinutes);
    EXPECT_EQ(c.code.bSeconds, back.bSeconds);
    EXPECT_EQ(c.code.bFrames, back.bFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DvdTimeCodeTest,
    ::testing::Values(
        // 1:02:03 frame 15 at 30 frames a second: 37,230,000,000 + 15 × 333,333.
        TimeCodeCase{{1, 2, 3, 15}, DVD_TC_FLAG_30fps, 37234999995},
        // No rate flagged counts as 30; drop-frame and interpolated flags change nothing.
        TimeCodeCase{{1, 2, 3, 15}, 0, 37234999995},
        TimeCodeCase{{1, 2, 3, 15}, DVD_TC_FLAG_30fps | DVD_TC_FLAG_DropFrame | DVD_TC_FLAG_Interpolated, 37234999995},
        // PAL: 400,000 units a frame.
        TimeCodeCase{{1, 2, 3, 15}, DVD_TC_FLAG_25fps, 37236000000},
        TimeCodeCase{{0, 0, 0, 29}, DVD_TC_FLAG_30fps, 29 * 333333},
        TimeCodeCase{{0, 0, 0, 24}, DVD_TC_FLAG_25fps, 24 * 400000}, TimeCodeCase{{0, 0, 0, 0}, DVD_TC_FLAG_30fps, 0},
        TimeCodeCase{{255, 59, 59, 29}, DVD_TC_FLAG_30fps, 9215990000000 + 29 * 333333}));

TEST(DvdTimeCode, TheFrameCountTruncates)
{
    struct {
        int64_t time;
        ULONG flags;
        BYTE seconds, frames;
    } cases[] = {
        {37230333332, DVD_TC_FLAG_30fps, 3, 0},  // one unit short of the first frame
        {37230333333, DVD_TC_FLAG_30fps, 3, 1},
        {37239999989, DVD_TC_FLAG_30fps, 3, 29},
        // 30 × 333,333 = 9,999,990: the last units of a second stay in its last frame.
        {37239999990, DVD_TC_FLAG_30fps, 3, 29},
        {37239999999, DVD_TC_FLAG_30fps, 3, 29},
        {37230399999, DVD_TC_FLAG_25fps, 3, 0},
        {37230400000, DVD_TC_FLAG_25fps, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const DVD_HMSF_TIMECODE code = TimeToDvdTimeCode(c.time, c.flags);
        EXPECT_EQ(1, code.bHours);
        EXPECT_EQ(2, code.bMinutes);
        EXPECT_EQ(c.seconds, code.bSeconds);
        EXPECT_EQ(c.frames, code.bFrames);
    }
}

TEST(DvdTimeCode, TimesOutsideTheCodeAreClamped)
{
    const DVD_HMSF_TIMECODE negative = TimeToDvdTimeCode(-1, DVD_TC_FLAG_30fps);
    EXPECT_EQ(0, negative.bHours + negative.bMinutes + negative.bSeconds + negative.bFrames);
    const DVD_HMSF_TIMECODE huge = TimeToDvdTimeCode(int64_t{300} * 36000000000, DVD_TC_FLAG_30fps);
    EXPECT_EQ(255, huge.bHours);
}

TEST(DvdTimeCode, EventParameterHoldsTheBytesHoursFirst)
{
    const DVD_HMSF_TIMECODE code{1, 2, 3, 15};
    const LONG_PTR param = DvdTimeCodeToParam(code);
    EXPECT_EQ(0x0F030201, param);
    const DVD_HMSF_TIMECODE back = DvdTimeCodeFromParam(param);
    EXPECT_EQ(37234999995, DvdTimeCodeToTime(back, DVD_TC_FLAG_30fps));
}
