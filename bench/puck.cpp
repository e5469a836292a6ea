// Where the puck's time goes while an item plays: one minute of the 100-ms timer's
// redraws of an item of SECONDS (default 240), on a real shown layered window, through
// CPuckPainter::Redraw (which paints only when the picture's parts changed and hands the
// picture over only when a pixel changed), next to the parts of one redraw: painting the
// picture alone, and UpdateLayeredWindow alone. It counts how many of the minute's
// pictures differ from the one before, and how many the painter painted and handed over.
//   bench_puck.exe [SECONDS]
// With --count it asks the running program's puck, the window titled TITLE, how often
// it updated its window so far, and prints that count and the time of asking (the
// system's tick count in ms), for bench/run to work out the updates per minute of a
// real run: "updates 1234 at 5678901". Exits 1 when there is no such window.
//   bench_puck.exe --count TITLE
#include "bench/BenchSupport.h"
#include "player/PuckPainter.h"

#include "fw/GdiHolders.h"
#include "manager/Protocol.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using bench::Now;

constexpr int kTicks = 600;            // one minute of 100-ms ticks
int64_t kDuration = 2400000000;        // 100-ns units
constexpr int64_t kTick = 1000000;     // 100 ms
constexpr int64_t kStart = 150000000;  // 15 s into the item

constexpr int64_t kSecond = 10000000;

// What the player hands the painter at a tick: the ring at the whole second shown.
PuckFrame FrameAt(int tick)
{
    PuckFrame frame;
    frame.hasItem = true;
    frame.running = true;
    frame.duration = kDuration;
    frame.elapsedSeconds = static_cast<int32_t>((kStart + tick * kTick) / kSecond);
    frame.elapsed = frame.elapsedSeconds * kSecond;
    frame.remainingSeconds = static_cast<int32_t>((kDuration - frame.elapsed) / kSecond);
    frame.regions = {
        {HOT_PLAYPAUSE, {40, 43, 69, 72}, false}, {HOT_NEXT, {74, 53, 92, 71}, false},
        {HOT_PREVIOUS, {17, 53, 35, 71}, false},  {HOT_REPEAT, {34, 79, 52, 86}, false},
        {HOT_SHUFFLE, {57, 79, 75, 86}, false},
    };
    return frame;
}

// Seconds spent in kTicks window updates, one pixel of the picture changed before each:
// the whole picture handed over as the player does, or with dirtyOnly only the 4 by 4
// square at the changed pixel (UpdateLayeredWindowIndirect's dirty rectangle).
double TimeWindowUpdates(HWND window, bool dirtyOnly)
{
    // As the painter's canvas: no screen DC, for the bitmap or for the update.
    MemoryDC memory(nullptr);
    void* bits = nullptr;
    GdiObject<HBITMAP> dib = CreateDib32(nullptr, CPuckPainter::kSize, CPuckPainter::kSize, &bits);
    ScopedSelectObject select(memory.get(), dib.get());
    SIZE size = {CPuckPainter::kSize, CPuckPainter::kSize};
    POINT origin = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    double seconds = 0;
    for (int tick = 0; tick < kTicks; ++tick) {
        const int x = tick % 100, y = (tick / 100) * 10;
        static_cast<uint32_t*>(bits)[y * CPuckPainter::kSize + x] = 0xFF000000u | static_cast<uint32_t>(tick);
        RECT dirty = {x, y, x + 4, y + 4};
        UPDATELAYEREDWINDOWINFO info = {sizeof info};
        info.psize = &size;
        info.hdcSrc = memory.get();
        info.pptSrc = &origin;
        info.pblend = &blend;
        info.dwFlags = ULW_ALPHA;
        info.prcDirty = &dirty;
        const double t0 = Now();
        if (dirtyOnly)
            UpdateLayeredWindowIndirect(window, &info);
        else
            UpdateLayeredWindow(window, nullptr, nullptr, &size, memory.get(), &origin, 0, &blend, ULW_ALPHA);
        seconds += Now() - t0;
    }
    return seconds;
}

// The running program's count of puck updates, asked of the window titled title.
int PrintPuckUpdates(const char* title)
{
    wchar_t wide[512] = {};
    MultiByteToWideChar(CP_ACP, 0, title, -1, wide, 512);
    HWND puck = FindWindowW(nullptr, wide);
    DWORD_PTR count = 0;
    if (!puck || !SendMessageTimeoutW(puck, WM_APPMSG, static_cast<WPARAM>(ToPlayer::CountPuckUpdates), 0, SMTO_NORMAL,
                                      5000, &count)) {
        std::fprintf(stderr, "no puck titled \"%s\" answered\n", title);
        return 1;
    }
    std::printf("updates %llu at %llu\n", static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(GetTickCount64()));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--count") == 0) return PrintPuckUpdates(argv[2]);
    if (argc > 1 && std::atoi(argv[1]) > 30) kDuration = static_cast<int64_t>(std::atoi(argv[1])) * 10000000;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PlumoraBenchPuck";
        RegisterClassW(&wc);
        HWND window =
            CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW, wc.lpszClassName, L"puck", WS_POPUP, 100, 100,
                            CPuckPainter::kSize, CPuckPainter::kSize, nullptr, nullptr, wc.hInstance, nullptr);
        CPuckPainter painter;
        painter.DeriveColours(RGB(0, 128, 255));
        painter.Redraw(window, FrameAt(0));
        ShowWindow(window, SW_SHOWNOACTIVATE);

        // The pictures of the minute, and how many differ from the one before. The text
        // image is dropped when the shown second changes, as the player does.
        const size_t count = static_cast<size_t>(CPuckPainter::kSize) * CPuckPainter::kSize;
        std::vector<uint32_t> previous(count), pixels(count);
        int changed = 0;
        double paint = 0;
        for (int tick = 1; tick <= kTicks; ++tick) {
            const PuckFrame frame = FrameAt(tick);
            if (frame.elapsedSeconds != FrameAt(tick - 1).elapsedSeconds) painter.DropTextImage();
            std::fill(pixels.begin(), pixels.end(), 0u);
            const double t0 = Now();
            painter.PaintPixels(pixels.data(), CPuckPainter::kSize * 4, frame);
            paint += Now() - t0;
            if (pixels != previous) ++changed;
            previous.swap(pixels);
        }

        // The player's redraws over the same minute.
        painter.DropTextImage();
        const uint64_t paints0 = painter.Paints();
        const uint64_t updates0 = painter.WindowUpdates();
        double redraw = 0;
        for (int tick = 1; tick <= kTicks; ++tick) {
            const PuckFrame frame = FrameAt(tick);
            if (frame.elapsedSeconds != FrameAt(tick - 1).elapsedSeconds) painter.DropTextImage();
            const double t0 = Now();
            painter.Redraw(window, frame);
            redraw += Now() - t0;
        }
        const uint64_t paints = painter.Paints() - paints0;
        const uint64_t updates = painter.WindowUpdates() - updates0;

        // UpdateLayeredWindow alone, with a picture that changes every time; then the same
        // with only a small changed rectangle handed over (a moved ring pixel).
        const double update = TimeWindowUpdates(window, false);
        const double dirtyUpdate = TimeWindowUpdates(window, true);
        DestroyWindow(window);

        std::printf(
            "the puck over one minute of playing a %d-second item (%d ticks of 100 ms), wall-clock time in "
            "this thread:\n",
            static_cast<int>(kDuration / 10000000), kTicks);
        std::printf("  pictures that differ from the one before: %d of %d\n", changed, kTicks);
        std::printf("  painting alone:            %7.1f ms per minute (%.0f us per tick)\n", paint * 1000,
                    paint / kTicks * 1e6);
        std::printf("  UpdateLayeredWindow alone: %7.1f ms per minute of updates (%.0f us each)\n", update * 1000,
                    update / kTicks * 1e6);
        std::printf("  the same, 4x4 px changed:  %7.1f ms per minute of updates (%.0f us each)\n", dirtyUpdate * 1000,
                    dirtyUpdate / kTicks * 1e6);
        std::printf(
            "  CPuckPainter::Redraw:      %7.1f ms per minute (%.0f us per tick), %llu paints and %llu "
            "window updates\n",
            redraw * 1000, redraw / kTicks * 1e6, static_cast<unsigned long long>(paints),
            static_cast<unsigned long long>(updates));
    }
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
