#pragma once
// The messages between the player's engine (main thread) and its graph threads, typed
// like the threads' protocol (manager/Protocol.h): every code with its payload type,
// written once; the receiver adopts each payload at once with AppMsg. The engine posts
// ToGraph codes to a graph thread's message window; a graph thread posts FromGraph
// codes to the engine's window, which may be gone by then (the post then fails and the
// payload is freed on the graph thread).
#include <windows.h>

#include <dshow.h>

#include <cstdint>
#include <memory>
#include <string>

#include "manager/Protocol.h"

class CVideoRenderer;

// What to open on a new graph thread.
struct OpenRequest {
    std::wstring path;  // a file; for a DVD the volume ("" lets the builder find the disc)
    bool dvd = false;
    int64_t begin = 0;      // seeked to before the first run (100-ns units)
    int volume = 100;       // 0 to 100
    int rendererIndex = 0;  // the "VidRenderer" setting
    bool run = true;        // run once opened
    bool pause = false;     // otherwise paused once opened (the first picture shows)
};

// Codes to a graph thread.
enum class ToGraph : WPARAM {
    Run = 1,            // value 0
    Pause = 2,          // value 0
    Stop = 3,           // value 0
    Seek = 4,           // value 0; the target is the link's latest seek
    Volume = 5,         // value 0; the level is the link's
    Close = 6,          // value 0: release the graph and end
    DvdTitleMenu = 7,   // value 0
    DvdSelectAt = 8,    // value: the point in the video window (MAKELPARAM)
    DvdActivateAt = 9,  // value: the point in the video window (MAKELPARAM)
};

// Codes from a graph thread; every value or payload names the graph by its id.
enum class FromGraph : WPARAM {
    WantVideoWindow = 1,  // value: the graph id; answered through the link
    Opened = 2,           // OpenResult
    Event = 3,            // GraphEvent
    CommandFailed = 4,    // CommandResult
    Closed = 5,           // value: the graph id; the graph is released
};

// The end of an open, good or bad.
struct OpenResult {
    uint32_t graph = 0;
    HRESULT hr = S_OK;         // the open's result; on failure no graph is left
    HRESULT runResult = S_OK;  // the first Run's, when one was asked for
    int state = 0;             // CMediaGraph::State afterwards
    int64_t duration = -1;     // -1: unknown
    bool dvd = false;
    std::shared_ptr<CVideoRenderer> renderer;  // null without video
    HWND graphWindow = nullptr;                // where ToGraph codes go
};

// One event of the graph, with what the graph thread read right after it.
struct GraphEvent {
    uint32_t graph = 0;
    long code = 0;
    LONG_PTR param1 = 0;
    LONG_PTR param2 = 0;
    OAFilterState graphState = State_Running;  // the filter graph's state after the event
    int64_t duration = -1;                     // -1: unknown
};

// A command the graph refused or failed, with the state it left.
struct CommandResult {
    uint32_t graph = 0;
    ToGraph command = ToGraph::Run;
    HRESULT hr = S_OK;
    int state = 0;  // CMediaGraph::State afterwards
};

template <>
struct PayloadOf<FromGraph::Opened> {
    using type = OpenResult;
};
template <>
struct PayloadOf<FromGraph::Event> {
    using type = GraphEvent;
};
template <>
struct PayloadOf<FromGraph::CommandFailed> {
    using type = CommandResult;
};
template <>
struct PayloadCodesOf<FromGraph> {
    using type = PayloadCodes<FromGraph::Opened, FromGraph::Event, FromGraph::CommandFailed>;
};
template <>
struct PayloadCodesOf<ToGraph> {
    using type = PayloadCodes<>;
};
