// The video window with the real player window, manager thread and engine on the
// test's thread, playing the generated clips with VMR-9. Messages are pumped the way
// the program's loop does (the target window, then the player window, see
// PreTranslateMessage first), so accelerators and the cursor tracking work as there.
#include "VideoTestSupport.h"

#include "engine/PlayEngine.h"
#include "manager/MngrThr.h"
#include "app/Wiring.h"
#include "manager/SharedState.h"
#include "player/MainFrame.h"
#include "res/resource.h"
#include "support/Registry.h"
#include "video/TagWnd.h"
#include "video/VideoState.h"
#include "video/VideoWnd.h"

#include <atomic>
#include <thread>

using videotest::Media;

namespace {

RECT ScreenRectOf(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

SIZE SizeOf(const RECT& r)
{
    return {r.right - r.left, r.bottom - r.top};
}

RECT WorkArea()
{
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

RECT Monitor(HWND hwnd)
{
    MONITORINFO mi = {sizeof(mi)};
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi);
    return mi.rcMonitor;
}

POINT Centre(const RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool Topmost(HWND hwnd)
{
    return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// The player window of the running test, for the checks below; cleared by Pump once
// the window is gone (the object deletes itself with it). Test thread only.
CMainFrame* MainFrame = nullptr;
HWND PlayerHwnd = nullptr;

CVideoWnd* VideoWindow()
{
    return MainFrame ? MainFrame->VideoWindow() : nullptr;
}

VideoState& VState()
{
    return MainFrame->Video();
}

CTagWnd* Tag()
{
    return VideoWindow() ? VideoWindow()->Tag() : nullptr;
}

class VideoWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OleInitialize(nullptr);
        testreg::DeleteTree(HKEY_CURRENT_USER, L"SOFTWARE\\Plumora");
        // VMR-9: EVR ends the process under Wine as soon as a graph with video runs.
        testreg::SetDword(L"VidRenderer", 1);
    }

    void TearDown() override
    {
        StopPlayer();
        OleUninitialize();
    }

    void StartPlayer()
    {
        frame_ = NewPlayerWindow(shared_, nullptr, nullptr);
        MainFrame = frame_;
        ASSERT_TRUE(frame_->LoadFrame(IDR_MAINFRAME, 0xCF8000));
        window_ = PlayerHwnd = frame_->hwnd_;
        // Without command-line files the manager window opens and says so.
        ASSERT_TRUE(Pump([&] { return frame_->ManagerOpen(); }));
    }

    void StopPlayer()
    {
        if (window_ && IsWindow(window_)) DestroyWindow(window_);  // waits for the manager thread
        frame_ = nullptr;
        MainFrame = nullptr;
        window_ = nullptr;
    }

    // Plays a file through the manager thread, as a dropped file would be.
    void Play(const wchar_t* name)
    {
        ASSERT_TRUE(
            frame_->ManagerThread()->Post<ToManager::PlayFiles>(std::make_unique<FileList>(FileList{Media(name)})));
    }

    void PlayVideo(const wchar_t* name = L"quad.avi")
    {
        Play(name);
        ASSERT_TRUE(Pump([] { return VideoWindow() && IsWindowVisible(VideoWindow()->hwnd_); }));
        ASSERT_TRUE(Pump([] { return MainFrame->Engine()->GetState() == CPlayEngine::STATE_RUNNING; }));
    }

    static HWND Video() { return VideoWindow() ? VideoWindow()->hwnd_ : nullptr; }

    // Posts a key press to the video window as the keyboard would deliver it.
    static void Key(UINT vk)
    {
        PostMessageW(Video(), WM_KEYDOWN, vk, 1);
        PostMessageW(Video(), WM_KEYUP, vk, 0xC0000001);
    }

    // The program's loop: PreTranslateMessage of the target window, then of the player
    // window (accelerators), then dispatch.
    static bool Pump(const std::function<bool()>& done)
    {
        const ULONGLONG deadline = GetTickCount64() + 20000;
        for (;;) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (MainFrame && !IsWindow(PlayerHwnd)) MainFrame = nullptr;
                CWnd* target = CWnd::FromHandle(msg.hwnd);
                if (target && target->PreTranslateMessage(&msg)) continue;
                if (MainFrame && target != MainFrame && MainFrame->PreTranslateMessage(&msg)) continue;
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (MainFrame && !IsWindow(PlayerHwnd)) MainFrame = nullptr;
            if (done()) return true;
            if (GetTickCount64() >= deadline) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }

    static void Settle()
    {
        const ULONGLONG end = GetTickCount64() + 300;
        Pump([&] { return GetTickCount64() >= end; });
    }

    SharedState shared_;
    CMainFrame* frame_ = nullptr;
    HWND window_ = nullptr;
};

}  // namespace

TEST_F(VideoWndTest, PlaysFittedOnTheWorkAreaAndGoesFullScreenAndBack)
{
    StartPlayer();
    PlayVideo();
    const RECT work = WorkArea();
    const RECT windowed = ScreenRectOf(Video());
    EXPECT_EQ(320, windowed.right - windowed.left);
    EXPECT_EQ(240, windowed.bottom - windowed.top);
    EXPECT_EQ(Centre(work).x, Centre(windowed).x);
    EXPECT_EQ(Centre(work).y, Centre(windowed).y);
    EXPECT_FLOAT_EQ(1.0f, VState().zoomFactor);
    EXPECT_FALSE(Topmost(Video()));
    EXPECT_TRUE(videotest::WaitForQuadrants(windowed));
    wchar_t caption[128] = L"";
    GetWindowTextW(Video(), caption, 128);
    EXPECT_STREQ(L"quad - Plumora", caption);

    // Enter, through the player's accelerators. Wine 8 cannot put a window that owns a
    // visible popup into the topmost band, so the title's tag is let go first.
    ASSERT_TRUE(Pump([] { return Tag() == nullptr; }));
    Key(VK_RETURN);
    ASSERT_TRUE(Pump([] { return VState().fullScreen; }));
    const RECT monitor = Monitor(Video());
    EXPECT_EQ(monitor.left, ScreenRectOf(Video()).left);
    EXPECT_EQ(monitor.top, ScreenRectOf(Video()).top);
    EXPECT_EQ(SizeOf(monitor).cx, SizeOf(ScreenRectOf(Video())).cx);
    EXPECT_EQ(SizeOf(monitor).cy, SizeOf(ScreenRectOf(Video())).cy);
    EXPECT_TRUE(Topmost(Video()));
    // The renderer letter-boxes the whole frame in the middle of the monitor.
    const float factor = std::min(SizeOf(monitor).cx / 320.0f, SizeOf(monitor).cy / 240.0f);
    EXPECT_FLOAT_EQ(factor, VState().zoomFactor);
    const SIZE shown = {static_cast<LONG>(320 * factor + 0.5f), static_cast<LONG>(240 * factor + 0.5f)};
    const RECT picture = {
        monitor.left + (SizeOf(monitor).cx - shown.cx) / 2, monitor.top + (SizeOf(monitor).cy - shown.cy) / 2,
        monitor.left + (SizeOf(monitor).cx + shown.cx) / 2, monitor.top + (SizeOf(monitor).cy + shown.cy) / 2};
    EXPECT_TRUE(videotest::WaitForQuadrants(picture));

    Key(VK_RETURN);
    ASSERT_TRUE(Pump([] { return !VState().fullScreen; }));
    const RECT back = ScreenRectOf(Video());
    EXPECT_TRUE(EqualRect(&windowed, &back));
    EXPECT_FALSE(Topmost(Video()));

    // A double click does the same.
    PostMessageW(Video(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 100));
    ASSERT_TRUE(Pump([&] { return VState().fullScreen && SizeOf(ScreenRectOf(Video())).cx == SizeOf(monitor).cx; }));
    PostMessageW(Video(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 100));
    ASSERT_TRUE(Pump([&] { return !VState().fullScreen && SizeOf(ScreenRectOf(Video())).cx == 320; }));
}

TEST_F(VideoWndTest, ZoomKeysWheelAndOtherKeysReachThePlayer)
{
    StartPlayer();
    PlayVideo();
    const POINT centre = Centre(ScreenRectOf(Video()));

    Key(VK_ADD);
    ASSERT_TRUE(Pump([] { return VState().zoomFactor > 1.0f; }));
    EXPECT_FLOAT_EQ(1.03f, VState().zoomFactor);
    RECT r = ScreenRectOf(Video());
    EXPECT_EQ(330, SizeOf(r).cx);             // 329.6
    EXPECT_EQ(247, SizeOf(r).cy);             // 247.2
    EXPECT_EQ(centre.y + 247 / 2, r.bottom);  // still centred on the same point
    EXPECT_EQ(centre.x + 330 / 2, r.right);
    EXPECT_EQ(L"quad (103%)", MainFrame->MenuHeaderText());

    Key(VK_SUBTRACT);
    ASSERT_TRUE(Pump([] { return VState().zoomFactor == 1.0f; }));
    EXPECT_EQ(320, SizeOf(ScreenRectOf(Video())).cx);

    // Ctrl with the wheel zooms as well; the wheel goes to the player.
    PostMessageW(Video(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), MAKELPARAM(centre.x, centre.y));
    ASSERT_TRUE(Pump([] { return VState().zoomFactor > 1.0f; }));
    EXPECT_EQ(330, SizeOf(ScreenRectOf(Video())).cx);

    // Keys the player handles in WM_KEYDOWN.
    Key(VK_DOWN);
    ASSERT_TRUE(Pump([] { return MainFrame->Volume() == 99; }));

    // No zooming in full screen.
    Key(VK_RETURN);
    ASSERT_TRUE(Pump([] { return VState().fullScreen; }));
    const float fullFactor = VState().zoomFactor;
    Key(VK_ADD);
    Settle();
    EXPECT_FLOAT_EQ(fullFactor, VState().zoomFactor);
}

TEST_F(VideoWndTest, ZoomedVideoPansAndKeepsItsRightPartWhenSizedFromTheLeft)
{
    StartPlayer();
    PlayVideo();
    // Five times the size: larger than the work area in both directions.
    VState().zoomFactor = 5.0f;
    MainFrame->Engine()->ZoomVideoWindow();
    const RECT work = WorkArea();
    const RECT r = ScreenRectOf(Video());
    ASSERT_EQ(std::min<LONG>(1600, SizeOf(work).cx), SizeOf(r).cx);
    ASSERT_EQ(std::min<LONG>(1200, SizeOf(work).cy), SizeOf(r).cy);
    const VideoGeometry& g = VideoWindow()->Geometry();
    ASSERT_GT(g.maxPanX, 0);
    ASSERT_GT(g.maxPanY, 0);
    EXPECT_EQ(g.maxPanX / 2, g.panX);
    MINMAXINFO limits{};
    SendMessageW(Video(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(1600, limits.ptMaxTrackSize.x);
    EXPECT_EQ(1200, limits.ptMaxTrackSize.y);

    // Inside: the hand, and a drag pans.
    const POINT inside = {SizeOf(r).cx / 2, SizeOf(r).cy / 2};
    SetCursorPos(r.left + inside.x, r.top + inside.y);
    SendMessageW(Video(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Video()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND), GetCursor());
    const int startX = g.panX;
    const int startY = g.panY;
    SendMessageW(Video(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    SendMessageW(Video(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inside.x - 100, inside.y - 50));
    SendMessageW(Video(), WM_LBUTTONUP, 0, MAKELPARAM(inside.x - 100, inside.y - 50));
    EXPECT_EQ(startX + 100, g.panX);
    EXPECT_EQ(startY + 50, g.panY);
    EXPECT_EQ(nullptr, GetCapture());

    // With Ctrl held a press would move the window instead: the arrow shows, and
    // pressing or releasing the key switches the cursor while the mouse rests.
    SetForegroundWindow(Video());
    SetFocus(Video());
    INPUT ctrl{};
    ctrl.type = INPUT_KEYBOARD;
    ctrl.ki.wVk = VK_CONTROL;
    SendInput(1, &ctrl, sizeof ctrl);
    ASSERT_TRUE(Pump([] { return GetKeyState(VK_CONTROL) < 0 && GetCursor() == LoadCursorW(nullptr, IDC_ARROW); }));
    ctrl.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &ctrl, sizeof ctrl);
    ASSERT_TRUE(Pump([] { return GetKeyState(VK_CONTROL) >= 0 && GetCursor() == LoadCursorW(nullptr, IDC_HAND); }));

    // The left border: a sizing cursor, and sizing from there keeps the right part.
    SetCursorPos(r.left + 2, r.top + inside.y);
    SendMessageW(Video(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Video()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(LoadCursorW(nullptr, IDC_SIZEWE), GetCursor());
    const int rightEdge = g.panX + g.winW;
    SetWindowPos(Video(), nullptr, r.left + 200, r.top, SizeOf(r).cx - 200, SizeOf(r).cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(SizeOf(r).cx - 200, g.winW);
    EXPECT_EQ(rightEdge, g.panX + g.winW);
}

// Moved to a monitor of twice the scale (WM_DPICHANGED), the window takes the rectangle
// the system suggests and shows the same picture at that size; fitting, zooming and the
// sizing border go on at the new scale, and back at 96 dpi all is as before.
TEST_F(VideoWndTest, ANewDpiRescalesTheWindowAndWhatItDoes)
{
    StartPlayer();
    PlayVideo();
    const RECT before = ScreenRectOf(Video());
    ASSERT_EQ(320, SizeOf(before).cx);
    auto dpiChanged = [](UINT dpi, RECT suggested) {
        SendMessageW(Video(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    };

    const RECT suggested = {before.left - 160, before.top - 120, before.left + 480, before.top + 360};
    dpiChanged(192, suggested);
    const RECT twice = ScreenRectOf(Video());
    EXPECT_TRUE(EqualRect(&twice, &suggested)) << twice.left << "," << twice.top << " " << SizeOf(twice).cx;
    EXPECT_EQ(192u, VideoWindow()->Dpi());
    const VideoGeometry& g = VideoWindow()->Geometry();
    EXPECT_EQ(640, g.displayW);
    EXPECT_EQ(640, g.zoomW);
    EXPECT_EQ(480, g.winH);
    EXPECT_FLOAT_EQ(1.0f, VState().zoomFactor);  // as large to the eye as before
    EXPECT_TRUE(videotest::WaitForQuadrants(twice));

    // The sizing border is 12 pixels wide now.
    SetCursorPos(twice.left + 9, twice.top + SizeOf(twice).cy / 2);
    SendMessageW(Video(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Video()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(LoadCursorW(nullptr, IDC_SIZEWE), GetCursor());

    // Zooming in starts from the display size at this scale.
    Key(VK_ADD);
    ASSERT_TRUE(Pump([] { return VState().zoomFactor > 1.0f; }));
    EXPECT_EQ(static_cast<int>(640 * VState().zoomFactor + 0.5f), SizeOf(ScreenRectOf(Video())).cx);
    Key(VK_SUBTRACT);
    ASSERT_TRUE(Pump([] { return VState().zoomFactor == 1.0f; }));

    // Fitted anew (full screen and back), the window is the display size at this scale.
    ASSERT_TRUE(Pump([] { return Tag() == nullptr; }));
    Key(VK_RETURN);
    ASSERT_TRUE(Pump([] { return VState().fullScreen; }));
    Key(VK_RETURN);
    ASSERT_TRUE(Pump([] { return !VState().fullScreen; }));
    EXPECT_EQ(640, SizeOf(ScreenRectOf(Video())).cx);
    EXPECT_EQ(480, SizeOf(ScreenRectOf(Video())).cy);

    const RECT now = ScreenRectOf(Video());
    const RECT back = {now.left, now.top, now.left + 320, now.top + 240};
    dpiChanged(96, back);
    const RECT once = ScreenRectOf(Video());
    EXPECT_TRUE(EqualRect(&once, &back));
    EXPECT_EQ(320, g.displayW);
    EXPECT_TRUE(videotest::WaitForQuadrants(once));
    SetCursorPos(once.left + 9, once.top + SizeOf(once).cy / 2);
    SendMessageW(Video(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Video()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(LoadCursorW(nullptr, IDC_SIZEWE), GetCursor());
}

TEST_F(VideoWndTest, SoundOnlyMediumTakesTheVideoWindowAway)
{
    StartPlayer();
    PlayVideo();
    Play(L"tone.wav");
    ASSERT_TRUE(Pump([] { return VideoWindow() == nullptr; }));
    ASSERT_TRUE(Pump([] { return MainFrame->Engine()->GetState() == CPlayEngine::STATE_RUNNING; }));
    EXPECT_EQ(nullptr, MainFrame->Engine()->GetRenderer());
    EXPECT_EQ(L"tone", MainFrame->MenuHeaderText());  // no zoom shown without video
}

TEST_F(VideoWndTest, CursorHidesOverFullScreenVideoUntilTheMouseMoves)
{
    StartPlayer();
    PlayVideo();
    ASSERT_FALSE(MainFrame->Shown());
    Key(VK_RETURN);
    ASSERT_TRUE(Pump([] { return VState().fullScreen; }));
    ASSERT_TRUE(Pump([] { return !MainFrame->CursorShown(); }));

    // A move to a new place shows it again; a move message at the same place does not.
    PostMessageW(Video(), WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
    ASSERT_TRUE(Pump([] { return MainFrame->CursorShown(); }));
    ASSERT_TRUE(Pump([] { return !MainFrame->CursorShown(); }));
    PostMessageW(Video(), WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
    Settle();
    EXPECT_FALSE(MainFrame->CursorShown());
    PostMessageW(Video(), WM_RBUTTONDOWN, 0, MAKELPARAM(300, 300));
    ASSERT_TRUE(Pump([] { return MainFrame->CursorShown(); }));

    // Back in a window the cursor shows.
    ASSERT_TRUE(Pump([] { return !MainFrame->CursorShown(); }));
    Key(VK_RETURN);
    ASSERT_TRUE(Pump([] { return !VState().fullScreen; }));
    EXPECT_TRUE(MainFrame->CursorShown());
}

TEST_F(VideoWndTest, MovingTheWindowDragsThePinnedPuckAlong)
{
    StartPlayer();
    PlayVideo();
    // Pin the puck: it appears under the cursor, kept away from the video.
    SetCursorPos(60, 60);
    MainFrame->ExecuteCommand(ID_SHOW_CONTROL);
    ASSERT_TRUE(Pump([] { return MainFrame->Shown() && MainFrame->AnimationDirection() == CMainFrame::Fade::None; }));
    const RECT puck = ScreenRectOf(MainFrame->hwnd_);
    const RECT video = ScreenRectOf(Video());
    const POINT grab = Centre(video);
    // A status text over the video goes along too.
    Key(VK_DOWN);
    ASSERT_TRUE(Pump([] { return Tag() != nullptr; }));
    const POINT tag = Tag()->TagPos();

    // The user's hand, on another thread: press, move, release. The move loop runs
    // inside this thread's dispatch of the press.
    std::atomic<bool> done{false};
    std::thread hand([&] {
        auto mouse = [](DWORD flags, LONG x, LONG y) {
            INPUT in{};
            in.type = INPUT_MOUSE;
            in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
            in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
            in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
            SendInput(1, &in, sizeof in);
        };
        mouse(0, grab.x, grab.y);
        Sleep(200);
        mouse(MOUSEEVENTF_LEFTDOWN, grab.x, grab.y);
        Sleep(300);
        for (int step = 1; step <= 10; ++step) {
            mouse(0, grab.x + 8 * step, grab.y + 5 * step);
            Sleep(30);
        }
        Sleep(200);
        mouse(MOUSEEVENTF_LEFTUP, grab.x + 80, grab.y + 50);
        done = true;
    });
    const bool moved = Pump([&] { return done && ScreenRectOf(Video()).left == video.left + 80; });
    hand.join();
    ASSERT_TRUE(moved);
    const RECT after = ScreenRectOf(Video());
    EXPECT_EQ(video.top + 50, after.top);
    ASSERT_TRUE(Pump([&] { return ScreenRectOf(MainFrame->hwnd_).left == puck.left + 80; }));
    EXPECT_EQ(puck.top + 50, ScreenRectOf(MainFrame->hwnd_).top);
    EXPECT_EQ(Centre(after).x, VState().centre.x);
    EXPECT_EQ(Centre(after).y, VState().centre.y);
    MoveLink link;
    EXPECT_FALSE(shared_.ReadMoveLink(link));  // taken by the player at the end of the move
    ASSERT_NE(nullptr, Tag());
    EXPECT_EQ(tag.x + 80, Tag()->TagPos().x);
    EXPECT_EQ(tag.y + 50, Tag()->TagPos().y);
}

TEST_F(VideoWndTest, AlwaysOnTopAndThePlaceAreKept)
{
    const RECT work = WorkArea();
    // A centre near the right edge: the window is pulled into the work area, the saved
    // centre stays as it is until the user moves the window.
    const POINT nearRight = {work.right - 20, Centre(work).y};
    testreg::SetValue(L"VidPos", REG_BINARY, &nearRight, sizeof nearRight);
    StartPlayer();
    PlayVideo();
    RECT r = ScreenRectOf(Video());
    EXPECT_EQ(work.right, r.right);
    EXPECT_EQ(nearRight.x, VState().centre.x);

    ASSERT_TRUE(Pump([] { return Tag() == nullptr; }));  // see the full-screen test
    Key(VK_F8);
    ASSERT_TRUE(Pump([] { return VState().onTop; }));
    EXPECT_TRUE(Topmost(Video()));
    Key(VK_F8);
    ASSERT_TRUE(Pump([] { return !VState().onTop; }));
    EXPECT_FALSE(Topmost(Video()));
    Key(VK_F8);
    ASSERT_TRUE(Pump([] { return VState().onTop; }));

    StopPlayer();
    EXPECT_EQ(1u, testreg::Read(HKEY_CURRENT_USER, L"SOFTWARE\\Plumora", L"VidOnTop").AsDword());
    const testreg::Value pos = testreg::Read(HKEY_CURRENT_USER, L"SOFTWARE\\Plumora", L"VidPos");
    ASSERT_EQ(8u, pos.data.size());
    EXPECT_EQ(REG_BINARY, pos.type);
    EXPECT_EQ(nearRight.x, reinterpret_cast<const POINT*>(pos.data.data())->x);
}

TEST_F(VideoWndTest, EscapeInTheVideoWindowClosesTheMediumWhileTheManagerIsOpen)
{
    StartPlayer();
    PlayVideo();
    SetActiveWindow(Video());
    ASSERT_EQ(Video(), GetActiveWindow());
    Key(VK_ESCAPE);
    ASSERT_TRUE(Pump([] { return VideoWindow() == nullptr; }));
    EXPECT_NE(nullptr, MainFrame);
    EXPECT_EQ(nullptr, MainFrame->CurrentItem());
    EXPECT_FALSE(MainFrame->Engine()->HasGraph());
    EXPECT_TRUE(MainFrame->CursorShown());

    // Closing the window (Alt+F4) does the same.
    PlayVideo();
    SetActiveWindow(Video());
    PostMessageW(Video(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(Pump([] { return VideoWindow() == nullptr; }));
    EXPECT_NE(nullptr, MainFrame);
}

TEST_F(VideoWndTest, LeavingTheVideoWindowInFullScreenLeavesFullScreen)
{
    StartPlayer();
    PlayVideo();
    Key(VK_RETURN);
    ASSERT_TRUE(Pump([] { return VState().fullScreen; }));
    ASSERT_TRUE(Pump([] { return !MainFrame->CursorShown(); }));

    // A sound-only medium takes the video window away.
    Play(L"tone.wav");
    ASSERT_TRUE(Pump([] { return VideoWindow() == nullptr; }));
    EXPECT_FALSE(VState().fullScreen);
    EXPECT_TRUE(MainFrame->CursorShown());

    // The puck pinned and let go again over the manager window: the cursor stays.
    MainFrame->ExecuteCommand(ID_SHOW_CONTROL);
    ASSERT_TRUE(MainFrame->Shown());
    MainFrame->ExecuteCommand(ID_SHOW_CONTROL);
    ASSERT_FALSE(MainFrame->Shown());
    EXPECT_TRUE(MainFrame->CursorShown());

    // The next video opens in a window.
    PlayVideo();
    EXPECT_FALSE(VState().fullScreen);
    EXPECT_EQ(320, SizeOf(ScreenRectOf(Video())).cx);
}

TEST_F(VideoWndTest, PanDragEndsWhenTheMouseIsTakenAway)
{
    StartPlayer();
    PlayVideo();
    VState().zoomFactor = 5.0f;
    MainFrame->Engine()->ZoomVideoWindow();
    const VideoGeometry& g = VideoWindow()->Geometry();
    ASSERT_GT(g.maxPanX, 0);
    const RECT r = ScreenRectOf(Video());
    const POINT inside = {SizeOf(r).cx / 2, SizeOf(r).cy / 2};
    HWND thief = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, thief);

    struct Case {
        const char* name;
        std::function<void()> takeAway;
    };
    const Case cases[] = {
        {"another window captures the mouse", [&] { SetCapture(thief); }},
        {"WM_CANCELMODE", [] { SendMessageW(Video(), WM_CANCELMODE, 0, 0); }},
        {"the capture released from outside", [] { ReleaseCapture(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCursorPos(r.left + inside.x, r.top + inside.y);
        SendMessageW(Video(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Video()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        SendMessageW(Video(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
        ASSERT_EQ(Video(), GetCapture());
        c.takeAway();
        ReleaseCapture();
        const int panX = g.panX;
        const int panY = g.panY;
        // The mouse merely passes over the window later.
        SendMessageW(Video(), WM_MOUSEMOVE, 0, MAKELPARAM(inside.x - 100, inside.y - 50));
        EXPECT_EQ(panX, g.panX);
        EXPECT_EQ(panY, g.panY);
    }
    DestroyWindow(thief);
}

TEST_F(VideoWndTest, ZoomingOutStopsAtTheSmallestZoomedSize)
{
    StartPlayer();
    PlayVideo();
    // Far more steps than it takes a 320 by 240 video to round down to nothing.
    for (int i = 0; i < 300; ++i)
        MainFrame->ExecuteCommand(ID_VIEW_ZOOMOUT);
    const VideoGeometry& g = VideoWindow()->Geometry();
    EXPECT_EQ(kMinZoomedSide, g.zoomH);
    EXPECT_EQ(43, g.zoomW);  // 42.67, the aspect kept
    EXPECT_FLOAT_EQ(static_cast<float>(kMinZoomedSide) / 240, VState().zoomFactor);
    EXPECT_EQ(43, SizeOf(ScreenRectOf(Video())).cx);
    EXPECT_EQ(kMinZoomedSide, SizeOf(ScreenRectOf(Video())).cy);
    EXPECT_FLOAT_EQ(0.5f, g.centreFracX);
    EXPECT_FLOAT_EQ(0.5f, g.centreFracY);
    EXPECT_EQ(L"quad (13%)", MainFrame->MenuHeaderText());

    // One step in grows it again at once.
    MainFrame->ExecuteCommand(ID_VIEW_ZOOMIN);
    EXPECT_GT(g.zoomH, kMinZoomedSide);
}
