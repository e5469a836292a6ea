#include "player/MediaControlsFeed.h"

namespace {

constexpr int64_t kSecond = 10'000'000;

}  // namespace

void MediaControlsFeed::Connect(MediaControls* controls)
{
    controls_ = controls;
    sent_.reset();
}

void MediaControlsFeed::Update(const State& now)
{
    if (!controls_) return;
    const bool all = !sent_;
    const bool trackChanged = all || sent_->track != now.track;
    if (trackChanged) controls_->SetTrack(now.track ? &*now.track : nullptr);
    // New controls show no picture, and clearing the track clears it there too.
    const std::shared_ptr<const CoverPicture> shown = all || (trackChanged && !now.track) ? nullptr : sent_->thumbnail;
    if (shown != now.thumbnail) {
        if (now.thumbnail) {
            controls_->SetThumbnail(now.thumbnail->bytes, now.thumbnail->mime);
        } else {
            controls_->SetThumbnail({}, std::string());
        }
    }
    const bool playbackChanged = all || sent_->playback != now.playback;
    if (playbackChanged) controls_->SetPlayback(now.playback);
    // A playing timeline runs on by itself in the controls; a pause, a seek or a new
    // length is told at once.
    const bool timelineChanged = all || playbackChanged || sent_->timeline.end != now.timeline.end ||
                                 sent_->timeline.position / kSecond != now.timeline.position / kSecond;
    if (timelineChanged) controls_->SetTimeline(now.timeline);
    if (all || sent_->repeat != now.repeat) controls_->SetRepeat(now.repeat);
    if (all || sent_->shuffle != now.shuffle) controls_->SetShuffle(now.shuffle);

    const MediaTimeline keptTimeline = timelineChanged ? now.timeline : sent_->timeline;
    sent_ = now;
    sent_->timeline = keptTimeline;
}
