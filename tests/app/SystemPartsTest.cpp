// The program's real system parts where the system may lack them (Wine has neither
// media transport controls nor a taskbar list that works): they decline or work, and
// every call on them is safe either way.
#include "app/ShellTaskbarList.h"
#include "app/SystemMediaControls.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemParts, MediaControlsAttachOrDeclineAndStaySafe)
{
    OleInitialize(nullptr);
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    {
        SystemMediaControls controls;
        const bool attached = controls.Attach(window);
        RecordProperty("attached", attached ? 1 : 0);
        MediaTrack track{L"Title", L"Artist", L"Album", L"C:\\a.mp3"};
        controls.SetTrack(&track);
        controls.SetPlayback(MediaPlayback::Playing);
        controls.SetTimeline({400'000'000, 10'000'000});
        controls.SetRepeat(2);
        controls.SetShuffle(true);
        const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0};
        controls.SetThumbnail(png, "image/png");
        controls.SetThumbnail({}, std::string());
        controls.SetTrack(nullptr);
        controls.Detach();
        controls.Detach();
        // Calls after Detach, and a second Attach, are as safe.
        controls.SetPlayback(MediaPlayback::Paused);
        EXPECT_EQ(controls.Attach(window), attached);
    }
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, window, WM_MEDIAREQUEST, WM_MEDIAREQUEST, PM_REMOVE));
    DestroyWindow(window);
    OleUninitialize();
}

TEST(SystemParts, TaskbarListIsMadeOrMissing)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND window =
        CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    std::unique_ptr<TaskbarList> list = ShellTaskbarList::New();
    RecordProperty("made", list ? 1 : 0);
    if (list) {
        // Whatever the shell answers, it answers.
        list->SetProgressState(window, TBPF_NORMAL);
        list->SetProgressValue(window, 1, 4);
        list->SetProgressState(window, TBPF_NOPROGRESS);
    }
    list.reset();
    DestroyWindow(window);
    CoUninitialize();
}

}  // namespace
