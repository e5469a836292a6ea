// The painted picture handed to a real layered window.
#include "player/PuckPainter.h"

#include "fw/GdiHolders.h"
#include "player/PuckCanvas.h"

#include <gtest/gtest.h>

using namespace pucktest;

namespace {

const wchar_t kClassName[] = L"PlumoraPuckRedrawTest";

class PuckRedrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSEXW wc = {sizeof wc};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        RegisterClassExW(&wc);
        window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, L"puck", WS_POPUP, kLeft,
                                 kTop, CPuckPainter::kSize, CPuckPainter::kSize, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        painter.DeriveColours(RGB(0, 128, 255));
        frame = IdleFrame();
        frame.hasItem = true;
        frame.elapsed = 100;
        frame.duration = 400;
    }
    void TearDown() override
    {
        if (window) DestroyWindow(window);
    }

    void PumpMessages()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }

    // The screen's pixels where the window is, as 0x00RRGGBB.
    std::vector<uint32_t> Screen()
    {
        const int size = CPuckPainter::kSize;
        std::vector<uint32_t> pixels(size * size);
        ScopedDC screen(nullptr);
        MemoryDC memory(screen.get());
        void* bits = nullptr;
        GdiObject<HBITMAP> copy = CreateDib32(screen.get(), size, size, &bits);
        if (!copy) return pixels;
        {
            ScopedSelectObject select(memory.get(), copy.get());
            BitBlt(memory.get(), 0, 0, size, size, screen.get(), kLeft, kTop, SRCCOPY);
            GdiFlush();
        }
        const auto* p = static_cast<const uint32_t*>(bits);
        for (int i = 0; i < size * size; ++i)
            pixels[i] = p[i] & 0xFFFFFF;
        return pixels;
    }

    static constexpr int kLeft = 100;
    static constexpr int kTop = 100;
    HWND window = nullptr;
    CPuckPainter painter;
    PuckFrame frame;
};

TEST_F(PuckRedrawTest, LayeredWindowTakesThePicture)
{
    ASSERT_TRUE(painter.Redraw(window, frame));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(painter.Redraw(window, frame));
    PumpMessages();
    EXPECT_TRUE(painter.HasTextImage());
    EXPECT_TRUE(painter.HasButtonImage());

    // Without a compositor the screen shows the window over black, which is exactly the
    // premultiplied colour; with one it would blend with whatever lies below.
    PuckCanvas expected;
    expected.Paint(painter, frame);
    std::vector<uint32_t> shown;
    int mismatches = 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        shown = Screen();
        mismatches = 0;
        for (int y = 0; y < CPuckPainter::kSize; ++y)
            for (int x = 0; x < CPuckPainter::kSize; ++x)
                mismatches += !Near(shown[y * CPuckPainter::kSize + x], expected.At(x, y) & 0xFFFFFF);
        if (mismatches == 0) break;
        Sleep(20);
        PumpMessages();
    }
    EXPECT_NE(shown[15 * 108 + 54], 0u);
    EXPECT_EQ(mismatches, 0) << "ring " << Hex(shown[4 * 108 + 54]) << " inner " << Hex(shown[15 * 108 + 54]);
}

TEST_F(PuckRedrawTest, FailsForAWindowThatIsNotLayered)
{
    HWND plain = CreateWindowExW(0, kClassName, L"plain", WS_POPUP, 0, 0, 108, 108, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(painter.Redraw(plain, frame));
    DestroyWindow(plain);
}

}  // namespace

// The same picture is not handed to a shown window again (it would cost the window
// system a full update ten times a second while playing); a changed one is. The window
// is blanked behind the painter's back to see which of the two happened.
TEST_F(PuckRedrawTest, HandsOverOnlyAChangedPicture)
{
    ShowWindow(window, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(painter.Redraw(window, frame));
    auto blank = [this] {
        ScopedDC screen(nullptr);
        MemoryDC memory(screen.get());
        void* bits = nullptr;
        GdiObject<HBITMAP> empty = CreateDib32(screen.get(), CPuckPainter::kSize, CPuckPainter::kSize, &bits);
        ASSERT_TRUE(empty);
        ScopedSelectObject select(memory.get(), empty.get());
        SIZE size = {CPuckPainter::kSize, CPuckPainter::kSize};
        POINT origin = {0, 0};
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ASSERT_TRUE(
            UpdateLayeredWindow(window, screen.get(), nullptr, &size, memory.get(), &origin, 0, &blend, ULW_ALPHA));
    };
    // The inner disc's pixel, once the screen settles on being blank (want false) or not.
    auto innerShown = [this](bool want) {
        uint32_t pixel = 0;
        for (int attempt = 0; attempt < 50; ++attempt) {
            PumpMessages();
            pixel = Screen()[15 * CPuckPainter::kSize + 54];
            if ((pixel != 0) == want) break;
            Sleep(20);
        }
        return pixel != 0;
    };
    ASSERT_TRUE(innerShown(true));

    blank();
    ASSERT_FALSE(innerShown(false));
    EXPECT_TRUE(painter.Redraw(window, frame));
    EXPECT_FALSE(innerShown(false)) << "an unchanged picture was handed over again";

    frame.elapsed = 300;  // the ring moves on
    EXPECT_TRUE(painter.Redraw(window, frame));
    EXPECT_TRUE(innerShown(true)) << "a changed picture was not handed over";

    // The ring stays, but the shown second changes: the player drops the text image,
    // and the new picture is handed over.
    blank();
    ASSERT_FALSE(innerShown(false));
    frame.elapsedSeconds += 1;
    painter.DropTextImage();
    EXPECT_TRUE(painter.Redraw(window, frame));
    EXPECT_TRUE(innerShown(true)) << "a new text line was not handed over";

    // A hidden window always takes the picture: it is about to be shown.
    ShowWindow(window, SW_HIDE);
    blank();
    EXPECT_TRUE(painter.Redraw(window, frame));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(innerShown(true));
}
