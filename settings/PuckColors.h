#pragma once
// The puck's colour set: one base colour and companions of the same hue and saturation
// whose luminance is shifted away from the base's, so any base gives a readable puck.
// The tag window uses the same set.
#include <windows.h>

// Colours are 0xAARRGGBB, the layout GDI+ takes.
struct PuckColors {
    DWORD base = 0xFF000000;             // alpha 255
    DWORD contrast = 0xFF000000;         // luminance l1, alpha 0xBF
    DWORD half = 0xFF000000;             // luminance l2, alpha 0x7F
    DWORD baseTranslucent = 0xFF000000;  // the base with alpha 0xBF
    // HLS components on the 0 to 240 scale of ColorRGBToHLS.
    WORD l2 = 0;
    WORD l1 = 0;
    WORD hue = 0;
    WORD saturation = 0;
};

// Derives the set from a COLORREF (red in the low byte). A base lighter than the middle
// (L > 120) gets darker companions, L - 80 and L - 40; otherwise lighter ones, L + 80
// and L + 40.
PuckColors DeriveColours(COLORREF c);
