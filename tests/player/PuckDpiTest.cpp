// The puck at 144 and 192 dpi: drawn at 162 and 216 pixels with its shapes, text and
// buttons at that size, not as a stretched 108-pixel picture; the text line's
// arithmetic at that size; a message that survives a change of dpi; and the layered
// window taking the bigger picture.
// Set PLUMORA_PUCK_PNG to a Windows folder to get the pictures as PNG files.
#include "player/PuckPainter.h"

#include "fw/GdiHolders.h"
#include "player/PuckCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using namespace pucktest;

namespace {

const uint32_t kBase = 0xFF0080FF;
const uint32_t kHalf = 0x7F55AAFF;
const uint32_t kContrast = 0xBFAAD5FF;

// Text is drawn in the base colour; its edges may be smoothed by the platform.
bool IsInk(uint32_t p)
{
    return (p >> 24) >= 0xE8 && (p >> 16 & 0xFF) < 0x40;
}

// The pixels of one colour (or of ink) in a picture, and the box around them.
struct Extent {
    int count = 0;
    RECT box = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    int Width() const { return box.right - box.left; }
    int Height() const { return box.bottom - box.top; }
};

template <class Pred>
Extent ExtentWhere(const PuckCanvas& canvas, const RECT& area, Pred pred)
{
    Extent e;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (pred(canvas.At(x, y))) {
                ++e.count;
                e.box.left = std::min<LONG>(e.box.left, x);
                e.box.top = std::min<LONG>(e.box.top, y);
                e.box.right = std::max<LONG>(e.box.right, x + 1);
                e.box.bottom = std::max<LONG>(e.box.bottom, y + 1);
            }
    return e;
}

Extent ExtentOf(const PuckCanvas& canvas, uint32_t argb, const RECT& area)
{
    return ExtentWhere(canvas, area, [argb](uint32_t p) { return p == argb; });
}

Extent InkOf(const PuckCanvas& canvas, const RECT& area)
{
    return ExtentWhere(canvas, area, IsInk);
}

// The first painted column of a row, or -1.
int LeftEdge(const PuckCanvas& canvas, int y)
{
    for (int x = 0; x < canvas.Size(); ++x)
        if (canvas.At(x, y) >> 24) return x;
    return -1;
}

// Of the rows of the disc's top eighth, how many start at another column than the row
// above.
struct EdgeSteps {
    int rows = 0;
    int moved = 0;
};

EdgeSteps StepsNearTheTop(const PuckCanvas& canvas)
{
    int top = 0;
    while (top < canvas.Size() && LeftEdge(canvas, top) < 0)
        ++top;
    EdgeSteps steps;
    for (int y = top + 1; y < top + canvas.Size() / 8; ++y) {
        ++steps.rows;
        steps.moved += LeftEdge(canvas, y) != LeftEdge(canvas, y - 1);
    }
    return steps;
}

class PuckDpiTest : public ::testing::TestWithParam<UINT> {
protected:
    void SetUp() override
    {
        painter.DeriveColours(RGB(0, 128, 255));
        frame = IdleFrame();
    }

    // The same frame painted at 96 dpi and at the test's dpi.
    void PaintBoth()
    {
        painter.SetDpi(kDesignDpi);
        small.Paint(painter, frame);
        painter.SetDpi(GetParam());
        ASSERT_EQ(painter.Size(), big.Size());
        big.Paint(painter, frame);
    }
    int Px(int designPixels) const { return ScaleForDpi(designPixels, GetParam()); }
    POINT Px(POINT p) const { return {Px(p.x), Px(p.y)}; }
    double Scale() const { return GetParam() / 96.0; }

    CPuckPainter painter;
    PuckFrame frame;
    PuckCanvas small;
    PuckCanvas big{ScaleForDpi(CPuckPainter::kSize, GetParam())};
};

TEST_P(PuckDpiTest, DiscsAtTheirScaledPlaces)
{
    PaintBoth();
    EXPECT_EQ(big.Size(), GetParam() == 144 ? 162 : 216);
    big.SaveIfAsked(GetParam() == 144 ? L"idle-144" : L"idle-192");
    const int last = big.Size() - 1;
    for (POINT corner : {POINT{0, 0}, POINT{last, 0}, POINT{0, last}, POINT{last, last}, Px(POINT{5, 5})})
        EXPECT_EQ(big.At(corner.x, corner.y), 0u) << corner.x << "," << corner.y;
    for (POINT ring : {POINT{54, 4}, POINT{103, 54}, POINT{54, 103}, POINT{4, 54}, POINT{19, 19}, POINT{88, 88}}) {
        const POINT p = Px(ring);
        EXPECT_TRUE(Near(big.At(p.x, p.y), Premultiplied(kHalf))) << p.x << "," << p.y << " " << Hex(big.At(p.x, p.y));
    }
    for (POINT inner : {POINT{54, 15}, POINT{54, 95}, POINT{14, 54}, POINT{95, 54}}) {
        const POINT p = Px(inner);
        EXPECT_TRUE(Near(big.At(p.x, p.y), Premultiplied(kContrast))) << p.x << "," << p.y;
    }
    EXPECT_EQ(big.FirstNotPremultiplied(), -1);

    // The outer disc covers as much of the picture as at 96 dpi.
    const double coverSmall = ExtentOf(small, Premultiplied(kHalf), {0, 0, 108, 108}).count / (108.0 * 108.0);
    const double coverBig =
        ExtentOf(big, Premultiplied(kHalf), {0, 0, big.Size(), big.Size()}).count / double(big.Size() * big.Size());
    EXPECT_NEAR(coverBig, coverSmall, 0.02);
}

TEST_P(PuckDpiTest, EdgeIsDrawnAtTheSizeNotStretched)
{
    PaintBoth();
    // A picture stretched from 108 pixels has its disc's edge in steps of whole
    // stretched pixels: at 192 dpi every second row starts where the one above does (at
    // 144 dpi every third). Drawn at the size, near the top, where the circle runs
    // flatter than a diagonal, the edge moves on every row.
    const EdgeSteps drawn = StepsNearTheTop(big);
    EXPECT_GE(drawn.moved, drawn.rows - 1) << drawn.moved << " of " << drawn.rows;
    const EdgeSteps stretched = StepsNearTheTop(small.Stretched(big.Size()));
    EXPECT_LT(stretched.moved, stretched.rows * 3 / 4) << "the check tells a stretched picture";
    // No row of the upper half starts right of the row above it: a circle, one piece.
    for (int y = 1; y < big.Size() / 2; ++y)
        if (LeftEdge(big, y - 1) >= 0) EXPECT_LE(LeftEdge(big, y), LeftEdge(big, y - 1)) << y;
    // And it is a circle of the bigger radius: the edge at the middle row.
    EXPECT_NEAR(LeftEdge(big, big.Size() / 2), 0, 1);
    EXPECT_NEAR(LeftEdge(big, Px(9)), LeftEdge(small, 9) * Scale(), 3 * Scale());
}

TEST_P(PuckDpiTest, ButtonsAndTextAtTheSize)
{
    frame.running = false;
    PaintBoth();
    // Play: inside the triangle and above its slope, at their scaled places.
    EXPECT_EQ(big.At(Px(53), Px(56)), kBase);
    EXPECT_NE(big.At(Px(60), Px(46)), kBase);
    EXPECT_EQ(big.At(Px(43), Px(66)), kBase);

    // The glyphs cover the scaled area: four times (2.25 times) the pixels.
    const RECT strip = CPuckPainter::kButtonStrip;
    const Extent glyphsSmall = ExtentOf(small, kBase, strip);
    const Extent glyphsBig = ExtentOf(big, kBase, ScaleRectForDpi(strip, GetParam()));
    ASSERT_GT(glyphsSmall.count, 100);
    EXPECT_NEAR(glyphsBig.count, glyphsSmall.count * Scale() * Scale(), glyphsSmall.count * Scale() * Scale() * 0.2);
    EXPECT_NEAR(glyphsBig.box.left, glyphsSmall.box.left * Scale(), 2 * Scale());
    EXPECT_NEAR(glyphsBig.box.right, glyphsSmall.box.right * Scale(), 2 * Scale());
    EXPECT_NEAR(glyphsBig.box.bottom, glyphsSmall.box.bottom * Scale(), 2 * Scale());

    // The product name in a font of the size: as tall and as wide as the scaled line.
    const RECT lineSmall = {0, 18, 108, 42};
    const Extent textSmall = InkOf(small, lineSmall);
    const Extent textBig = InkOf(big, ScaleRectForDpi(lineSmall, GetParam()));
    ASSERT_GT(textSmall.count, 20);
    EXPECT_NEAR(textBig.Height(), textSmall.Height() * Scale(), 3);
    EXPECT_NEAR(textBig.Width(), textSmall.Width() * Scale(), 4 * Scale());
    EXPECT_NEAR((textBig.box.left + textBig.box.right) / 2.0,
                (textSmall.box.left + textSmall.box.right) / 2.0 * Scale(), 3 * Scale());
    // Strokes drawn at the size are as solid as at 96 dpi: a stretched line of text
    // would smooth them into fewer solid pixels.
    EXPECT_GT(textBig.count, textSmall.count * Scale() * Scale() * 0.6) << textSmall.count;
    big.SaveIfAsked(GetParam() == 144 ? L"play-144" : L"play-192");
}

TEST_P(PuckDpiTest, ProgressAtTheSize)
{
    frame.hasItem = true;
    frame.elapsed = 100;
    frame.duration = 400;  // a quarter: 12 to 9 o'clock
    PaintBoth();
    const uint32_t translucent = Premultiplied(0xBF0080FF);
    EXPECT_TRUE(Near(big.At(Px(19), Px(19)), translucent)) << Hex(big.At(Px(19), Px(19)));
    EXPECT_TRUE(Near(big.At(Px(88), Px(19)), Premultiplied(kHalf)));
    EXPECT_TRUE(Near(big.At(Px(19), Px(88)), Premultiplied(kHalf)));
}

INSTANTIATE_TEST_SUITE_P(Dpis, PuckDpiTest, ::testing::Values(144u, 192u));

TEST(PuckDpiText, LineArithmeticAtTheSize)
{
    // The times fill the scaled line; a message narrower than it is centred in it.
    const TextPlacement times = CPuckPainter::PlaceText(PUCKTEXT_TIMES, 144, 0, 192);
    EXPECT_EQ(times.x, 36);
    EXPECT_EQ(times.srcWidth, 142);
    const TextPlacement shortOne = CPuckPainter::PlaceText(PUCKTEXT_MESSAGE, 40, 0, 192);
    EXPECT_EQ(shortOne.x, (142 - 40) / 2 + 36);
    EXPECT_EQ(shortOne.srcWidth, 40);
    const TextPlacement scrolled = CPuckPainter::PlaceText(PUCKTEXT_MESSAGE, 400, 16, 192);
    EXPECT_EQ(scrolled.x, 36);
    EXPECT_EQ(scrolled.srcX, 16);
    EXPECT_EQ(scrolled.srcWidth, 142);

    // A message wider than the line gets scaled room to scroll its end into view.
    EXPECT_EQ(CPuckPainter::MessageImageWidth(144.0f, 192), 144);
    EXPECT_EQ(CPuckPainter::MessageImageWidth(150.9f, 192), 150 + 108);
    EXPECT_EQ(CPuckPainter::MessageImageWidth(100.0f, 144), 100);  // narrower than 108 columns
    EXPECT_EQ(CPuckPainter::MessageImageWidth(110.0f, 144), 110 + 81);

    // It scrolls by 8 pixels at 192 dpi until 144 columns are left.
    int delay = 1, offset = 0;
    EXPECT_EQ(CPuckPainter::ScrollStep(delay, offset, 160, 192), ScrollResult::Scrolled);
    EXPECT_EQ(offset, 8);
    EXPECT_EQ(CPuckPainter::ScrollStep(delay, offset, 160, 192), ScrollResult::Scrolled);
    EXPECT_EQ(offset, 16);
    EXPECT_EQ(CPuckPainter::ScrollStep(delay, offset, 160, 192), ScrollResult::Ended);
}

TEST(PuckDpiText, MessageStaysThroughAChangeOfDpi)
{
    CPuckPainter painter;
    painter.DeriveColours(RGB(0, 128, 255));
    painter.ShowMessage(L"A title much longer than the line of the puck", nullptr);
    ASSERT_EQ(painter.TextMode(), PUCKTEXT_MESSAGE);
    const int width96 = painter.TextImageWidth();
    const int height96 = painter.TextHeight();
    ASSERT_GT(width96, CPuckPainter::kTextWidth);
    for (int i = 0; i < CPuckPainter::kScrollDelay + 3; ++i)
        painter.ScrollTick();
    ASSERT_EQ(painter.ScrollOffset(), 16);  // rested 19 ticks, then moved 4 pixels a tick

    painter.SetDpi(192);
    EXPECT_EQ(painter.TextMode(), PUCKTEXT_MESSAGE);
    EXPECT_TRUE(painter.HasTextImage());
    // Measured anew in the bigger font (small fonts are hinted a little wider).
    EXPECT_NEAR(painter.TextImageWidth(), 2 * width96, width96 / 8);
    EXPECT_NEAR(painter.TextHeight(), 2 * height96, 3);
    EXPECT_EQ(painter.ScrollOffset(), 32);  // the same place of the text
    // It goes on scrolling, by the scaled step.
    EXPECT_TRUE(painter.ScrollTick());
    EXPECT_EQ(painter.ScrollOffset(), 40);
    PuckFrame frame = IdleFrame();
    PuckCanvas canvas(216);
    canvas.Paint(painter, frame);
    EXPECT_EQ(painter.TextMode(), PUCKTEXT_MESSAGE);
    EXPECT_GT(InkOf(canvas, {36, 46, 178, 46 + painter.TextHeight()}).count, 50);

    // Ended, the line goes back to the product name at the new size.
    EXPECT_TRUE(painter.EndMessage());
    painter.SetDpi(96);
    canvas = PuckCanvas(108);
    canvas.Paint(painter, frame);
    EXPECT_EQ(painter.TextMode(), PUCKTEXT_PRODUCT);
}

TEST(PuckDpiText, MenuFontAtTheDpi)
{
    CPuckPainter painter;
    const LONG at96 = painter.MenuFontDescription().lfHeight;
    painter.SetDpi(192);
    EXPECT_NEAR(painter.MenuFontDescription().lfHeight, 2 * at96, 1);
    EXPECT_EQ(painter.Dpi(), 192u);
    EXPECT_EQ(painter.Size(), 216);
}

// The picture handed to a real layered window at 192 dpi: the window takes its size and
// shows exactly the picture drawn at that size.
TEST(PuckDpiWindow, LayeredWindowTakesTheBiggerPicture)
{
    const wchar_t kClass[] = L"PlumoraPuckDpiTest";
    WNDCLASSEXW wc = {sizeof wc};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);
    const int left = 120, top = 90;
    HWND window =
        CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClass, L"puck", WS_POPUP, left, top,
                        CPuckPainter::kSize, CPuckPainter::kSize, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);

    CPuckPainter painter;
    painter.DeriveColours(RGB(0, 128, 255));
    PuckFrame frame = IdleFrame();
    frame.hasItem = true;
    frame.elapsed = 100;
    frame.duration = 400;
    painter.SetDpi(192);
    ASSERT_TRUE(painter.Redraw(window, frame));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.right - r.left, 216);
    EXPECT_EQ(r.bottom - r.top, 216);

    PuckCanvas expected(216);
    expected.Paint(painter, frame);
    const int size = 216;
    // Without a compositor the screen shows the window over black, which is exactly the
    // premultiplied colour.
    auto shownMatches = [&] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        ScopedDC screen(nullptr);
        MemoryDC memory(screen.get());
        void* bits = nullptr;
        GdiObject<HBITMAP> copy = CreateDib32(screen.get(), size, size, &bits);
        if (!copy) return -1;
        {
            ScopedSelectObject select(memory.get(), copy.get());
            BitBlt(memory.get(), 0, 0, size, size, screen.get(), left, top, SRCCOPY);
            GdiFlush();
        }
        const auto* shown = static_cast<const uint32_t*>(bits);
        int mismatches = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                mismatches += !Near(shown[y * size + x] & 0xFFFFFF, expected.At(x, y) & 0xFFFFFF);
        return mismatches;
    };
    int mismatches = -1;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 5000;) {
        mismatches = shownMatches();
        if (mismatches == 0) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    EXPECT_EQ(mismatches, 0);
    DestroyWindow(window);
}

}  // namespace
