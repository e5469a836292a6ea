#include "settings/PuckColors.h"

#include <shlwapi.h>

namespace {

DWORD ToArgb(COLORREF c, BYTE alpha)
{
    return static_cast<DWORD>(alpha) << 24 | static_cast<DWORD>(GetRValue(c)) << 16 |
           static_cast<DWORD>(GetGValue(c)) << 8 | GetBValue(c);
}

}  // namespace

PuckColors DeriveColours(COLORREF c)
{
    PuckColors set;
    set.base = ToArgb(c, 0xFF);
    set.baseTranslucent = ToArgb(c, 0xBF);

    WORD hue = 0, luminance = 0, saturation = 0;
    ColorRGBToHLS(c, &hue, &luminance, &saturation);
    set.hue = hue;
    set.saturation = saturation;
    if (luminance > 120) {
        set.l1 = static_cast<WORD>(luminance - 80);
        set.l2 = static_cast<WORD>(luminance - 40);
    } else {
        set.l1 = static_cast<WORD>(luminance + 80);
        set.l2 = static_cast<WORD>(luminance + 40);
    }
    set.contrast = ToArgb(ColorHLSToRGB(hue, set.l1, saturation), 0xBF);
    set.half = ToArgb(ColorHLSToRGB(hue, set.l2, saturation), 0x7F);
    return set;
}
