#pragma once
// The puck's arithmetic that needs no window: the seek ring and the wheel.
#include <windows.h>

#include <cstdint>

// A press whose truncated distance from 53, 53 is 45 to 54 lies on the seek ring.
bool OnSeekRing(POINT p);
// The fraction of the item for a ring point, measured about 54, 54: 12 o'clock is 0,
// 9 o'clock 0.25, 6 o'clock 0.5, 3 o'clock 0.75.
double RingFraction(POINT p);

// Adds a wheel delta to the accumulator. Returns 0 while it stays within one notch;
// otherwise +1 (turned away from the user) or -1 (towards), and the accumulator is
// emptied: one action per message whatever the delta.
int WheelStep(int16_t& accumulator, int delta);
