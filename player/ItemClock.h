#pragma once
// Where playback stands inside the current item, with no window and no engine: the
// item's slice of its file, its duration, the last known position, the stop position
// the tracking timer compares it with, the whole seconds the puck shows, the nine
// bookmarks and the A-B loop. The player window asks the engine and hands the answers
// here; every rule about these values lives in this class.
// Times are absolute file positions in 100-ns units unless a name says otherwise.
// Main thread only (it belongs to the player window).
#include <cstdint>
#include <optional>

class ItemClock {
public:
    static constexpr int64_t kSecond = 10000000;
    // The player ends an item (or goes round its loop) this much before its end, and
    // keeps the graph's position when a new slice of the same file begins this close.
    static constexpr int64_t kTenthSecond = 1000000;
    static constexpr int64_t kNoStop = INT64_MAX;
    static constexpr int kBookmarkCount = 9;  // bookmarks 1 to 9
    static constexpr int kLastLoop = 8;       // loop n runs from bookmark n to n + 1

    // A new item: its slice [begin, end) of the file (end 0: to the file's end) and the
    // duration known so far (0: not measured). The bookmarks and the loop are forgotten;
    // the position stays, since the graph may go on playing the same file.
    void TakeItem(int64_t begin, int64_t end, int64_t duration);
    // The item's file was opened anew: position and times start from 0.
    void ResetPosition();
    // No current item any more (closed, or its file could not be opened): bookmarks and
    // loop are forgotten and the stop position and times are no longer computed. The
    // last position stays.
    void Close();
    bool HasItem() const { return hasItem_; }

    // The graph's duration of the whole file, or, when the graph could not say, the
    // duration held so far: clamped to the slice's end and made relative to its begin.
    // True when the duration was unknown and is now known (the manager is told).
    bool ApplyGraphDuration(int64_t fileDuration);
    // The stop position from the slice, the duration and the loop (kNoStop: none).
    void UpdateStopPosition();
    // Elapsed time and whole seconds from the position; true when the time line (the
    // elapsed seconds and ShownRemainingSeconds) changed. Nothing without an item.
    bool UpdateTimes();

    void SetPosition(int64_t position) { position_ = position; }
    // The position lies more than 0.1 s away from the item's begin.
    bool AwayFromBegin() const;
    // Where a seek to a fraction of the slice (0 its begin, 1 its end) goes; none without
    // an item or when the slice is empty.
    std::optional<int64_t> FractionTarget(double fraction) const;
    // A seek target kept within the slice (the end only when the item has one).
    int64_t ClampToItem(int64_t target) const;
    // Past the stop position: the item, or the loop's round, is over.
    bool PastStop() const { return position_ > stopPosition_; }

    // Bookmark n (1 to 9) at the position; false when the position is 0 ("not set").
    bool SetBookmark(int n);
    int64_t Bookmark(int n) const { return ValidBookmark(n) ? bookmarks_[n] : 0; }
    bool HasBookmark(int n) const { return Bookmark(n) != 0; }
    // Loop n (1 to 8) needs bookmarks n and n + 1.
    bool CanLoop(int n) const;
    // Starts loop n and moves the stop position to bookmark n + 1 when that comes
    // sooner; false (nothing changes) when CanLoop(n) is false. The caller seeks to
    // bookmark n.
    bool StartLoop(int n);
    // False when no loop was set.
    bool ClearLoop();
    int LoopIndex() const { return loopIndex_; }

    int64_t Begin() const { return begin_; }
    int64_t End() const { return end_; }
    int64_t Duration() const { return duration_; }
    int64_t Position() const { return position_; }
    int64_t StopPosition() const { return stopPosition_; }
    int64_t Elapsed() const { return elapsed_; }
    int32_t ElapsedSeconds() const { return elapsedSeconds_; }
    int32_t RemainingSeconds() const { return remainingSeconds_; }
    // What the time line and the ring show. The remaining seconds are counted from the
    // whole second shown as elapsed, so that both sides of the line change at the same
    // moment, once a second, whatever fraction of a second the duration has (counted
    // from the exact position they would change at two moments of every second); the
    // ring stands at that whole second, so that it moves with the line.
    int32_t ShownRemainingSeconds() const { return shownRemainingSeconds_; }
    int64_t ShownElapsed() const { return static_cast<int64_t>(elapsedSeconds_) * kSecond; }

private:
    static bool ValidBookmark(int n) { return n >= 1 && n <= kBookmarkCount; }
    void ForgetMarks();

    bool hasItem_ = false;
    int64_t begin_ = 0;
    int64_t end_ = 0;       // 0: the end of the file
    int64_t duration_ = 0;  // playable length from begin; 0: not measured
    int64_t position_ = 0;
    int64_t stopPosition_ = kNoStop;
    int64_t elapsed_ = 0;  // position - begin, within 0 ... duration
    int32_t elapsedSeconds_ = 0;
    int32_t remainingSeconds_ = 0;
    int32_t shownRemainingSeconds_ = 0;
    int64_t bookmarks_[kBookmarkCount + 1] = {};  // index 1 to 9; 0 = not set
    int loopIndex_ = 0;                           // 0: no loop
};
