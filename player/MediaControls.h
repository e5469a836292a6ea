#pragma once
// The system's media transport controls (the media overlay of Windows 10 and later,
// which also takes the media keys while another program has the focus), as the player
// sees them. The application hands the player an implementation; where the system has
// none, Attach fails and the player goes on without it. Main thread only, except
// PostMediaRequest, which the system's threads call.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// What the controls show of the current item.
struct MediaTrack {
    std::wstring title;
    std::wstring artist;
    std::wstring album;
    std::wstring path;  // the medium's file, for its cover picture; empty: none (a disc)

    bool operator==(const MediaTrack& o) const
    {
        return title == o.title && artist == o.artist && album == o.album && path == o.path;
    }
    bool operator!=(const MediaTrack& o) const { return !(*this == o); }
};

enum class MediaPlayback { Closed, Changing, Stopped, Playing, Paused };

// The current item's timeline in 100-ns units, from its begin: 0 to its length.
struct MediaTimeline {
    int64_t end = 0;  // 0: not known
    int64_t position = 0;
};

// What the user asked for through the controls. WM_MEDIAREQUEST carries it to the
// player window in its WPARAM, with a value in its LPARAM: Seek the position in
// milliseconds from the item's begin, Repeat the mode (0 off, 1 one, 2 all), Shuffle
// 1 or 0; the others carry 0.
enum class MediaRequest : WPARAM { Play, Pause, Stop, Next, Previous, Seek, Repeat, Shuffle };
constexpr UINT WM_MEDIAREQUEST = WM_APP + 0x38;

// Posts a request to the player window; never sends, since the system calls on threads
// of its own. Any thread.
bool PostMediaRequest(HWND player, MediaRequest request, LPARAM value = 0);

class MediaControls {
public:
    virtual ~MediaControls() = default;

    // Connects to the system's controls for window, enables the buttons and posts what
    // the user asks for to window as WM_MEDIAREQUEST. False where the system has no such
    // controls.
    virtual bool Attach(HWND window) = 0;
    // Disconnects; no request is posted after it returns.
    virtual void Detach() = 0;

    // The player's changes. Track null: nothing is current.
    virtual void SetPlayback(MediaPlayback state) = 0;
    virtual void SetTrack(const MediaTrack* track) = 0;
    virtual void SetTimeline(const MediaTimeline& timeline) = 0;
    virtual void SetRepeat(int mode) = 0;
    virtual void SetShuffle(bool on) = 0;
    // The current track's picture: the bytes of an image of the MIME type mime (JPEG,
    // PNG, ...). No bytes: none. A track set afresh (or none) keeps the picture shown
    // until this says otherwise, except that clearing the track clears it too.
    virtual void SetThumbnail(const std::vector<uint8_t>& bytes, const std::string& mime) = 0;
};
