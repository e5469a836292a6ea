#pragma once
// The puck's picture: two discs, the progress pie, a text line and a row of buttons,
// painted with GDI+ into the per-pixel-alpha content of the layered player window.
// Its geometry is designed at 96 dpi, where the puck is 108 by 108 pixels; at another
// dpi everything is drawn at that size (108 × dpi / 96), shapes through a scaled world
// transform and text in a font of that size, never as a stretched picture. The text
// line and the buttons change rarely and are cached as bitmaps; the player drops a
// cache when its content changes and the next paint rebuilds it.
// Main thread only. GDI+ must be started before the first paint and shut down only
// once the painter is gone: it keeps GDI+ objects (the pie's canvas) for life.
#include "player/HotRegion.h"
#include "fw/Dpi.h"
#include "settings/PuckColors.h"

#include <windows.h>

#include <algorithm>
namespace Gdiplus {
// The GDI+ headers of the platform SDK use min and max unqualified.
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The animation step at which the puck is fully drawn; a fade runs between it and 0.
constexpr int kPuckOpaqueStep = 10;

// What a paint reads from the player.
struct PuckFrame {
    bool animating = false;      // animation direction is not 0
    int step = kPuckOpaqueStep;  // animation step, 0 to kPuckOpaqueStep
    bool hasItem = false;        // there is a current item
    // Where the progress ring stands, from the item's begin (100-ns units); without a
    // duration it only tells the times (above 0) from the product name.
    int64_t elapsed = 0;
    int64_t duration = 0;  // 100-ns units; 0 = not measured
    int32_t elapsedSeconds = 0;
    int32_t remainingSeconds = 0;
    bool running = false;  // engine running: Pause glyph, else Play
    int repeat = 0;        // repeat mode: 0 off, 1 one, 2 all
    bool shuffle = false;
    std::vector<HotRegion> regions;  // the five buttons, in hit-test order
    int focused = 0;                 // the button with the keyboard focus (its id), 0 none
};

enum PuckTextMode : int {
    PUCKTEXT_NONE = 0,     // nothing drawn yet
    PUCKTEXT_PRODUCT = 1,  // the product name
    PUCKTEXT_TIMES = 2,    // elapsed and remaining time
    PUCKTEXT_MESSAGE = 3,  // a passing message
};

// Where the text image goes on the puck and which columns of it show.
struct TextPlacement {
    int x;
    int srcX;
    int srcWidth;
};

enum class ScrollResult {
    Waiting,   // the message still rests
    Scrolled,  // moved left by 4 pixels
    Ended,     // its end is in view: the message is over
};

// The geometry below is in pixels at 96 dpi.
class CPuckPainter {
public:
    static constexpr int kSize = 108;
    static constexpr RECT kButtonStrip = {17, 43, 93, 87};
    static constexpr int kTextY = 23;
    static constexpr int kTextX = 18;
    static constexpr int kTextShown = 71;    // columns of the text line shown
    static constexpr int kTextWidth = 72;    // width of the time and product-name image
    static constexpr int kScrollRoom = 54;   // added to a long message so its end scrolls into view
    static constexpr int kScrollDelay = 19;  // 100-ms ticks a message rests before it scrolls
    static constexpr int kScrollStep = 4;
    static constexpr int kTextHeight = 18;  // the text line's height until a message is measured
    static constexpr int kShadowOffset = 1;

    // Reads the menu font description from the system, at 96 dpi until SetDpi.
    CPuckPainter();
    ~CPuckPainter();
    CPuckPainter(const CPuckPainter&) = delete;
    CPuckPainter& operator=(const CPuckPainter&) = delete;

    // Sets the colour set from a base COLORREF and drops both cached images.
    void DeriveColours(COLORREF c);
    const PuckColors& Colours() const { return colours_; }
    // The menu font at the painter's dpi.
    const LOGFONTW& MenuFontDescription() const { return menuFont_; }

    // Draws at dpi from now on: the menu font is read for it, the cached images are
    // made again at its size, and a message that is showing is kept (drawn again).
    void SetDpi(UINT dpi);
    UINT Dpi() const { return dpi_; }
    // The picture's width and height in pixels at the painter's dpi.
    int Size() const { return ScaleForDpi(kSize, dpi_); }
    // A length of the 96-dpi geometry at the painter's dpi.
    int Scaled(int designPixels) const { return ScaleForDpi(designPixels, dpi_); }

    // Paints the puck on g, whose surface is Size() by Size() pixels with alpha and
    // starts transparent. Builds the cached images that are missing.
    void Paint(Gdiplus::Graphics& g, const PuckFrame& frame);
    // Paints into Size() by Size() top-down premultiplied 32-bit pixels starting
    // transparent.
    void PaintPixels(void* bits, int stride, const PuckFrame& frame);
    // Paints the picture and hands it to the layered window as its content. Nothing is
    // painted when the window shows a picture made of the same parts already (the
    // cached images, the text line's place, the ring and the animation step), and
    // nothing is handed over when the painted pixels are the ones it shows.
    bool Redraw(HWND layeredWindow, const PuckFrame& frame);
    // How often Redraw painted the picture and how often it updated a window with it,
    // since the painter was made.
    uint64_t Paints() const { return paints_; }
    uint64_t WindowUpdates() const { return windowUpdates_; }

    // Shows a passing message on the text line, measured with the window's device
    // context; an empty text ends any message. The caller redraws.
    void ShowMessage(const std::wstring& text, HWND measureWindow);
    // The 100-ms step of a passing message. True when a message is on (the caller
    // redraws unless the running engine's position work redraws anyway).
    bool ScrollTick();
    // Ends a passing message (double click); false when none was shown.
    bool EndMessage();

    void DropButtonImage()
    {
        buttonImage_.reset();
        ++imageGeneration_;
    }
    void DropTextImage()
    {
        textImage_.reset();
        ++imageGeneration_;
    }
    bool HasButtonImage() const { return buttonImage_ != nullptr; }
    bool HasTextImage() const { return textImage_ != nullptr; }

    int TextMode() const { return textMode_; }
    int TextImageWidth() const { return textImageWidth_; }
    int TextHeight() const { return textHeight_; }
    int ScrollOffset() const { return scrollOffset_; }
    int ScrollDelay() const { return scrollDelay_; }

    // "%i:%02i" of minutes and seconds, in unsigned arithmetic; minutes are not limited.
    static std::wstring FormatTime(int32_t seconds);
    // The text line's arithmetic, in pixels at dpi (widths, offsets and the placement).
    // Width of a message's image from its measured width.
    static int MessageImageWidth(float measuredWidth, UINT dpi = kDesignDpi);
    static TextPlacement PlaceText(int textMode, int imageWidth, int scrollOffset, UINT dpi = kDesignDpi);
    // One 100-ms step of the delay and offset of a message image imageWidth wide.
    static ScrollResult ScrollStep(int& delay, int& offset, int imageWidth, UINT dpi = kDesignDpi);
    // The system's menu font at dpi; a stock GUI font when the metrics cannot be read.
    static LOGFONTW ReadMenuFont(UINT dpi = kDesignDpi);

private:
    struct Kit;
    struct Canvas;
    // What the canvas's picture was made of: the cached images (counted up whenever
    // one is made or dropped), the text line's placement, the ring and the animation.
    // The picture changes only with these.
    struct Makings {
        bool animating = false;
        int step = 0;
        uint64_t images = 0;
        int textMode = 0;
        int scrollOffset = 0;
        int textImageWidth = 0;
        int textHeight = 0;
        bool hasItem = false;
        int64_t elapsed = 0;
        int64_t duration = 0;
        bool operator==(const Makings& o) const
        {
            return animating == o.animating && step == o.step && images == o.images && textMode == o.textMode &&
                   scrollOffset == o.scrollOffset && textImageWidth == o.textImageWidth && textHeight == o.textHeight &&
                   hasItem == o.hasItem && elapsed == o.elapsed && duration == o.duration;
        }
    };

    void PaintProgress(Gdiplus::Graphics& g, const PuckFrame& frame) const;
    Makings CurrentMakings(const PuckFrame& frame) const;
    void MakeTextImage(Gdiplus::Graphics& g, const PuckFrame& frame, const Kit& kit);
    void MakeButtonImage(Gdiplus::Graphics& g, const PuckFrame& frame, const Kit& kit);
    // The image of message_ measured and drawn on dc; text mode 3 from now on.
    void MakeMessageImage(HDC dc);
    std::unique_ptr<Gdiplus::Font> MakeFont(HDC dc) const;
    // The 96-dpi geometry on g: world units are design pixels.
    void ScaleToDpi(Gdiplus::Graphics& g) const;

    UINT dpi_ = kDesignDpi;
    PuckColors colours_;
    LOGFONTW menuFont_;
    std::unique_ptr<Gdiplus::Font> timeFont_;  // the menu font for the times, made on first use
    std::unique_ptr<Gdiplus::Bitmap> buttonImage_;
    std::unique_ptr<Gdiplus::Bitmap> textImage_;
    int textMode_ = PUCKTEXT_NONE;
    std::wstring message_;  // the passing message, kept to draw it again at another dpi
    int textImageWidth_ = 0;
    int textHeight_ = kTextHeight;
    int scrollOffset_ = 0;
    int scrollDelay_ = 0;
    // The bitmap the picture is painted into, kept between redraws (and made again at
    // another size): making a device context and a DIB section ten times a second cost
    // more than painting.
    std::unique_ptr<Canvas> canvas_;
    uint64_t imageGeneration_ = 0;
    bool painted_ = false;  // the canvas holds a picture made of painted_ makings
    Makings paintedMakings_;
    // The pixels last handed to presentedTo_ with UpdateLayeredWindow.
    std::vector<uint32_t> presented_;
    HWND presentedTo_ = nullptr;
    uint64_t paints_ = 0;
    uint64_t windowUpdates_ = 0;
};
