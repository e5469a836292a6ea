#include "player/PuckGeometry.h"

#include <cmath>

namespace {

double ScaleOf(UINT dpi)
{
    return static_cast<double>(dpi) / kDesignDpi;
}

}  // namespace

bool OnSeekRing(POINT p, UINT dpi)
{
    const double scale = ScaleOf(dpi);
    const double dx = 53 * scale - p.x, dy = 53 * scale - p.y;
    const int d = static_cast<int>(std::sqrt(dy * dy + dx * dx) / scale);
    return d >= 45 && d <= 54;
}

double RingFraction(POINT p, UINT dpi)
{
    const double pi = 3.14159265358979323846;
    const double centre = 54 * ScaleOf(dpi);
    const double a = std::atan2(p.y - centre, p.x - centre) * 180.0 / pi;
    double theta = -a - 90.0;
    if (theta < 0) theta += 360.0;
    return theta / 360.0;
}

bool OnButton(const RECT& designRect, POINT p, UINT dpi)
{
    const RECT r = ScaleRectForDpi(designRect, dpi);
    return PtInRect(&r, p) != FALSE;
}

int WheelStep(int16_t& accumulator, int delta)
{
    accumulator = static_cast<int16_t>(accumulator + delta);
    if (accumulator > -120 && accumulator < 120) return 0;
    const int action = accumulator > 0 ? 1 : -1;
    accumulator = 0;
    return action;
}
