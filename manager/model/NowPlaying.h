#pragma once
// The item to play, built by the model and owned by the player afterwards.
#include <cstdint>
#include <string>

struct NowPlaying {
    int64_t duration = 0;  // 100-ns units; 0 = not measured
    int64_t begin = 0;     // offset in the file
    int64_t end = 0;       // 0 = to the end of the file
    std::wstring path;
    std::wstring title;
    std::wstring artist;
    std::wstring album;
    // Names this play among all the model has sent: reports about the item (its
    // measured duration, a failed open) carry it back, so one that arrives after the
    // user has moved on is recognised as stale.
    uint64_t ticket = 0;
    // Shown paused at `at` (a position in the file) instead of played from its begin:
    // the entry the last run left off at.
    bool paused = false;
    int64_t at = 0;
};

// What the player reports about one item it was given (codes 4 and 40).
struct ItemReport {
    uint64_t ticket = 0;   // the NowPlaying's ticket
    int64_t duration = 0;  // code 40: the measured duration, 100-ns units
    int32_t repeat = 0;    // code 3: the player's repeat mode (2: the queue wraps)
    int64_t position = 0;  // code 41: where playback stands in the file, 100-ns units
    int32_t error = 0;     // code 3: why it could not be opened (an HRESULT)
};
