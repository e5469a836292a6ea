#pragma once
// The keyboard's media keys and the system's application commands (WM_APPCOMMAND),
// as the player's own commands, in every window of the program; and the global hot
// keys that stand in for the system media controls where those are missing.
#include <windows.h>

// What an application command does in the player.
enum class MediaAction { None, PlayPause, Play, Pause, Stop, Next, Previous, VolumeUp, VolumeDown, Mute };

MediaAction MediaActionOf(int appCommand);
// The application command a media virtual key stands for (VK_MEDIA_PLAY_PAUSE,
// VK_MEDIA_STOP, VK_MEDIA_NEXT_TRACK, VK_MEDIA_PREV_TRACK), else 0.
int AppCommandOfMediaKey(UINT key);

// The media keys as global hot keys of one window: each one another program does not
// already hold. Main thread only.
class MediaHotKeys {
public:
    MediaHotKeys() = default;
    MediaHotKeys(const MediaHotKeys&) = delete;
    MediaHotKeys& operator=(const MediaHotKeys&) = delete;
    ~MediaHotKeys() { Unregister(); }

    // Registers the four media keys for window; a key already taken is left to its
    // owner, silently. Returns how many were registered.
    int Register(HWND window);
    void Unregister();
    // The application command of a WM_HOTKEY's id, or 0 when it is not one of these.
    static int AppCommandOfHotKey(WPARAM id);

private:
    HWND window_ = nullptr;
    unsigned registered_ = 0;  // bit i: key i of the table is registered
};
