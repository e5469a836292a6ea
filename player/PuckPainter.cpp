#include "player/PuckPainter.h"

#include "fw/GdiHolders.h"

#include <cstddef>
#include <cwchar>

using namespace Gdiplus;

namespace {

const wchar_t kProductName[] = L"Plumora";
const INT kTextFormatFlags = StringFormatFlagsNoFitBlackBox | StringFormatFlagsNoWrap | StringFormatFlagsNoClip;

template <class T>
bool Made(const std::unique_ptr<T>& object)
{
    return object && object->GetLastStatus() == Ok;
}

}  // namespace

// Brushes and pens of the colour set, made for one paint.
struct CPuckPainter::Kit {
    explicit Kit(const PuckColors& c)
        : contrastBrush(Color(c.contrast)),
          baseBrush(Color(c.base)),
          halfBrush(Color(c.half)),
          basePen(Color(c.base), 1.0f),
          halfPen(Color(c.half), 1.0f)
    {
    }

    SolidBrush contrastBrush;
    SolidBrush baseBrush;
    SolidBrush halfBrush;
    Pen basePen;
    Pen halfPen;
};

// A memory device context with a square 32-bit DIB section of the puck's size selected
// into it, kept until the size changes. It is made compatible with the screen without
// taking the screen's device context: under Wine every GetDC of the screen selects a
// font through the X11 driver, which reloads the X resource files each time, and the
// timer redraws ten times a second.
struct CPuckPainter::Canvas {
    explicit Canvas(int side)
        : dc(nullptr), bitmap(CreateDib32(nullptr, side, side, &bits)), select(dc.get(), bitmap.get())
    {
    }
    bool Made() const { return dc && bitmap && bits && select; }

    MemoryDC dc;
    void* bits = nullptr;
    GdiObject<HBITMAP> bitmap;
    ScopedSelectObject select;  // deselects before the bitmap is deleted
};

CPuckPainter::CPuckPainter() : menuFont_(ReadMenuFont(kDesignDpi)) {}

CPuckPainter::~CPuckPainter() = default;

void CPuckPainter::DeriveColours(COLORREF c)
{
    colours_ = ::DeriveColours(c);
    DropButtonImage();
    DropTextImage();
}

void CPuckPainter::SetDpi(UINT dpi)
{
    if (dpi == 0 || dpi == dpi_) return;
    const UINT old = dpi_;
    dpi_ = dpi;
    menuFont_ = ReadMenuFont(dpi);
    timeFont_.reset();
    canvas_.reset();
    painted_ = false;
    presentedTo_ = nullptr;
    DropButtonImage();
    DropTextImage();
    textHeight_ = ScaleForDpi(textHeight_, dpi, old);
    if (textMode_ == PUCKTEXT_MESSAGE && !message_.empty()) {
        // The message goes on where it was, at the new size.
        const int offset = ScaleForDpi(scrollOffset_, dpi, old);
        const int delay = scrollDelay_;
        MemoryDC dc(nullptr);
        MakeMessageImage(dc.get());
        scrollOffset_ = std::min(offset, std::max(textImageWidth_ - ScaleForDpi(kTextWidth, dpi), 0));
        scrollDelay_ = delay;
    }
}

LOGFONTW CPuckPainter::ReadMenuFont(UINT dpi)
{
    return MenuFontForDpi(dpi);
}

void CPuckPainter::ScaleToDpi(Graphics& g) const
{
    const REAL scale = static_cast<REAL>(dpi_) / kDesignDpi;
    g.ScaleTransform(scale, scale);
}

std::unique_ptr<Font> CPuckPainter::MakeFont(HDC dc) const
{
    auto font = std::make_unique<Font>(dc, &menuFont_);
    if (Made(font)) return font;
    // A face GDI+ cannot use (not TrueType): Tahoma of the same pixel height.
    LONG height = menuFont_.lfHeight < 0 ? -menuFont_.lfHeight : menuFont_.lfHeight;
    return std::make_unique<Font>(L"Tahoma", static_cast<REAL>(height != 0 ? height : 12), FontStyleRegular, UnitPixel);
}

std::wstring CPuckPainter::FormatTime(int32_t seconds)
{
    unsigned total = static_cast<unsigned>(seconds);
    wchar_t text[32];
    swprintf(text, sizeof text / sizeof text[0], L"%i:%02i", static_cast<int>(total / 60),
             static_cast<int>(total % 60));
    return text;
}

int CPuckPainter::MessageImageWidth(float measuredWidth, UINT dpi)
{
    int width = static_cast<int>(measuredWidth);
    return width > ScaleForDpi(kTextWidth, dpi) ? width + ScaleForDpi(kScrollRoom, dpi) : width;
}

TextPlacement CPuckPainter::PlaceText(int textMode, int imageWidth, int scrollOffset, UINT dpi)
{
    const int left = ScaleForDpi(kTextX, dpi);
    const int columns = ScaleForDpi(kTextShown, dpi);
    if (textMode != PUCKTEXT_MESSAGE) return {left, 0, columns};
    int x = left;
    int shown = columns;
    if (columns - imageWidth > 0) {
        x = (columns - imageWidth) / 2 + left;
        shown = imageWidth;
    }
    return {x, scrollOffset, std::min(imageWidth - scrollOffset, shown)};
}

ScrollResult CPuckPainter::ScrollStep(int& delay, int& offset, int imageWidth, UINT dpi)
{
    if (--delay > 0) return ScrollResult::Waiting;
    if (imageWidth - offset > ScaleForDpi(kTextWidth, dpi)) {
        offset += ScaleForDpi(kScrollStep, dpi);
        return ScrollResult::Scrolled;
    }
    return ScrollResult::Ended;
}

void CPuckPainter::ShowMessage(const std::wstring& text, HWND measureWindow)
{
    DropTextImage();
    message_ = text;
    if (text.empty()) return;
    ScopedDC dc(measureWindow);
    textMode_ = PUCKTEXT_MESSAGE;
    if (dc) MakeMessageImage(dc.get());
}

void CPuckPainter::MakeMessageImage(HDC dc)
{
    textMode_ = PUCKTEXT_MESSAGE;
    Graphics measure(dc);
    std::unique_ptr<Font> font = MakeFont(dc);
    const INT length = static_cast<INT>(message_.size());
    RectF bounds;
    measure.MeasureString(message_.c_str(), length, font.get(), PointF(0.0f, 0.0f), &bounds);
    textImageWidth_ = MessageImageWidth(bounds.Width, dpi_);
    textHeight_ = static_cast<int>(bounds.Height + 1.0f);
    scrollDelay_ = kScrollDelay;
    scrollOffset_ = 0;
    if (textImageWidth_ <= 0 || textHeight_ <= 0) return;

    auto image = std::make_unique<Bitmap>(textImageWidth_, textHeight_, &measure);
    if (!Made(image)) return;
    Graphics ig(image.get());
    ig.SetTextRenderingHint(TextRenderingHintSingleBitPerPixelGridFit);
    SolidBrush halfBrush{Color(colours_.half)};
    SolidBrush baseBrush{Color(colours_.base)};
    const REAL shadow = static_cast<REAL>(Scaled(kShadowOffset));
    ig.DrawString(message_.c_str(), length, font.get(), PointF(shadow, shadow), &halfBrush);
    ig.DrawString(message_.c_str(), length, font.get(), PointF(0.0f, 0.0f), &baseBrush);
    textImage_ = std::move(image);
    ++imageGeneration_;
}

bool CPuckPainter::ScrollTick()
{
    if (textMode_ != PUCKTEXT_MESSAGE || !textImage_) return false;
    if (ScrollStep(scrollDelay_, scrollOffset_, textImageWidth_, dpi_) == ScrollResult::Ended) {
        DropTextImage();
        message_.clear();
    }
    return true;
}

bool CPuckPainter::EndMessage()
{
    if (textMode_ != PUCKTEXT_MESSAGE) return false;
    DropTextImage();
    message_.clear();
    return true;
}

void CPuckPainter::Paint(Graphics& g, const PuckFrame& frame)
{
    Kit kit(colours_);
    const REAL step = static_cast<REAL>(frame.step) / kPuckOpaqueStep;

    // The shapes are drawn in the 96-dpi geometry at the painter's size; the cached
    // images are made at that size already and are placed in pixels.
    const GraphicsState unscaled = g.Save();
    ScaleToDpi(g);
    // The discs and the progress replace what is below them, alpha included.
    g.SetCompositingMode(CompositingModeSourceCopy);
    if (frame.animating)
        g.FillPie(&kit.halfBrush, 0.0f, 0.0f, 107.0f, 107.0f, -90.0f, step * 360.0f);
    else
        g.FillEllipse(&kit.halfBrush, 0, 0, 107, 107);

    PaintProgress(g, frame);

    if (frame.animating) {
        g.FillPie(&kit.contrastBrush, 9.0f, 9.0f, 89.0f, 89.0f, -90.0f, step * -360.0f);
        // No text and no buttons while the disc is small.
        if (frame.step < 3) {
            g.Restore(unscaled);
            return;
        }
    } else {
        g.FillEllipse(&kit.contrastBrush, 9, 9, 89, 89);
    }
    g.Restore(unscaled);

    g.SetCompositingMode(CompositingModeSourceOver);

    if (!textImage_) MakeTextImage(g, frame, kit);
    if (textImage_) {
        TextPlacement place = PlaceText(textMode_, textImageWidth_, scrollOffset_, dpi_);
        RectF dest(static_cast<REAL>(place.x), static_cast<REAL>(Scaled(kTextY)), static_cast<REAL>(place.srcWidth),
                   static_cast<REAL>(textHeight_));
        g.DrawImage(textImage_.get(), dest, static_cast<REAL>(place.srcX), 0.0f, static_cast<REAL>(place.srcWidth),
                    static_cast<REAL>(textHeight_), UnitPixel);
    }

    if (!buttonImage_) MakeButtonImage(g, frame, kit);
    if (buttonImage_) {
        const RECT strip = ScaleRectForDpi(kButtonStrip, dpi_);
        const INT width = strip.right - strip.left;
        const INT height = strip.bottom - strip.top;
        g.DrawImage(buttonImage_.get(), Rect(strip.left, strip.top, width, height), 0, 0, width, height, UnitPixel);
    }
}

void CPuckPainter::PaintProgress(Graphics& g, const PuckFrame& frame) const
{
    if (!frame.hasItem || frame.duration <= 0) return;
    double fraction = static_cast<double>(frame.elapsed) / static_cast<double>(frame.duration);
    if (frame.animating) fraction *= static_cast<double>(frame.step) / kPuckOpaqueStep;
    if (fraction != 0) {
        SolidBrush progress{Color(colours_.baseTranslucent)};
        g.FillPie(&progress, 1.0f, 1.0f, 105.0f, 105.0f, -90.0f, static_cast<REAL>(fraction * -360.0));
    }
}

CPuckPainter::Makings CPuckPainter::CurrentMakings(const PuckFrame& frame) const
{
    Makings m{frame.animating, frame.step, imageGeneration_, textMode_, scrollOffset_, textImageWidth_, textHeight_};
    // Without a duration there is no ring to draw.
    if (frame.hasItem && frame.duration > 0) {
        m.hasItem = true;
        m.elapsed = frame.elapsed;
        m.duration = frame.duration;
    }
    return m;
}

void CPuckPainter::MakeTextImage(Graphics& g, const PuckFrame& frame, const Kit& kit)
{
    const int width = Scaled(kTextWidth);
    auto image = std::make_unique<Bitmap>(width, textHeight_ + 1, &g);
    if (!Made(image)) return;
    Graphics ig(image.get());
    ig.SetTextRenderingHint(TextRenderingHintSingleBitPerPixelGridFit);
    // The time changes every second while playing: the font is made once.
    if (!timeFont_) {
        MemoryDC fontDc(nullptr);  // the screen's metrics, without the screen's DC (see Canvas)
        timeFont_ = MakeFont(fontDc.get());
    }
    const Font* font = timeFont_.get();
    StringFormat format(kTextFormatFlags);
    const REAL shadow = static_cast<REAL>(Scaled(kShadowOffset));
    const RectF shadowBox(shadow, shadow, static_cast<REAL>(width), static_cast<REAL>(textHeight_));
    const RectF textBox(0.0f, 0.0f, static_cast<REAL>(width), static_cast<REAL>(textHeight_));
    auto draw = [&](const std::wstring& text) {
        const INT length = static_cast<INT>(text.size());
        ig.DrawString(text.c_str(), length, font, shadowBox, &format, &kit.halfBrush);
        ig.DrawString(text.c_str(), length, font, textBox, &format, &kit.baseBrush);
    };

    if (frame.hasItem && (frame.elapsed > 0 || frame.duration > 0)) {
        textMode_ = PUCKTEXT_TIMES;
        draw(FormatTime(frame.elapsedSeconds));
        if (frame.duration > 0) {
            format.SetAlignment(StringAlignmentFar);
            draw(FormatTime(frame.remainingSeconds));
        }
    } else {
        textMode_ = PUCKTEXT_PRODUCT;
        format.SetAlignment(StringAlignmentCenter);
        draw(kProductName);
    }
    textImage_ = std::move(image);
    ++imageGeneration_;
}

namespace {

// One glyph in the box x, y, w, h with one brush and one pen.
void DrawGlyph(Graphics& g, const HotRegion& region, const PuckFrame& frame, const Brush& brush, const Pen& pen, int x,
               int y, int w, int h)
{
    switch (region.id) {
        case HOT_PLAYPAUSE:
            if (frame.running) {
                const int e = (w - 4) / 2;
                g.FillRectangle(&brush, x, y, e, h);
                g.FillRectangle(&brush, x + w - e, y, e, h);
            } else {
                const Point play[3] = {Point(x, y), Point(x, y + h), Point(x + w, y + h / 2)};
                g.FillPolygon(&brush, play, 3);
            }
            break;
        case HOT_NEXT: {
            g.FillRectangle(&brush, x, y, 3, h);
            const Point next[3] = {Point(x + 5, y), Point(x + 5, y + h), Point(x + w, y + h / 2)};
            g.FillPolygon(&brush, next, 3);
            break;
        }
        case HOT_PREVIOUS: {
            g.FillRectangle(&brush, x + w - 3, y, 3, h);
            const Point previous[3] = {Point(x + w - 5, y), Point(x + w - 5, y + h), Point(x, y + h / 2)};
            g.FillPolygon(&brush, previous, 3);
            break;
        }
        case HOT_REPEAT:
            if (frame.repeat == 0) {
                g.DrawLine(&pen, x + w, y + h, x, y + h);
            } else if (frame.repeat == 1) {
                const int loop = (w - 1) / 2;
                g.DrawEllipse(&pen, x, y, loop, h);
                g.DrawLine(&pen, x + w - loop, y + h, x + w, y + h);
            } else if (frame.repeat == 2) {
                g.DrawEllipse(&pen, x, y, w, h);
            }
            break;
        case HOT_SHUFFLE:
            if (frame.shuffle) {
                const int m = w / 2;
                const Point down[4] = {Point(x, y), Point(x + m - 4, y), Point(x + m + 4, y + h),
                                       Point(x + 2 * m, y + h)};
                const Point up[4] = {Point(x, y + h), Point(x + m - 4, y + h), Point(x + m + 4, y),
                                     Point(x + 2 * m, y)};
                g.DrawCurve(&pen, down, 4);
                g.DrawCurve(&pen, up, 4);
            } else {
                g.DrawLine(&pen, x, y, x + w, y);
                g.DrawLine(&pen, x, y + h, x + w, y + h);
            }
            break;
        default:
            break;
    }
}

}  // namespace

void CPuckPainter::MakeButtonImage(Graphics& g, const PuckFrame& frame, const Kit& kit)
{
    const RECT strip = ScaleRectForDpi(kButtonStrip, dpi_);
    auto image = std::make_unique<Bitmap>(strip.right - strip.left, strip.bottom - strip.top, &g);
    if (!Made(image)) return;
    Graphics bg(image.get());
    // The regions' client coordinates at 96 dpi then address the strip directly: the
    // glyphs are shapes of that geometry, drawn at the painter's size.
    ScaleToDpi(bg);
    bg.TranslateTransform(static_cast<REAL>(-kButtonStrip.left), static_cast<REAL>(-kButtonStrip.top));
    for (const HotRegion& region : frame.regions) {
        const RECT& r = region.rect;
        const int w = r.right - r.left - 2;
        const int h = r.bottom - r.top - 2;
        DrawGlyph(bg, region, frame, kit.halfBrush, kit.halfPen, r.left + 2, r.top + 2, w, h);
        const int shift = region.pressed ? 1 : 0;
        DrawGlyph(bg, region, frame, kit.baseBrush, kit.basePen, r.left + shift, r.top + shift, w, h);
        if (region.id == frame.focused) {
            // The keyboard focus: a dotted frame around the button.
            Pen focus(Color(255, 255, 255, 255), 1.0f);
            focus.SetDashStyle(DashStyleDot);
            bg.DrawRectangle(&focus, r.left - 1, r.top - 1, w + 3, h + 3);
        }
    }
    buttonImage_ = std::move(image);
    ++imageGeneration_;
}

void CPuckPainter::PaintPixels(void* bits, int stride, const PuckFrame& frame)
{
    const int size = Size();
    Bitmap canvas(size, size, stride, PixelFormat32bppPARGB, static_cast<BYTE*>(bits));
    if (canvas.GetLastStatus() != Ok) return;
    Graphics g(&canvas);
    Paint(g, frame);
}

bool CPuckPainter::Redraw(HWND layeredWindow, const PuckFrame& frame)
{
    // While playing, the timer asks for a picture ten times a second, but the time line
    // and the ring change once a second: the other nine cost no painting and no update.
    // A hidden window is always updated: it is about to be shown.
    if (painted_ && !frame.animating && textImage_ && buttonImage_ && layeredWindow == presentedTo_ &&
        CurrentMakings(frame) == paintedMakings_ && IsWindowVisible(layeredWindow))
        return true;

    const int side = Size();
    if (!canvas_) {
        auto canvas = std::make_unique<Canvas>(side);
        if (!canvas->Made()) return false;
        canvas_ = std::move(canvas);
    }
    uint32_t* pixels = static_cast<uint32_t*>(canvas_->bits);
    const size_t count = static_cast<size_t>(side) * side;
    std::fill(pixels, pixels + count, 0u);
    PaintPixels(pixels, side * 4, frame);
    ++paints_;
    // Painting builds missing images: the picture is made of the images now held.
    paintedMakings_ = CurrentMakings(frame);
    painted_ = true;

    // A new text image or a ring moved by less than a pixel can give the same pixels;
    // each update of a layered window costs the window system a full copy and
    // composition.
    if (layeredWindow == presentedTo_ && presented_.size() == count && IsWindowVisible(layeredWindow) &&
        std::equal(pixels, pixels + count, presented_.begin()))
        return true;

    SIZE size = {side, side};
    POINT origin = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // No screen DC: it serves only palette matching, which a 32-bit picture does not need.
    if (!UpdateLayeredWindow(layeredWindow, nullptr, nullptr, &size, canvas_->dc.get(), &origin, 0, &blend,
                             ULW_ALPHA)) {
        presentedTo_ = nullptr;
        return false;
    }
    ++windowUpdates_;
    presented_.assign(pixels, pixels + count);
    presentedTo_ = layeredWindow;
    return true;
}
