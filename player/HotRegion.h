#pragma once
#include <windows.h>

// A button of the puck: its id, its rectangle in client coordinates of the puck at 96
// dpi (right and bottom exclusive; PuckGeometry.h scales it) and whether it is held
// down.
struct HotRegion {
    int id;
    RECT rect;
    bool pressed;
};

enum HotRegionId : int {
    HOT_PLAYPAUSE = 1,
    HOT_REPEAT = 4,
    HOT_NEXT = 5,
    HOT_PREVIOUS = 6,
    HOT_SHUFFLE = 8,
};
