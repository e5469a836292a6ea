#pragma once
// The one private message between the player (main thread) and the manager thread,
// with every code and the payload each one carries. The sender allocates the payload;
// the receiver adopts it into a std::unique_ptr at once, also for codes it ignores; a
// failed post deletes it on the sending side.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr UINT WM_APPMSG = WM_APP + 0x37;     // WPARAM code, LPARAM payload
constexpr UINT WM_GRAPHNOTIFY = WM_APP + 1;   // filter graph events to the player window

// Codes posted to the manager thread.
enum : WPARAM {
    APPMSG_QUIT = 0,              // LPARAM 0
    APPMSG_PLAYFILES = 1,         // FileList*
    APPMSG_NEXT = 2,              // wrap flag (the player's repeat mode, or 2)
    APPMSG_STOPPED = 4,           // 0
    APPMSG_PREVIOUS = 5,          // 2
    APPMSG_START = 6,             // 0
    APPMSG_SHOWMANAGER = 7,       // 0
    APPMSG_SHUFFLECHANGED = 30,   // new shuffle state, unused by the receiver
    APPMSG_DURATION = 40,         // int64_t*
};

// Codes to the player window.
enum : WPARAM {
    APPMSG_PLAY = 2,              // NowPlaying*, or 0 when nothing is left
    APPMSG_MANAGERSTATE = 7,      // 1 opened, 0 closed (sent), 2 switched to player (sent)
    APPMSG_TOGGLECONTROL = 10,    // 0
    APPMSG_MANAGERACTIVATE = 20,  // 1 activated, 0 deactivated
    APPMSG_FOLLOWMOVE = 50,       // 0; the move is in MoveLink
    APPMSG_FOLLOWMOVEEND = 51,    // 0
};

// Codes to other windows of the manager thread.
enum : WPARAM {
    APPMSG_SHOWCURRENT = 0,       // manager frame to itself
    APPMSG_ENDLABELEDIT = 91,     // in-place edit to the tab control: 1 commit, 0 cancel
    APPMSG_CLOSESHEET = 0,        // to the preferences sheet: LPARAM is the result
};

constexpr UINT ID_PLAYER_STOP = 32777;  // posted by the model when the queue empties while playing

using FileList = std::vector<std::wstring>;

// The item to play, built by the manager thread and owned by the player afterwards.
struct NowPlaying {
    int64_t duration = 0;  // 100-ns units; 0 = not measured
    int64_t begin = 0;     // offset in the file
    int64_t end = 0;       // 0 = to the end of the file
    std::wstring path;
    std::wstring title;
};

// Posts a message whose LPARAM carries payload; on failure the payload is freed here.
template <class T>
bool PostPayload(HWND hwnd, UINT msg, WPARAM code, std::unique_ptr<T> payload)
{
    if (!PostMessageW(hwnd, msg, code, reinterpret_cast<LPARAM>(payload.get()))) return false;
    payload.release();
    return true;
}

// Adopts the payload of a received message, also for codes that ignore it.
template <class T>
std::unique_ptr<T> AdoptPayload(LPARAM lp)
{
    return std::unique_ptr<T>(reinterpret_cast<T*>(lp));
}
