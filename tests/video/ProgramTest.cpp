// The real program started on a clip, driven like a user with the keyboard and the
// mouse of this display: it plays the clip in its own window, and Enter, the numeric
// pad's + and - and double clicks change that window.
#include "VideoTestSupport.h"

#include "support/Process.h"
#include "support/Registry.h"

namespace {

using testproc::Process;

SIZE SizeOf(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

void SendKey(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

void SendMouse(DWORD flags, POINT at)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

void DoubleClick(POINT at)
{
    SendMouse(0, at);
    for (int i = 0; i < 2; ++i) {
        SendMouse(MOUSEEVENTF_LEFTDOWN, at);
        SendMouse(MOUSEEVENTF_LEFTUP, at);
    }
}

bool WaitFor(const std::function<bool()>& done)
{
    for (int waited = 0; waited < 20000; waited += 50) {
        if (done()) return true;
        Sleep(50);
    }
    return false;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testreg::DeleteTree(HKEY_CURRENT_USER, L"SOFTWARE\\Plumora");
        testreg::SetDword(L"VidRenderer", 1);
    }

    // The player's video window: a visible window of the program that is not the
    // layered puck.
    HWND FindVideoWindow() const
    {
        for (HWND h : program_.Windows()) {
            const LONG_PTR ex = GetWindowLongPtrW(h, GWL_EXSTYLE);
            if (IsWindowVisible(h) && !(ex & WS_EX_LAYERED) && (ex & WS_EX_APPWINDOW)) return h;
        }
        return nullptr;
    }

    HWND FindPuck() const
    {
        for (HWND h : program_.Windows())
            if (GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_LAYERED) return h;
        return nullptr;
    }

    // Whether a popup menu of the program is on the screen.
    bool MenuOpen() const
    {
        struct Ctx {
            DWORD pid;
            bool found;
        } ctx{program_.Pid(), false};
        EnumWindows(
            [](HWND hwnd, LPARAM lp) -> BOOL {
                auto* c = reinterpret_cast<Ctx*>(lp);
                DWORD pid = 0;
                GetWindowThreadProcessId(hwnd, &pid);
                wchar_t cls[16] = L"";
                GetClassNameW(hwnd, cls, 16);
                if (pid == c->pid && IsWindowVisible(hwnd) && wcscmp(cls, L"#32768") == 0) c->found = true;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&ctx));
        return ctx.found;
    }

    Process program_;
};

}  // namespace

TEST_F(ProgramTest, PlaysAClipInItsOwnWindowAndFollowsKeysAndDoubleClicks)
{
    ASSERT_TRUE(program_.Start(testproc::PlayerExe(), {videotest::Media(L"quad.avi")}));
    HWND video = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (video = FindVideoWindow()) != nullptr; }));
    EXPECT_NE(nullptr, FindPuck());
    ASSERT_TRUE(WaitFor([&] { return SizeOf(video).cx == 320 && SizeOf(video).cy == 240; }));
    RECT windowed{};
    GetWindowRect(video, &windowed);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ((work.left + work.right) / 2, (windowed.left + windowed.right) / 2);
    EXPECT_TRUE(videotest::WaitForQuadrants(windowed));
    wchar_t caption[128] = L"";
    GetWindowTextW(video, caption, 128);
    EXPECT_STREQ(L"quad - Plumora", caption);

    SetForegroundWindow(video);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == video; }));
    const SIZE screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};

    SendKey(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return SizeOf(video).cx == screen.cx && SizeOf(video).cy == screen.cy; }));
    SendKey(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return SizeOf(video).cx == 320 && SizeOf(video).cy == 240; }));

    SendKey(VK_ADD);
    ASSERT_TRUE(WaitFor([&] { return SizeOf(video).cx == 330 && SizeOf(video).cy == 247; }));
    SendKey(VK_SUBTRACT);
    ASSERT_TRUE(WaitFor([&] { return SizeOf(video).cx == 320 && SizeOf(video).cy == 240; }));
    SendKey(VK_SUBTRACT);
    ASSERT_TRUE(WaitFor([&] { return SizeOf(video).cx == 310 && SizeOf(video).cy == 233; }));  // 310.4, 232.8
    SendKey(VK_ADD);
    ASSERT_TRUE(WaitFor([&] { return SizeOf(video).cx == 320; }));

    const POINT middle = {(windowed.left + windowed.right) / 2, (windowed.top + windowed.bottom) / 2};
    DoubleClick(middle);
    ASSERT_TRUE(WaitFor([&] { return SizeOf(video).cx == screen.cx && SizeOf(video).cy == screen.cy; }));
    DoubleClick(middle);
    ASSERT_TRUE(WaitFor([&] { return SizeOf(video).cx == 320 && SizeOf(video).cy == 240; }));
    RECT back{};
    GetWindowRect(video, &back);
    EXPECT_TRUE(EqualRect(&windowed, &back));

    // A right click on the video opens the player's context menu; Escape closes it.
    SendMouse(MOUSEEVENTF_RIGHTDOWN, middle);
    SendMouse(MOUSEEVENTF_RIGHTUP, middle);
    ASSERT_TRUE(WaitFor([&] { return MenuOpen(); }));
    SendKey(VK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return !MenuOpen(); }));
    EXPECT_FALSE(program_.WaitExit(0));

    // Escape ends the program (no manager window is open), which saves the place.
    SendKey(VK_ESCAPE);
    DWORD code = 1;
    ASSERT_TRUE(program_.WaitExit(20000, &code));
    EXPECT_EQ(0u, code);
    const testreg::Value pos = testreg::Read(HKEY_CURRENT_USER, L"SOFTWARE\\Plumora", L"VidPos");
    ASSERT_EQ(8u, pos.data.size());
    EXPECT_EQ(middle.x, reinterpret_cast<const POINT*>(pos.data.data())->x);
    EXPECT_EQ(middle.y, reinterpret_cast<const POINT*>(pos.data.data())->y);
}
