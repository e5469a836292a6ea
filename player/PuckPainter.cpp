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

// A memory device context with a 108 by 108 32-bit DIB section selected into it, kept
// for the painter's life. It is made compatible with the screen without taking the
// screen's device context: under Wine every GetDC of the screen selects a font through
// the X11 driver, which reloads the X resource files each time, and the timer redraws
// ten times a second.
struct CPuckPainter::Canvas {
    Canvas() : dc(nullptr), bitmap(CreateDib32(nullptr, kSize, kSize, &bits)), select(dc.get(), bitmap.get()) {}
    bool Made() const { return dc && bitmap && bits && select; }

    MemoryDC dc;
    void* bits = nullptr;
    GdiObject<HBITMAP> bitmap;
    ScopedSelectObject select;  // deselects before the bitmap is deleted
};

CPuckPainter::CPuckPainter() : menuFont_(ReadMenuFont()) {}

CPuckPainter::~CPuckPainter() = default;

void CPuckPainter::DeriveColours(COLORREF c)
{
    colours_ = ::DeriveColours(c);
    DropButtonImage();
    DropTextImage();
}

LOGFONTW CPuckPainter::ReadMenuFont()
{
    // The size without iPaddedBorderWidth, which every system version accepts.
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return metrics.lfMenuFont;

    LOGFONTW font = {};
    if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font) == sizeof font) return font;
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, L"Tahoma", LF_FACESIZE);
    return font;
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

int CPuckPainter::MessageImageWidth(float measuredWidth)
{
    int width = static_cast<int>(measuredWidth);
    return width > kTextWidth ? width + kScrollRoom : width;
}

TextPlacement CPuckPainter::PlaceText(int textMode, int imageWidth, int scrollOffset)
{
    if (textMode != PUCKTEXT_MESSAGE) return {kTextX, 0, kTextShown};
    int x = kTextX;
    int shown = kTextShown;
    if (kTextShown - imageWidth > 0) {
        x = (kTextShown - imageWidth) / 2 + kTextX;
        shown = imageWidth;
    }
    return {x, scrollOffset, std::min(imageWidth - scrollOffset, shown)};
}

ScrollResult CPuckPainter::ScrollStep(int& delay, int& offset, int imageWidth)
{
    if (--delay > 0) return ScrollResult::Waiting;
    if (imageWidth - offset > kTextWidth) {
        offset += kScrollStep;
        return ScrollResult::Scrolled;
    }
    return ScrollResult::Ended;
}

void CPuckPainter::ShowMessage(const std::wstring& text, HWND measureWindow)
{
    DropTextImage();
    if (text.empty()) return;
    textMode_ = PUCKTEXT_MESSAGE;

    ScopedDC dc(measureWindow);
    if (!dc) return;
    Graphics measure(dc.get());
    std::unique_ptr<Font> font = MakeFont(dc.get());
    const INT length = static_cast<INT>(text.size());
    RectF bounds;
    measure.MeasureString(text.c_str(), length, font.get(), PointF(0.0f, 0.0f), &bounds);
    textImageWidth_ = MessageImageWidth(bounds.Width);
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
    ig.DrawString(text.c_str(), length, font.get(), PointF(1.0f, 1.0f), &halfBrush);
    ig.DrawString(text.c_str(), length, font.get(), PointF(0.0f, 0.0f), &baseBrush);
    textImage_ = std::move(image);
    ++imageGeneration_;
}

bool CPuckPainter::ScrollTick()
{
    if (textMode_ != PUCKTEXT_MESSAGE || !textImage_) return false;
    if (ScrollStep(scrollDelay_, scrollOffset_, textImageWidth_) == ScrollResult::Ended) DropTextImage();
    return true;
}

bool CPuckPainter::EndMessage()
{
    if (textMode_ != PUCKTEXT_MESSAGE) return false;
    DropTextImage();
    return true;
}

void CPuckPainter::Paint(Graphics& g, const PuckFrame& frame)
{
    Kit kit(colours_);
    const REAL step = static_cast<REAL>(frame.step) / kPuckOpaqueStep;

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
        if (frame.step < 3) return;
    } else {
        g.FillEllipse(&kit.contrastBrush, 9, 9, 89, 89);
    }

    g.SetCompositingMode(CompositingModeSourceOver);

    if (!textImage_) MakeTextImage(g, frame, kit);
    if (textImage_) {
        TextPlacement place = PlaceText(textMode_, textImageWidth_, scrollOffset_);
        RectF dest(static_cast<REAL>(place.x), static_cast<REAL>(kTextY), static_cast<REAL>(place.srcWidth),
                   static_cast<REAL>(textHeight_));
        g.DrawImage(textImage_.get(), dest, static_cast<REAL>(place.srcX), 0.0f, static_cast<REAL>(place.srcWidth),
                    static_cast<REAL>(textHeight_), UnitPixel);
    }

    if (!buttonImage_) MakeButtonImage(g, frame, kit);
    if (buttonImage_) {
        const INT width = kButtonStrip.right - kButtonStrip.left;
        const INT height = kButtonStrip.bottom - kButtonStrip.top;
        g.DrawImage(buttonImage_.get(), Rect(kButtonStrip.left, kButtonStrip.top, width, height), 0, 0, width, height,
                    UnitPixel);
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

bool CPuckPainter::SameAsPainted(const PuckFrame& frame)
{
    // The pie alone, painted as Paint paints it, costs a fraction of the whole picture.
    const size_t count = static_cast<size_t>(kSize) * kSize;
    if (!progressGraphics_) {
        progress_.assign(count, 0u);
        auto bitmap = std::make_unique<Bitmap>(kSize, kSize, kSize * 4, PixelFormat32bppPARGB,
                                               reinterpret_cast<BYTE*>(progress_.data()));
        if (bitmap->GetLastStatus() != Ok) {
            paintedProgress_.clear();
            return false;
        }
        auto graphics = std::make_unique<Graphics>(bitmap.get());
        if (graphics->GetLastStatus() != Ok) {
            paintedProgress_.clear();
            return false;
        }
        graphics->SetCompositingMode(CompositingModeSourceCopy);
        progressBitmap_ = std::move(bitmap);
        progressGraphics_ = std::move(graphics);
    } else {
        std::fill(progress_.begin(), progress_.end(), 0u);
    }
    PaintProgress(*progressGraphics_, frame);
    progressGraphics_->Flush(FlushIntentionSync);

    const Makings makings = CurrentMakings(frame);
    const bool pieSame = progress_ == paintedProgress_;
    const bool same =
        painted_ && !frame.animating && textImage_ && buttonImage_ && makings == paintedMakings_ && pieSame;
    paintedMakings_ = makings;
    if (!pieSame) paintedProgress_ = progress_;
    return same;
}

CPuckPainter::Makings CPuckPainter::CurrentMakings(const PuckFrame& frame) const
{
    return {frame.animating, frame.step, imageGeneration_, textMode_, scrollOffset_, textImageWidth_, textHeight_};
}

void CPuckPainter::MakeTextImage(Graphics& g, const PuckFrame& frame, const Kit& kit)
{
    auto image = std::make_unique<Bitmap>(kTextWidth, textHeight_ + 1, &g);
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
    const RectF shadowBox(1.0f, 1.0f, static_cast<REAL>(kTextWidth), static_cast<REAL>(textHeight_));
    const RectF textBox(0.0f, 0.0f, static_cast<REAL>(kTextWidth), static_cast<REAL>(textHeight_));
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
    auto image =
        std::make_unique<Bitmap>(kButtonStrip.right - kButtonStrip.left, kButtonStrip.bottom - kButtonStrip.top, &g);
    if (!Made(image)) return;
    Graphics bg(image.get());
    // The regions' client coordinates then address the strip directly.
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
    Bitmap canvas(kSize, kSize, stride, PixelFormat32bppPARGB, static_cast<BYTE*>(bits));
    if (canvas.GetLastStatus() != Ok) return;
    Graphics g(&canvas);
    Paint(g, frame);
}

bool CPuckPainter::Redraw(HWND layeredWindow, const PuckFrame& frame)
{
    if (!canvas_) {
        auto canvas = std::make_unique<Canvas>();
        if (!canvas->Made()) return false;
        canvas_ = std::move(canvas);
    }
    uint32_t* pixels = static_cast<uint32_t*>(canvas_->bits);
    const size_t count = static_cast<size_t>(kSize) * kSize;
    if (!SameAsPainted(frame)) {
        std::fill(pixels, pixels + count, 0u);
        PaintPixels(pixels, kSize * 4, frame);
        // Painting builds missing images: the picture is made of the images now held.
        paintedMakings_ = CurrentMakings(frame);
        painted_ = true;
    }

    // While playing, the timer asks for a picture ten times a second, but the ring
    // moves by a pixel only every few ticks and the times change once a second; each
    // update of a layered window costs the window system a full copy and composition.
    // A hidden window is always updated: it is about to be shown.
    if (layeredWindow == presentedTo_ && presented_.size() == count && IsWindowVisible(layeredWindow) &&
        std::equal(pixels, pixels + count, presented_.begin()))
        return true;

    SIZE size = {kSize, kSize};
    POINT origin = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // No screen DC: it serves only palette matching, which a 32-bit picture does not need.
    if (!UpdateLayeredWindow(layeredWindow, nullptr, nullptr, &size, canvas_->dc.get(), &origin, 0, &blend,
                             ULW_ALPHA)) {
        presentedTo_ = nullptr;
        return false;
    }
    presented_.assign(pixels, pixels + count);
    presentedTo_ = layeredWindow;
    return true;
}
