#include "VideoTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace videotest {

std::string Hex(HRESULT hr)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

COLORREF ScreenPixel(POINT screen)
{
    HDC dc = GetDC(nullptr);
    COLORREF c = GetPixel(dc, screen.x, screen.y);
    ReleaseDC(nullptr, dc);
    return c;
}

::testing::AssertionResult ShowsQuadrants(const RECT& r)
{
    const LONG w = r.right - r.left;
    const LONG h = r.bottom - r.top;
    struct Sample {
        POINT at;
        COLORREF want;
        const char* name;
    };
    const Sample samples[] = {
        {{r.left + w / 4, r.top + h / 4}, RGB(255, 0, 0), "red"},
        {{r.left + w * 3 / 4, r.top + h / 4}, RGB(0, 0, 255), "blue"},
        {{r.left + w / 4, r.top + h * 3 / 4}, RGB(0, 255, 0), "green"},
        {{r.left + w * 3 / 4, r.top + h * 3 / 4}, RGB(255, 255, 0), "yellow"},
    };
    for (const Sample& s : samples) {
        const COLORREF c = ScreenPixel(s.at);
        // Colour conversion to and from YUV loses a little.
        const int tolerance = 48;
        if (std::abs(GetRValue(c) - GetRValue(s.want)) > tolerance ||
            std::abs(GetGValue(c) - GetGValue(s.want)) > tolerance ||
            std::abs(GetBValue(c) - GetBValue(s.want)) > tolerance) {
            char text[128];
            std::snprintf(text, sizeof text, "%s expected at %ld,%ld but the screen shows %02X %02X %02X", s.name,
                          s.at.x, s.at.y, GetRValue(c), GetGValue(c), GetBValue(c));
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WaitForQuadrants(const RECT& screen)
{
    ::testing::AssertionResult last = ::testing::AssertionFailure();
    PumpUntil([&] {
        last = ShowsQuadrants(screen);
        return static_cast<bool>(last);
    });
    return last;
}

namespace {

std::wstring ClassKey(const CLSID& clsid)
{
    wchar_t text[64];
    StringFromGUID2(clsid, text, 64);
    return std::wstring(L"CLSID\\") + text + L"\\InprocServer32";
}

std::wstring ReadDefault(const std::wstring& key)
{
    wchar_t value[MAX_PATH] = L"";
    DWORD size = sizeof value;
    RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size);
    return value;
}

void WriteDefault(const std::wstring& key, const std::wstring& value)
{
    RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

BrokenClass::BrokenClass(const CLSID& clsid) : key_(ClassKey(clsid)), saved_(ReadDefault(key_))
{
    WriteDefault(key_, L"C:\\windows\\system32\\no-such-renderer.dll");
}

BrokenClass::~BrokenClass()
{
    WriteDefault(key_, saved_);
}

}  // namespace videotest
