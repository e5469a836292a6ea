// User-interface threads: thread messages reach their handler also while a modal loop
// that is not ours runs on the thread, and commands pass their update rule first.
#include "fw/CmdUI.h"
#include "fw/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

constexpr UINT WM_TEST = WM_APP + 5;

class ModalThread : public CWinThread {
public:
    std::atomic<int> handled{0};
    std::atomic<bool> inModal{false};

    void OnThreadMessage(UINT msg, WPARAM wp, LPARAM) override
    {
        if (msg != WM_TEST) return;
        ++handled;
        if (wp == 1) {
            // A loop of the system's own, as a common dialog or menu tracking runs it.
            inModal = true;
            MessageBoxW(nullptr, L"modal", L"PlumoraModalTest", MB_OK);
            inModal = false;
        } else if (wp == 2) {
            PostQuitMessage(0);
        }
    }
};

TEST(CWinThread, ThreadMessagesSurviveAModalLoop)
{
    ModalThread* thread = AfxBeginThread<ModalThread>();
    ASSERT_TRUE(thread);
    thread->autoDelete_ = false;
    HANDLE handle = thread->ThreadHandle();

    ASSERT_TRUE(thread->PostThreadMessage(WM_TEST, 1, 0));  // opens the message box
    for (int i = 0; i < 200 && !thread->inModal; ++i)
        Sleep(25);
    ASSERT_TRUE(thread->inModal);

    // Posted while the message box's loop pumps the thread's queue.
    ASSERT_TRUE(thread->PostThreadMessage(WM_TEST, 0, 0));
    for (int i = 0; i < 200 && thread->handled < 2; ++i)
        Sleep(25);
    EXPECT_EQ(thread->handled, 2);
    EXPECT_TRUE(thread->inModal);  // still inside the modal loop

    HWND box = nullptr;
    for (int i = 0; i < 200 && !box; ++i, Sleep(25))
        box = FindWindowW(nullptr, L"PlumoraModalTest");
    ASSERT_TRUE(box);
    PostMessageW(box, WM_CLOSE, 0, 0);
    ASSERT_TRUE(thread->PostThreadMessage(WM_TEST, 2, 0));
    EXPECT_EQ(WaitForSingleObject(handle, 20000), WAIT_OBJECT_0);
    delete thread;
}

struct Counter {
    int runs = 0;
    bool enabled = true;
    void Run(UINT) { ++runs; }
    void Update(CCmdUI& ui)
    {
        ui.Enable(enabled);
        ui.SetCheck(runs > 0);
    }
};

TEST(CommandRouting, DisabledCommandsAreDropped)
{
    static const CommandEntry<Counter> table[] = {
        {100, 109, &Counter::Run, &Counter::Update},
        {200, 200, &Counter::Run, nullptr},
    };
    Counter c;
    EXPECT_TRUE(RouteCommand(&c, table, 105, nullptr));
    EXPECT_EQ(c.runs, 1);
    c.enabled = false;
    EXPECT_TRUE(RouteCommand(&c, table, 100, nullptr));  // known, but dropped
    EXPECT_EQ(c.runs, 1);
    EXPECT_TRUE(RouteCommand(&c, table, 200, nullptr));  // no rule: always enabled
    EXPECT_EQ(c.runs, 2);
    EXPECT_FALSE(RouteCommand(&c, table, 300, nullptr));

    CCmdUI ui(109);
    EXPECT_TRUE(RouteCommand(&c, table, 109, &ui));
    EXPECT_FALSE(ui.IsEnabled());
    EXPECT_EQ(ui.Check(), 1);
}

}  // namespace
