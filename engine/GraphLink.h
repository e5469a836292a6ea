#pragma once
// What the player's engine (main thread) and one graph thread share besides their
// messages: the position the graph thread samples, the latest seek and volume asked
// for, and the answer to the graph's request for a video window. Each field has one
// writer. A newer request replaces an older one that was not carried out yet, so a
// burst of seeks (a drag along the ring) costs the graph one seek, not one each.
// The engine and the thread hold it together: a thread left to itself never touches
// anything of the engine's but this.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "fw/ScopedHandle.h"

struct GraphLink {
    GraphLink() : videoWindowReady(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

    // Written by the graph thread.
    std::atomic<int64_t> position{0};      // 100-ns units, sampled while the graph exists
    std::atomic<uint32_t> seekApplied{0};  // the serial of the last seek carried out
    std::atomic<bool> threadEnded{false};  // the graph is released; the thread is leaving

    // Written by the engine.
    std::atomic<int64_t> seekTarget{0};
    std::atomic<uint32_t> seekSerial{0};  // raised after seekTarget is written
    std::atomic<int> volume{100};
    std::atomic<bool> closeRequested{false};  // the engine no longer wants this graph
    // The answer to FromGraph::WantVideoWindow: the window (or null), then the event set.
    std::atomic<HWND> videoWindow{nullptr};
    UniqueHandle videoWindowReady;
};
