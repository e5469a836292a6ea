#include "player/MediaControls.h"

bool PostMediaRequest(HWND player, MediaRequest request, LPARAM value)
{
    return player && PostMessageW(player, WM_MEDIAREQUEST, static_cast<WPARAM>(request), value);
}
