#include "player/ItemClock.h"

void ItemClock::TakeItem(int64_t begin, int64_t end, int64_t duration)
{
    ForgetMarks();
    hasItem_ = true;
    begin_ = begin;
    end_ = end;
    duration_ = duration;
}

void ItemClock::ResetPosition()
{
    position_ = 0;
    elapsed_ = 0;
    elapsedSeconds_ = 0;
    remainingSeconds_ = 0;
    shownRemainingSeconds_ = 0;
}

void ItemClock::Close()
{
    ForgetMarks();
    hasItem_ = false;
}

void ItemClock::ForgetMarks()
{
    loopIndex_ = 0;
    for (int64_t& mark : bookmarks_)
        mark = 0;
}

bool ItemClock::ApplyGraphDuration(int64_t fileDuration)
{
    const bool wasUnknown = duration_ == 0;
    duration_ = fileDuration;
    if (end_ > 0 && duration_ > end_) duration_ = end_;
    duration_ -= begin_;
    if (duration_ < 0) duration_ = 0;
    return wasUnknown && duration_ > 0;
}

void ItemClock::UpdateStopPosition()
{
    if (!hasItem_) return;
    stopPosition_ = kNoStop;
    if (loopIndex_ == 0 && duration_ <= 0) return;
    if (end_ > 0)
        stopPosition_ = end_;
    else if (duration_ > 0)
        stopPosition_ = begin_ + duration_;
    if (loopIndex_ != 0 && bookmarks_[loopIndex_ + 1] <= stopPosition_) stopPosition_ = bookmarks_[loopIndex_ + 1];
    stopPosition_ -= kTenthSecond;
}

bool ItemClock::UpdateTimes()
{
    if (!hasItem_) return false;
    int64_t elapsed = position_ - begin_;
    if (elapsed < 0) elapsed = 0;
    if (elapsed > duration_) elapsed = duration_;
    elapsed_ = elapsed;
    const auto elapsedSeconds = static_cast<int32_t>(elapsed / kSecond);
    const bool known = duration_ > 0;
    remainingSeconds_ = known ? static_cast<int32_t>((duration_ - elapsed) / kSecond) : 0;
    const auto shownRemaining = known ? static_cast<int32_t>((duration_ - elapsedSeconds * kSecond) / kSecond) : 0;
    if (elapsedSeconds == elapsedSeconds_ && shownRemaining == shownRemainingSeconds_) return false;
    elapsedSeconds_ = elapsedSeconds;
    shownRemainingSeconds_ = shownRemaining;
    return true;
}

bool ItemClock::AwayFromBegin() const
{
    return position_ < begin_ - kTenthSecond || position_ > begin_ + kTenthSecond;
}

std::optional<int64_t> ItemClock::FractionTarget(double fraction) const
{
    if (!hasItem_) return std::nullopt;
    const int64_t end = end_ ? end_ : begin_ + duration_;
    if (begin_ >= end) return std::nullopt;
    return begin_ + static_cast<int64_t>(static_cast<double>(end - begin_) * fraction);
}

int64_t ItemClock::ClampToItem(int64_t target) const
{
    if (target < begin_) target = begin_;
    if (end_ > 0 && target > end_) target = end_;
    return target;
}

bool ItemClock::SetBookmark(int n)
{
    if (!ValidBookmark(n) || position_ == 0) return false;  // 0 means "not set"
    bookmarks_[n] = position_;
    return true;
}

bool ItemClock::CanLoop(int n) const
{
    return n >= 1 && n <= kLastLoop && bookmarks_[n] != 0 && bookmarks_[n + 1] != 0;
}

bool ItemClock::StartLoop(int n)
{
    if (!CanLoop(n)) return false;
    loopIndex_ = n;
    UpdateStopPosition();
    return true;
}

bool ItemClock::ClearLoop()
{
    if (loopIndex_ == 0) return false;
    loopIndex_ = 0;
    UpdateStopPosition();
    return true;
}
