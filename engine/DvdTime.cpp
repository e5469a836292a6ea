#include "engine/DvdTime.h"

#include <cstring>

namespace {

constexpr int64_t kSecond = 10000000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;

}  // namespace

int64_t DvdFrameUnits(ULONG timeCodeFlags)
{
    return (timeCodeFlags & DVD_TC_FLAG_25fps) ? kSecond / 25 : kSecond / 30;
}

int64_t DvdTimeCodeToTime(const DVD_HMSF_TIMECODE& code, ULONG timeCodeFlags)
{
    const int64_t seconds = (int64_t{code.bHours} * 60 + code.bMinutes) * 60 + code.bSeconds;
    return seconds * kSecond + code.bFrames * DvdFrameUnits(timeCodeFlags);
}

DVD_HMSF_TIMECODE TimeToDvdTimeCode(int64_t time, ULONG timeCodeFlags)
{
    DVD_HMSF_TIMECODE code{};
    if (time <= 0) return code;
    const int64_t hours = time / kHour;
    if (hours > 255) {
        code.bHours = 255;
        return code;
    }
    int64_t rest = time % kHour;
    code.bHours = static_cast<BYTE>(hours);
    code.bMinutes = static_cast<BYTE>(rest / kMinute);
    rest %= kMinute;
    code.bSeconds = static_cast<BYTE>(rest / kSecond);
    // The frame units do not divide a second evenly: the last few units of a second
    // would count as a frame past the last one.
    const int64_t frameUnits = DvdFrameUnits(timeCodeFlags);
    const int64_t frames = (rest % kSecond) / frameUnits;
    const int64_t lastFrame = kSecond / frameUnits - 1;
    code.bFrames = static_cast<BYTE>(frames < lastFrame ? frames : lastFrame);
    return code;
}

DVD_HMSF_TIMECODE DvdTimeCodeFromParam(LONG_PTR param)
{
    const ULONG packed = static_cast<ULONG>(param);
    DVD_HMSF_TIMECODE code;
    std::memcpy(&code, &packed, sizeof code);
    return code;
}

LONG_PTR DvdTimeCodeToParam(const DVD_HMSF_TIMECODE& code)
{
    ULONG packed = 0;
    std::memcpy(&packed, &code, sizeof code);
    return static_cast<LONG_PTR>(packed);
}
