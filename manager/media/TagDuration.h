#pragma once
// Durations that media headers give, as the rest of the program keeps them: signed
// counts of 100-ns units, 0 when the headers give none.
#include <cstdint>

constexpr int64_t kUnitsPerSecond = 10'000'000;
// A header that claims more is not believed: nothing plays for ten years, and staying
// this far below the 64-bit limit leaves room for any sum of durations.
constexpr int64_t kMaxMediaDuration = int64_t{10} * 366 * 24 * 3600 * kUnitsPerSecond;

// count ticks of a clock running at perSecond ticks a second, in 100-ns units rounded
// down; 0 when perSecond is 0 or the result is above kMaxMediaDuration.
inline int64_t TicksToDuration(uint64_t count, uint32_t perSecond)
{
    if (perSecond == 0) return 0;
    const uint64_t seconds = count / perSecond;
    if (seconds > static_cast<uint64_t>(kMaxMediaDuration / kUnitsPerSecond)) return 0;
    // The remainder is below 2^32, so its product with 10^7 fits 64 bits.
    const uint64_t fraction = count % perSecond * static_cast<uint64_t>(kUnitsPerSecond) / perSecond;
    const int64_t duration = static_cast<int64_t>(seconds) * kUnitsPerSecond + static_cast<int64_t>(fraction);
    return duration <= kMaxMediaDuration ? duration : 0;
}
