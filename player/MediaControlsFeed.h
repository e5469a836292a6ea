#pragma once
// Keeps the system's media controls in step with the player: the player hands over
// what it stands at as often as it likes (every tick of its timer, and at once after a
// change), and only what changed goes on to the controls; the position when its
// whole second changes, or with the length or the state. Main thread only.
#include "manager/media/CoverChoice.h"
#include "player/MediaControls.h"

#include <memory>
#include <optional>

class MediaControlsFeed {
public:
    struct State {
        MediaPlayback playback = MediaPlayback::Closed;
        std::optional<MediaTrack> track;  // none: nothing is current
        MediaTimeline timeline;
        int repeat = 0;
        bool shuffle = false;
        // The current track's picture, told apart from the one sent by its object; null:
        // none.
        std::shared_ptr<const CoverPicture> thumbnail;
    };

    // The controls to feed, or null for none; everything goes to new controls at the
    // next Update.
    void Connect(MediaControls* controls);
    void Update(const State& now);

private:
    MediaControls* controls_ = nullptr;
    std::optional<State> sent_;
};
