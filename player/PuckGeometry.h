#pragma once
// The puck's arithmetic that needs no window: the seek ring, the buttons and the wheel.
// The geometry is designed at 96 dpi; points are client pixels of a puck drawn at dpi.
#include "fw/Dpi.h"

#include <windows.h>

#include <cstdint>

// A press whose truncated distance from 53, 53 (at 96 dpi; a distance at another dpi is
// measured in 96-dpi pixels) is 45 to 54 lies on the seek ring.
bool OnSeekRing(POINT p, UINT dpi = kDesignDpi);
// The fraction of the item for a ring point, measured about 54, 54: 12 o'clock is 0,
// 9 o'clock 0.25, 6 o'clock 0.5, 3 o'clock 0.75.
double RingFraction(POINT p, UINT dpi = kDesignDpi);
// Whether a client point lies on a button whose rectangle is designed at 96 dpi (right
// and bottom exclusive).
bool OnButton(const RECT& designRect, POINT p, UINT dpi);

// Adds a wheel delta to the accumulator. Returns 0 while it stays within one notch;
// otherwise +1 (turned away from the user) or -1 (towards), and the accumulator is
// emptied: one action per message whatever the delta.
int WheelStep(int16_t& accumulator, int delta);
