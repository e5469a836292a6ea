#pragma once
// The one private message between the threads (the player's main thread, the manager
// thread and the readers of added files): every code, per receiver, with the payload
// it carries, written once. Posting a payload of the wrong type for a code does not
// compile. The sender allocates; the receiver adopts the payload with AppMsg, in one
// place, also for codes it ignores and for messages still queued when its thread ends;
// a failed post frees it on the sending side.
#include "manager/media/CoverChoice.h"
#include "manager/media/MediaInfo.h"
#include "manager/model/NowPlaying.h"

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

constexpr UINT WM_APPMSG = WM_APP + 0x37;  // WPARAM code, LPARAM payload or value

using FileList = std::vector<std::wstring>;

// What a reader of added files found in path number index of the add with this ticket:
// the entries the path gives, in order (one for a media file, one per track for a CUE
// sheet, none for a sheet that cannot be read).
struct FileEntries {
    uint64_t add = 0;
    size_t index = 0;
    std::vector<MediaFields> entries;
};
using FileReads = std::vector<FileEntries>;

// What the paths of the add with this ticket stand for (PathExpansion): the files to
// read, in order, and how many entries of playlist files were left out as on the web.
struct ExpandedAdd {
    uint64_t add = 0;
    std::vector<MediaFields> items;
    size_t remote = 0;
};

// A list written to a playlist file: error 0, or the system's error code of the failure.
struct SavedList {
    std::wstring path;
    uint32_t error = 0;
};

// Codes to the manager thread.
enum class ToManager : WPARAM {
    Quit = 0,             // value 0
    PlayFiles = 1,        // FileList
    Next = 2,             // value: wrap flag (the player's repeat mode, or 2)
    OpenFailed = 3,       // ItemReport of the item that could not be opened, with the repeat mode
    Stopped = 4,          // ItemReport of the item stopped or failed, or none after Stop
    Previous = 5,         // value 2
    Start = 6,            // value 0
    ShowManager = 7,      // value 0
    Resume = 8,           // value 0: a start without files shows where the last run left off
    Opened = 9,           // ItemReport of the item that opened
    ShuffleChanged = 30,  // value: the new shuffle state
    PlayState = 31,       // value: 1 the player plays, 0 it does not (paused, stopped, nothing)
    Duration = 40,        // ItemReport with the measured duration
    Position = 41,        // ItemReport with where the item stands; ticket 0: nothing is current
    FilesRead = 80,       // FileReads: a batch of what the readers of added files read
    AddExpanded = 81,     // ExpandedAdd: the files an add's folders and playlist files stand for
    ListSaved = 82,       // SavedList: a list was written to a file, or could not be
};

// Codes to the player window.
enum class ToPlayer : WPARAM {
    Play = 2,              // NowPlaying, or none when nothing is left
    ManagerState = 7,      // value: 1 opened, 0 closed, 2 switched to player
    ToggleControl = 10,    // value 0
    ManagerActivate = 20,  // value: 1 activated, 0 deactivated
    FollowMove = 50,       // value 0; the move is in the shared MoveLink
    FollowMoveEnd = 51,    // value 0
    ApplyPrefs = 61,       // PrefsChange applied by a preferences page
    CoverRead = 70,        // CoverRead: the cover picture of a file, read on a job thread
    // Value 0, sent (not posted), also by measuring tools from other processes: answers
    // how often the puck's picture went to its window so far.
    CountPuckUpdates = 90,
};

// The cover picture of the file at path; no bytes: it has none, or cannot be read.
struct CoverRead {
    std::wstring path;
    CoverPicture picture;
};

// What one preferences page applied: the player takes the marked groups, saves them
// in the registry and redraws.
struct PrefsChange {
    bool appearance = false;  // playerColor and wheelSeeking
    uint32_t playerColor = 0;
    int32_t wheelSeeking = 0;
    bool renderer = false;  // vidRenderer
    int32_t vidRenderer = 0;
};

// Codes to the open preferences sheet (either thread).
enum class ToSheet : WPARAM {
    Close = 0,  // value: the sheet's result; it ends as its Cancel would
};

// Codes the manager window posts to itself (manager thread).
enum class ToManagerFrame : WPARAM {
    ShowCurrent = 0,   // value 0: scroll the current item into view
    UpdateStatus = 1,  // value 0: sum up the shown list in the status line
};

// Codes the in-place tab editor posts to the tab control (manager thread).
enum class ToTabs : WPARAM {
    EndLabelEdit = 91,  // value: 1 commit, 0 cancel
};

// The payload type of each code; void: the LPARAM is a plain value.
template <auto Code>
struct PayloadOf {
    using type = void;
};
template <>
struct PayloadOf<ToManager::PlayFiles> {
    using type = FileList;
};
template <>
struct PayloadOf<ToManager::Stopped> {
    using type = ItemReport;
};
template <>
struct PayloadOf<ToManager::OpenFailed> {
    using type = ItemReport;
};
template <>
struct PayloadOf<ToManager::Opened> {
    using type = ItemReport;
};
template <>
struct PayloadOf<ToManager::Duration> {
    using type = ItemReport;
};
template <>
struct PayloadOf<ToManager::Position> {
    using type = ItemReport;
};
template <>
struct PayloadOf<ToManager::FilesRead> {
    using type = FileReads;
};
template <>
struct PayloadOf<ToManager::AddExpanded> {
    using type = ExpandedAdd;
};
template <>
struct PayloadOf<ToManager::ListSaved> {
    using type = SavedList;
};
template <>
struct PayloadOf<ToPlayer::Play> {
    using type = NowPlaying;
};
template <>
struct PayloadOf<ToPlayer::ApplyPrefs> {
    using type = PrefsChange;
};
template <>
struct PayloadOf<ToPlayer::CoverRead> {
    using type = CoverRead;
};
template <auto Code>
using PayloadType = typename PayloadOf<Code>::type;

// Every code of a receiver that carries a payload: the receiver's one place of adoption
// frees these when a handler does not take them.
template <auto... Codes>
struct PayloadCodes {
    using Deleter = void (*)(void*);
    template <class Enum>
    static Deleter DeleterFor(Enum code)
    {
        Deleter d = nullptr;
        static_cast<void>(code);  // a receiver may have no payload codes
        ((code == Codes ? (d = &Delete<Codes>, 0) : 0), ...);
        return d;
    }

private:
    template <auto Code>
    static void Delete(void* p)
    {
        delete static_cast<PayloadType<Code>*>(p);
    }
};
template <class Enum>
struct PayloadCodesOf;
template <>
struct PayloadCodesOf<ToManager> {
    using type = PayloadCodes<ToManager::PlayFiles, ToManager::Stopped, ToManager::OpenFailed, ToManager::Opened,
                              ToManager::Duration, ToManager::Position, ToManager::FilesRead, ToManager::AddExpanded,
                              ToManager::ListSaved>;
};
template <>
struct PayloadCodesOf<ToPlayer> {
    using type = PayloadCodes<ToPlayer::Play, ToPlayer::ApplyPrefs, ToPlayer::CoverRead>;
};

template <>
struct PayloadCodesOf<ToManagerFrame> {
    using type = PayloadCodes<>;
};
template <>
struct PayloadCodesOf<ToTabs> {
    using type = PayloadCodes<>;
};
template <>
struct PayloadCodesOf<ToSheet> {
    using type = PayloadCodes<>;
};

// Posts a code with its payload (null is allowed where the code says "or none"); on
// failure the payload is freed here.
template <auto Code, class T, std::enable_if_t<std::is_same_v<T, PayloadType<Code>>, int> = 0>
bool PostAppMsg(HWND to, std::unique_ptr<T> payload)
{
    if (!to || !PostMessageW(to, WM_APPMSG, static_cast<WPARAM>(Code), reinterpret_cast<LPARAM>(payload.get())))
        return false;
    payload.release();
    return true;
}

// Posts a code that carries a plain value.
template <auto Code, std::enable_if_t<std::is_void_v<PayloadType<Code>>, int> = 0>
bool PostAppMsg(HWND to, LPARAM value = 0)
{
    return to && PostMessageW(to, WM_APPMSG, static_cast<WPARAM>(Code), value);
}

// A received WM_APPMSG with its payload adopted at construction: whatever the handler
// does not Take is freed with the message.
template <class Enum>
class AppMsg {
public:
    AppMsg(WPARAM wp, LPARAM lp)
        : code_(static_cast<Enum>(wp)),
          value_(lp),
          payload_(nullptr, PayloadCodesOf<Enum>::type::DeleterFor(static_cast<Enum>(wp)))
    {
        if (payload_.get_deleter()) payload_.reset(reinterpret_cast<void*>(lp));
    }

    Enum Code() const { return code_; }
    // The plain value of a code without a payload.
    LPARAM Value() const { return value_; }

    // The payload of this code (null when the sender sent none); the caller owns it.
    template <Enum C>
    std::unique_ptr<PayloadType<C>> Take()
    {
        static_assert(!std::is_void_v<PayloadType<C>>, "this code carries a value, not a payload");
        if (code_ != C || !payload_) return nullptr;
        return std::unique_ptr<PayloadType<C>>(static_cast<PayloadType<C>*>(payload_.release()));
    }

private:
    Enum code_;
    LPARAM value_;
    std::unique_ptr<void, void (*)(void*)> payload_;
};
