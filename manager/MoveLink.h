#pragma once
// The record by which a moving video or manager window drags the pinned puck along:
// the mover installs it at the start of a move and updates it while moving (any
// thread); the player reads it on code 50 and takes it away on code 51 (main thread).
// The pointer is swapped atomically and every access to the record's fields and its
// lifetime happens under one lock, so the player never reads a record that a new move
// has already freed.
#include <cstdint>
#include <memory>

struct MoveLink {
    int32_t dx = 0;  // left of the moving window minus left of the player, at the start
    int32_t dy = 0;
    int32_t x = 0;   // current left and top of the moving window
    int32_t y = 0;
};

// Installs a new record, freeing the previous one if any.
void InstallMoveLink(std::unique_ptr<MoveLink> link);
// Updates the current position of the installed record; false when there is none.
bool UpdateMoveLink(int32_t x, int32_t y);
// Copies the installed record; false when there is none.
bool ReadMoveLink(MoveLink& out);
// Takes the record away, leaving none.
std::unique_ptr<MoveLink> TakeMoveLink();
