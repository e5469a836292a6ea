#pragma once
// The video window's state that outlives the window: the player keeps it (it loads and
// saves the centre and the topmost flag with its settings) and hands it to each video
// window it makes. Main thread only.
#include <windows.h>

struct VideoState {
    bool fullScreen = false;
    float zoomFactor = 1.0f;  // 1.0 = the display size
    POINT centre = {-1, -1};  // centre of the windowed video window; -1, -1 not set
    bool onTop = false;
};

// One zoom step in or out: passes exactly through 1.0, never reaches 0.
float ZoomStep(float factor, bool zoomIn);
