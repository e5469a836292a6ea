#pragma once
// What the video tests share: the generated clips, pumping messages, looking at the
// screen, and breaking a renderer's class registration for a while.
#include <windows.h>

#include "support/Media.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace videotest {

// The Windows path of a clip made by setup.sh.
inline std::wstring Media(const wchar_t* name)
{
    return TestMedia(name);
}
using ::PumpFor;
using ::PumpUntil;

std::string Hex(HRESULT hr);

// The colour of a screen pixel, read back from the display.
COLORREF ScreenPixel(POINT screen);
// Whether the screen rectangle shows the clips' picture: red, blue / green, yellow
// quadrants, sampled at the quadrants' centres.
::testing::AssertionResult ShowsQuadrants(const RECT& screen);
// Waits until the rectangle shows the quadrants.
::testing::AssertionResult WaitForQuadrants(const RECT& screen);

// Points a COM class at a library that does not exist, so that creating it fails as
// on a system without it; the registration is restored on destruction.
class BrokenClass {
public:
    explicit BrokenClass(const CLSID& clsid);
    BrokenClass(const BrokenClass&) = delete;
    BrokenClass& operator=(const BrokenClass&) = delete;
    ~BrokenClass();

private:
    std::wstring key_;
    std::wstring saved_;
};

}  // namespace videotest
