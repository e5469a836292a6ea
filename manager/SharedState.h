#pragma once
// The only data both threads touch without a message. The player (main thread) writes
// the shuffle flag, the repeat mode and the Show Control flag; the manager thread reads
// them (the model's next entry, the manager window's check marks). The player also
// keeps its colour, wheel step and renderer here, which the preferences sheet starts
// from on whichever thread it runs. A moving video or manager window installs and
// updates the MoveLink record from its own thread; the player reads it on code 50 and
// takes it away on code 51. Everything else crosses threads as a WM_APPMSG. The
// application object makes the one instance and hands it to both sides.
#include "manager/MoveLink.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class SharedState {
public:
    SharedState() = default;
    SharedState(const SharedState&) = delete;
    SharedState& operator=(const SharedState&) = delete;

    std::atomic<bool> shuffle{false};
    std::atomic<int> repeat{0};  // 0 off, 1 repeat one, 2 repeat all
    std::atomic<bool> showControl{false};
    // Whether the player plays; the manager window's taskbar button starts from it.
    std::atomic<bool> playing{false};
    // Written by the player whenever they change, read by the preferences sheet.
    std::atomic<uint32_t> playerColor{0};  // opaque ARGB
    std::atomic<int32_t> wheelSeeking{0};  // seconds per wheel notch
    std::atomic<int32_t> vidRenderer{0};   // 0 EVR, 1 VMR-9, 2 VMR-7

    // MoveLink: the record's lifetime and fields are only ever touched under one lock,
    // so the player never reads a record that a new move has already replaced.
    // Installs a new record, dropping the previous one if any.
    void InstallMoveLink(const MoveLink& link);
    // Updates the current position of the installed record; false when there is none.
    bool UpdateMoveLink(int32_t x, int32_t y);
    // Copies the installed record; false when there is none.
    bool ReadMoveLink(MoveLink& out) const;
    // Takes the record away, leaving none; false when there was none.
    bool TakeMoveLink(MoveLink& out);

private:
    mutable std::mutex moveLock_;
    std::unique_ptr<MoveLink> moveLink_;
};
