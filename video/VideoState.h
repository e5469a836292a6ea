#pragma once
// Video window state shared by the player and the video window. Main thread only.
#include <windows.h>

class CVideoWnd;

extern CVideoWnd* VideoWnd;  // the video window, or null
extern bool FullScreen;
extern float ZoomFactor;     // 1.0 = the display size
extern POINT VideoCentre;    // centre of the windowed video window; -1, -1 not set
extern bool VideoOnTop;

// One zoom step in or out: passes exactly through 1.0, never reaches 0.
float ZoomStep(float factor, bool zoomIn);
