#include "player/PuckGeometry.h"

#include <cmath>

bool OnSeekRing(POINT p)
{
    const double dx = 53 - p.x, dy = 53 - p.y;
    const int d = static_cast<int>(std::sqrt(dy * dy + dx * dx));
    return d >= 45 && d <= 54;
}

double RingFraction(POINT p)
{
    const double pi = 3.14159265358979323846;
    const double a = std::atan2(double(p.y - 54), double(p.x - 54)) * 180.0 / pi;
    double theta = -a - 90.0;
    if (theta < 0) theta += 360.0;
    return theta / 360.0;
}

int WheelStep(int16_t& accumulator, int delta)
{
    accumulator = static_cast<int16_t>(accumulator + delta);
    if (accumulator > -120 && accumulator < 120) return 0;
    const int action = accumulator > 0 ? 1 : -1;
    accumulator = 0;
    return action;
}
