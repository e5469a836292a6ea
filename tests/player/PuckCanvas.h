#pragma once
// A square premultiplied pixel buffer the puck is painted into, the way the player's
// redraw does, with readers for single pixels: 108 by 108, or the size of a puck drawn
// at another dpi.
#include "player/PuckPainter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pucktest {

// The five buttons as the player builds them, in hit-test order.
std::vector<HotRegion> StandardRegions();

// A frame of a shown puck (no animation) without a current item.
PuckFrame IdleFrame();

// A colour 0xAARRGGBB premultiplied by its alpha, as GDI+ stores it.
uint32_t Premultiplied(uint32_t argb);

// True when every channel of a and b differs by at most one (GDI+ rounds).
bool Near(uint32_t a, uint32_t b);

std::string Hex(uint32_t argb);

class PuckCanvas {
public:
    explicit PuckCanvas(int size = CPuckPainter::kSize) : size_(size), pixels_(size * size, 0) {}

    // Paints on a transparent canvas.
    void Paint(CPuckPainter& painter, const PuckFrame& frame);
    int Size() const { return size_; }
    uint32_t At(int x, int y) const { return pixels_[y * size_ + x]; }
    // Pixels of exactly this colour within the rectangle (right and bottom exclusive).
    int Count(uint32_t argb, const RECT& area) const;
    // The first pixel, row by row, whose colour channels exceed its alpha; -1 when none.
    int FirstNotPremultiplied() const;
    // Writes the canvas as name.png into the folder PLUMORA_PUCK_PNG names, when set.
    void SaveIfAsked(const wchar_t* name) const;
    // This picture stretched to size by size, each pixel taking the nearest one: what a
    // window drawn at 96 dpi looks like when the system scales it up.
    PuckCanvas Stretched(int size) const;

private:
    int size_;
    std::vector<uint32_t> pixels_;
};

}  // namespace pucktest
