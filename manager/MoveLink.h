#pragma once
// The record by which a moving video or manager window drags the pinned puck along.
#include <cstdint>

struct MoveLink {
    int32_t dx = 0;  // left of the moving window minus left of the player, at the start
    int32_t dy = 0;
    int32_t x = 0;  // current left and top of the moving window
    int32_t y = 0;
};
