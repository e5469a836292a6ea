#pragma once
// DVD time codes (hours, minutes, seconds, frames) and the engine's 100-ns times. The
// navigator's time-code flags tell the frame rate: 25 frames a second on PAL discs,
// 30 otherwise (also when no rate is flagged).
#include <windows.h>

#include <dshow.h>
#include <dvdevcod.h>

#include <cstdint>

// 100-ns units in one frame: 400,000 at 25 frames a second, 333,333 at 30.
int64_t DvdFrameUnits(ULONG timeCodeFlags);
int64_t DvdTimeCodeToTime(const DVD_HMSF_TIMECODE& code, ULONG timeCodeFlags);
// Every field truncated; a negative time gives 0:00:00 frame 0, hours stop at 255 and
// frames at the last of the second (29 or 24).
DVD_HMSF_TIMECODE TimeToDvdTimeCode(int64_t time, ULONG timeCodeFlags);
// The time code an EC_DVD_CURRENT_HMSF_TIME event carries in its first parameter: the
// four bytes in memory order (hours first).
DVD_HMSF_TIMECODE DvdTimeCodeFromParam(LONG_PTR param);
LONG_PTR DvdTimeCodeToParam(const DVD_HMSF_TIMECODE& code);
