#include "player/MediaKeys.h"

#include <iterator>

namespace {

struct MediaKey {
    UINT key;
    int appCommand;
};
constexpr MediaKey kMediaKeys[] = {
    {VK_MEDIA_PLAY_PAUSE, APPCOMMAND_MEDIA_PLAY_PAUSE},
    {VK_MEDIA_STOP, APPCOMMAND_MEDIA_STOP},
    {VK_MEDIA_NEXT_TRACK, APPCOMMAND_MEDIA_NEXTTRACK},
    {VK_MEDIA_PREV_TRACK, APPCOMMAND_MEDIA_PREVIOUSTRACK},
};
// The ids of the hot keys: the first of a range the program uses for nothing else.
constexpr int kFirstHotKeyId = 0x5100;

}  // namespace

MediaAction MediaActionOf(int appCommand)
{
    switch (appCommand) {
        case APPCOMMAND_MEDIA_PLAY_PAUSE:
            return MediaAction::PlayPause;
        case APPCOMMAND_MEDIA_PLAY:
            return MediaAction::Play;
        case APPCOMMAND_MEDIA_PAUSE:
            return MediaAction::Pause;
        case APPCOMMAND_MEDIA_STOP:
            return MediaAction::Stop;
        case APPCOMMAND_MEDIA_NEXTTRACK:
            return MediaAction::Next;
        case APPCOMMAND_MEDIA_PREVIOUSTRACK:
            return MediaAction::Previous;
        case APPCOMMAND_VOLUME_UP:
            return MediaAction::VolumeUp;
        case APPCOMMAND_VOLUME_DOWN:
            return MediaAction::VolumeDown;
        case APPCOMMAND_VOLUME_MUTE:
            return MediaAction::Mute;
        default:
            return MediaAction::None;
    }
}

int AppCommandOfMediaKey(UINT key)
{
    for (const MediaKey& k : kMediaKeys)
        if (k.key == key) return k.appCommand;
    return 0;
}

int MediaHotKeys::Register(HWND window)
{
    Unregister();
    window_ = window;
    int count = 0;
    for (size_t i = 0; i < std::size(kMediaKeys); ++i) {
        if (RegisterHotKey(window, kFirstHotKeyId + static_cast<int>(i), MOD_NOREPEAT, kMediaKeys[i].key)) {
            registered_ |= 1u << i;
            ++count;
        }
    }
    return count;
}

void MediaHotKeys::Unregister()
{
    for (size_t i = 0; i < std::size(kMediaKeys); ++i)
        if (registered_ & (1u << i)) UnregisterHotKey(window_, kFirstHotKeyId + static_cast<int>(i));
    registered_ = 0;
    window_ = nullptr;
}

int MediaHotKeys::AppCommandOfHotKey(WPARAM id)
{
    if (id < static_cast<WPARAM>(kFirstHotKeyId) || id >= kFirstHotKeyId + std::size(kMediaKeys)) return 0;
    return kMediaKeys[id - kFirstHotKeyId].appCommand;
}
