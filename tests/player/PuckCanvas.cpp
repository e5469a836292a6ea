#include "player/PuckCanvas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

using namespace Gdiplus;

namespace pucktest {

std::vector<HotRegion> StandardRegions()
{
    return {
        {HOT_PLAYPAUSE, {40, 43, 69, 72}, false}, {HOT_NEXT, {74, 53, 92, 71}, false},
        {HOT_PREVIOUS, {17, 53, 35, 71}, false},  {HOT_REPEAT, {34, 79, 52, 86}, false},
        {HOT_SHUFFLE, {57, 79, 75, 86}, false},
    };
}

PuckFrame IdleFrame()
{
    PuckFrame frame;
    frame.regions = StandardRegions();
    return frame;
}

uint32_t Premultiplied(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    auto channel = [&](int shift) { return ((argb >> shift & 0xFF) * a + 127) / 255 << shift; };
    return a << 24 | channel(16) | channel(8) | channel(0);
}

bool Near(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (d < -1 || d > 1) return false;
    }
    return true;
}

std::string Hex(uint32_t argb)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", argb);
    return text;
}

void PuckCanvas::Paint(CPuckPainter& painter, const PuckFrame& frame)
{
    std::fill(pixels_.begin(), pixels_.end(), 0u);
    painter.PaintPixels(pixels_.data(), size_ * 4, frame);
}

int PuckCanvas::Count(uint32_t argb, const RECT& area) const
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += At(x, y) == argb;
    return n;
}

int PuckCanvas::FirstNotPremultiplied() const
{
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const uint32_t p = pixels_[i];
        const uint32_t a = p >> 24;
        if ((p >> 16 & 0xFF) > a || (p >> 8 & 0xFF) > a || (p & 0xFF) > a) return static_cast<int>(i);
    }
    return -1;
}

PuckCanvas PuckCanvas::Stretched(int size) const
{
    PuckCanvas out(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            out.pixels_[y * size + x] = At(x * size_ / size, y * size_ / size);
    return out;
}

void PuckCanvas::SaveIfAsked(const wchar_t* name) const
{
    const wchar_t* folder = _wgetenv(L"PLUMORA_PUCK_PNG");
    if (!folder || !*folder) return;
    UINT count = 0, size = 0;
    if (GetImageEncodersSize(&count, &size) != Ok || size == 0) return;
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
    if (GetImageEncoders(count, size, codecs) != Ok) return;
    for (UINT i = 0; i < count; ++i) {
        if (wcscmp(codecs[i].MimeType, L"image/png") != 0) continue;
        // A copy, because the encoder may not take a bitmap over foreign memory.
        std::vector<uint32_t> copy = pixels_;
        Bitmap bitmap(size_, size_, size_ * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(copy.data()));
        std::wstring path = std::wstring(folder) + L"\\" + name + L".png";
        bitmap.Save(path.c_str(), &codecs[i].Clsid, nullptr);
        return;
    }
}

}  // namespace pucktest
