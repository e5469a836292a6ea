// The item clock without a window: the slice, the measured duration, the stop position,
// the seconds shown, ring seeks, and the bookmark and loop rules.
#include "player/ItemClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr int64_t kSecond = ItemClock::kSecond;
constexpr int64_t kTenth = ItemClock::kTenthSecond;
constexpr int64_t kNoStop = ItemClock::kNoStop;

struct ItemCase {
    const char* name;
    int64_t begin, end;
    int64_t knownDuration;  // what the manager sent (0: not measured)
    int64_t graphDuration;  // what the graph said, or the known duration when it could not
    int64_t duration;       // after clamping to the slice
    bool reported;          // newly measured: the manager is told
    int64_t stop;
    int64_t position;
    int64_t elapsed;
    int32_t elapsedSeconds, remainingSeconds;
    bool pastStop;
};

const ItemCase kItems[] = {
    {"whole file of 4:00", 0, 0, 0, 240 * kSecond, 240 * kSecond, true, 2399000000, 60 * kSecond + 5000000,
     60 * kSecond + 5000000, 60, 179, false},
    {"CUE track 3:00 to 6:00", 1800000000, 3600000000, 0, 600 * kSecond, 180 * kSecond, true, 3599000000, 3000000000,
     1200000000, 120, 60, false},
    {"last CUE track, end 0", 1800000000, 0, 0, 240 * kSecond, 60 * kSecond, true, 2399000000, 2399000000, 599000000,
     59, 0, false},
    {"duration stays unknown", 0, 0, 0, 0, 0, false, kNoStop, 5 * kSecond, 0, 0, 0, false},
    {"duration known before: not reported again", 20000000, 300000000, 280000000, 400000000, 280000000, false,
     299000000, 20000000, 0, 0, 28, false},
    {"position before the begin", 1800000000, 3600000000, 0, 600 * kSecond, 180 * kSecond, true, 3599000000, 1000000000,
     0, 0, 180, false},
    {"position past the end", 1800000000, 3600000000, 0, 600 * kSecond, 180 * kSecond, true, 3599000000, 4000000000,
     180 * kSecond, 180, 0, true},
    {"slice begins after the file ends", 300 * kSecond, 0, 0, 240 * kSecond, 0, false, kNoStop, 310 * kSecond, 0, 0, 0,
     false},
};

TEST(ItemClockTest, DurationStopPositionAndTimes)
{
    for (const ItemCase& c : kItems) {
        SCOPED_TRACE(c.name);
        ItemClock clock;
        clock.TakeItem(c.begin, c.end, c.knownDuration);
        clock.ResetPosition();
        EXPECT_EQ(clock.ApplyGraphDuration(c.graphDuration), c.reported);
        EXPECT_EQ(clock.Duration(), c.duration);
        clock.UpdateStopPosition();
        EXPECT_EQ(clock.StopPosition(), c.stop);
        clock.SetPosition(c.position);
        clock.UpdateTimes();
        EXPECT_EQ(clock.Elapsed(), c.elapsed);
        EXPECT_EQ(clock.ElapsedSeconds(), c.elapsedSeconds);
        EXPECT_EQ(clock.RemainingSeconds(), c.remainingSeconds);
        EXPECT_EQ(clock.PastStop(), c.pastStop);
    }
}

TEST(ItemClockTest, AFailedMeasurementClampsTheHeldDurationAgain)
{
    // The graph could not say: the duration held so far goes through the slice rules
    // once more, as the player has always done.
    ItemClock clock;
    clock.TakeItem(20000000, 300000000, 0);
    ASSERT_TRUE(clock.ApplyGraphDuration(400000000));
    EXPECT_EQ(clock.Duration(), 280000000);
    EXPECT_FALSE(clock.ApplyGraphDuration(clock.Duration()));
    EXPECT_EQ(clock.Duration(), 260000000);
}

TEST(ItemClockTest, TimesReportOnlyAChangeOfTheSecondsShown)
{
    ItemClock clock;
    clock.TakeItem(0, 0, 0);
    clock.ApplyGraphDuration(40 * kSecond);
    clock.SetPosition(10 * kSecond + 2000000);  // 10 elapsed, 29 remaining
    EXPECT_TRUE(clock.UpdateTimes());
    EXPECT_FALSE(clock.UpdateTimes());
    clock.SetPosition(10 * kSecond + 7000000);  // the same whole seconds both ways
    EXPECT_FALSE(clock.UpdateTimes());
    EXPECT_EQ(clock.Elapsed(), 10 * kSecond + 7000000);
    clock.SetPosition(11 * kSecond);  // 11 elapsed, 29 remaining
    EXPECT_TRUE(clock.UpdateTimes());
    EXPECT_EQ(clock.ElapsedSeconds(), 11);
    EXPECT_EQ(clock.RemainingSeconds(), 29);
}

// The time line (elapsed and remaining) and the ring change together, at the whole
// seconds of the elapsed time, also when the duration has a fraction of a second; the
// remaining seconds counted from the exact position stay as they are.
TEST(ItemClockTest, TheTimeLineChangesOnlyAtWholeElapsedSeconds)
{
    const struct {
        int64_t position;
        bool changed;
        int32_t elapsedSeconds, shownRemaining, remaining;
        int64_t ring;
    } steps[] = {
        {2000000, true, 0, 40, 40, 0},   // 0.2 s of 40.5
        {6000000, false, 0, 40, 39, 0},  // 0.6 s: the exact remaining drops, the line stays
        {10 * kSecond + 2000000, true, 10, 30, 30, 10 * kSecond},
        {10 * kSecond + 7000000, false, 10, 30, 29, 10 * kSecond},
        {11 * kSecond, true, 11, 29, 29, 11 * kSecond},
        {40 * kSecond + 3000000, true, 40, 0, 0, 40 * kSecond},
        {41 * kSecond, false, 40, 0, 0, 40 * kSecond},  // past the end: clamped
    };
    ItemClock clock;
    clock.TakeItem(0, 0, 0);
    clock.ApplyGraphDuration(40 * kSecond + 5000000);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.position);
        clock.SetPosition(s.position);
        EXPECT_EQ(clock.UpdateTimes(), s.changed);
        EXPECT_EQ(clock.ElapsedSeconds(), s.elapsedSeconds);
        EXPECT_EQ(clock.ShownRemainingSeconds(), s.shownRemaining);
        EXPECT_EQ(clock.RemainingSeconds(), s.remaining);
        EXPECT_EQ(clock.ShownElapsed(), s.ring);
    }
    // A newly measured duration moves the remaining time at once.
    clock.ApplyGraphDuration(50 * kSecond);
    EXPECT_TRUE(clock.UpdateTimes());
    EXPECT_EQ(clock.ShownRemainingSeconds(), 9);
}

TEST(ItemClockTest, RingFractions)
{
    struct {
        const char* name;
        bool item;
        int64_t begin, end, duration;
        double fraction;
        std::optional<int64_t> target;
    } cases[] = {
        {"whole file, 9 o'clock", true, 0, 0, 240 * kSecond, 0.25, 60 * kSecond},
        {"CUE track, half way", true, 1800000000, 3600000000, 180 * kSecond, 0.5, 2700000000},
        {"CUE track, 12 o'clock is its begin", true, 1800000000, 3600000000, 180 * kSecond, 0.0, 1800000000},
        {"last CUE track, end 0", true, 1800000000, 0, 60 * kSecond, 0.5, 2100000000},
        {"truncated toward zero", true, 0, 0, 3, 0.5, 1},
        {"duration unknown, end 0", true, 0, 0, 0, 0.5, std::nullopt},
        {"no item", false, 0, 0, 240 * kSecond, 0.5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ItemClock clock;
        if (c.item) {
            clock.TakeItem(c.begin, c.end, 0);
            clock.ApplyGraphDuration(c.begin + c.duration);
            ASSERT_EQ(clock.Duration(), c.duration);
        }
        EXPECT_EQ(clock.FractionTarget(c.fraction), c.target);
    }
}

TEST(ItemClockTest, SeekTargetsStayInTheSlice)
{
    ItemClock clock;
    clock.TakeItem(1800000000, 3600000000, 180 * kSecond);
    EXPECT_EQ(clock.ClampToItem(1000000000), 1800000000);
    EXPECT_EQ(clock.ClampToItem(2000000000), 2000000000);
    EXPECT_EQ(clock.ClampToItem(4000000000), 3600000000);
    clock.TakeItem(1800000000, 0, 60 * kSecond);  // to the file's end: no upper bound here
    EXPECT_EQ(clock.ClampToItem(4000000000), 4000000000);
}

TEST(ItemClockTest, ANewSliceOfTheSameFileKeepsThePositionNearItsBegin)
{
    ItemClock clock;
    clock.TakeItem(0, 1800000000, 0);
    clock.SetPosition(1800000000 - kTenth);
    clock.TakeItem(1800000000, 3600000000, 0);
    EXPECT_EQ(clock.Position(), 1800000000 - kTenth);
    EXPECT_FALSE(clock.AwayFromBegin());
    clock.SetPosition(1800000000 + kTenth);
    EXPECT_FALSE(clock.AwayFromBegin());
    clock.SetPosition(1800000000 + kTenth + 1);
    EXPECT_TRUE(clock.AwayFromBegin());
    clock.SetPosition(1800000000 - kTenth - 1);
    EXPECT_TRUE(clock.AwayFromBegin());
}

// A four-minute file with the position at t.
ItemClock FourMinutesAt(int64_t t)
{
    ItemClock clock;
    clock.TakeItem(0, 0, 0);
    clock.ApplyGraphDuration(240 * kSecond);
    clock.UpdateStopPosition();
    clock.SetPosition(t);
    return clock;
}

TEST(ItemClockTest, BookmarksAreSetOnlyAwayFromZero)
{
    ItemClock clock = FourMinutesAt(0);
    EXPECT_FALSE(clock.SetBookmark(1));  // 0 means "not set"
    EXPECT_FALSE(clock.HasBookmark(1));
    clock.SetPosition(30 * kSecond);
    EXPECT_TRUE(clock.SetBookmark(1));
    clock.SetPosition(31 * kSecond);
    EXPECT_TRUE(clock.SetBookmark(1));  // overwritten
    EXPECT_EQ(clock.Bookmark(1), 31 * kSecond);
    // Outside 1 to 9 there is no bookmark to set or read.
    EXPECT_FALSE(clock.SetBookmark(0));
    EXPECT_FALSE(clock.SetBookmark(10));
    EXPECT_EQ(clock.Bookmark(10), 0);
}

TEST(ItemClockTest, LoopRules)
{
    struct Mark {
        int n;
        int64_t at;
    };
    struct {
        const char* name;
        int64_t end, duration;  // the item: a slice of a file with this end (0: whole file)
        std::vector<Mark> marks;
        int loop;
        bool starts;
        int64_t stop;  // afterwards
    } cases[] = {
        {"between bookmark 2 and 3",
         0,
         240 * kSecond,
         {{2, 60 * kSecond}, {3, 90 * kSecond}},
         2,
         true,
         90 * kSecond - kTenth},
        {"bookmark 2 set before 1",
         0,
         240 * kSecond,
         {{2, 30 * kSecond}, {1, 40 * kSecond}},
         1,
         true,
         30 * kSecond - kTenth},
        {"second mark beyond the item's end",
         100 * kSecond,
         100 * kSecond,
         {{1, 50 * kSecond}, {2, 120 * kSecond}},
         1,
         true,
         100 * kSecond - kTenth},
        {"duration unknown: the mark is the stop",
         0,
         0,
         {{4, 5 * kSecond}, {5, 9 * kSecond}},
         4,
         true,
         9 * kSecond - kTenth},
        {"second mark unset", 0, 240 * kSecond, {{1, 30 * kSecond}}, 1, false, 240 * kSecond - kTenth},
        {"first mark unset", 0, 240 * kSecond, {{2, 30 * kSecond}}, 1, false, 240 * kSecond - kTenth},
        {"loop 9 has no tenth mark", 0, 240 * kSecond, {{9, 30 * kSecond}}, 9, false, 240 * kSecond - kTenth},
        {"duration unknown, no loop", 0, 0, {{1, 5 * kSecond}}, 1, false, kNoStop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ItemClock clock;
        clock.TakeItem(0, c.end, 0);
        clock.ApplyGraphDuration(c.duration);
        clock.UpdateStopPosition();
        for (const Mark& m : c.marks) {
            clock.SetPosition(m.at);
            ASSERT_TRUE(clock.SetBookmark(m.n));
        }
        EXPECT_EQ(clock.CanLoop(c.loop), c.starts);
        EXPECT_EQ(clock.StartLoop(c.loop), c.starts);
        EXPECT_EQ(clock.LoopIndex(), c.starts ? c.loop : 0);
        EXPECT_EQ(clock.StopPosition(), c.stop);
    }
}

TEST(ItemClockTest, LoopStopMovesOnlyWhenTheLoopChanges)
{
    ItemClock clock = FourMinutesAt(30 * kSecond);
    clock.SetBookmark(1);
    clock.SetPosition(40 * kSecond);
    clock.SetBookmark(2);
    ASSERT_TRUE(clock.StartLoop(1));
    EXPECT_EQ(clock.StopPosition(), 40 * kSecond - kTenth);
    // Bookmark 2 moved while looping: the stored mark moves, the stop does not.
    clock.SetPosition(50 * kSecond);
    clock.SetBookmark(2);
    EXPECT_EQ(clock.StopPosition(), 40 * kSecond - kTenth);
    EXPECT_TRUE(clock.PastStop());
    ASSERT_TRUE(clock.StartLoop(1));
    EXPECT_EQ(clock.StopPosition(), 50 * kSecond - kTenth);

    EXPECT_TRUE(clock.ClearLoop());
    EXPECT_EQ(clock.LoopIndex(), 0);
    EXPECT_EQ(clock.StopPosition(), 240 * kSecond - kTenth);
    EXPECT_FALSE(clock.ClearLoop());             // nothing to clear
    EXPECT_EQ(clock.Bookmark(2), 50 * kSecond);  // the marks stay
}

TEST(ItemClockTest, ANewItemOrClosingForgetsMarksAndLoop)
{
    ItemClock clock = FourMinutesAt(30 * kSecond);
    clock.SetBookmark(1);
    clock.SetPosition(40 * kSecond);
    clock.SetBookmark(2);
    ASSERT_TRUE(clock.StartLoop(1));
    clock.TakeItem(0, 0, 240 * kSecond);  // even the same file again
    EXPECT_EQ(clock.LoopIndex(), 0);
    EXPECT_FALSE(clock.HasBookmark(1));
    EXPECT_FALSE(clock.HasBookmark(2));
    EXPECT_EQ(clock.Position(), 40 * kSecond);  // the graph may go on

    clock.SetBookmark(3);
    clock.UpdateStopPosition();
    clock.UpdateTimes();
    const int64_t stop = clock.StopPosition();
    clock.Close();
    EXPECT_FALSE(clock.HasItem());
    EXPECT_FALSE(clock.HasBookmark(3));
    // Without an item nothing is computed any more.
    clock.SetPosition(100 * kSecond);
    EXPECT_FALSE(clock.UpdateTimes());
    EXPECT_EQ(clock.ElapsedSeconds(), 40);
    clock.UpdateStopPosition();
    EXPECT_EQ(clock.StopPosition(), stop);
    EXPECT_FALSE(clock.FractionTarget(0.5).has_value());
}

}  // namespace
