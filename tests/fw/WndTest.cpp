// The window procedure and windows that own their objects: a window destroyed from
// inside one of its own handlers, directly or through a nested message, has its object
// deleted exactly once, and nothing touches the object after that. Freed objects are
// kept, filled with 0xDD, and checked afterwards: any write after the deletion shows.
#include "fw/Wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr UINT kDestroyNow = WM_APP + 1;   // the handler destroys the window
constexpr UINT kSendDestroy = WM_APP + 2;  // the handler sends kDestroyNow to its own window
constexpr UINT kDeleteSelf = WM_APP + 3;   // the handler deletes its own object
constexpr UINT kPing = WM_APP + 4;         // the handler answers 42

// What a window saw, kept outside the object so it can be read after the deletion.
struct Probe {
    bool deleted = false;
    int deletions = 0;
    bool aliveAfterDestroy = false;  // the object still existed when DestroyWindow returned
};
thread_local Probe* probe = nullptr;

struct FreedBlock {
    unsigned char* bytes;
    size_t size;
};
thread_local std::vector<FreedBlock>* graveyard = nullptr;

class PoisonedWnd : public CWnd {
public:
    static void* operator new(size_t size) { return ::operator new(size); }
    // Keeps the memory, poisoned, until the test has checked it.
    static void operator delete(void* p, size_t size)
    {
        std::memset(p, 0xDD, size);
        graveyard->push_back({static_cast<unsigned char*>(p), size});
    }

    ~PoisonedWnd() override
    {
        probe->deleted = true;
        ++probe->deletions;
    }

    bool Create()
    {
        if (!CreateEx(WS_EX_TOOLWINDOW, RegisterWndClass(0), L"poisoned", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr))
            return false;
        SetAutoDelete();
        return true;
    }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        switch (msg) {
            case WM_TIMER:
            case kDestroyNow:
                DestroyWindow();
                probe->aliveAfterDestroy = !probe->deleted;
                return 0;
            case WM_CLOSE:
                DestroyWindow();
                return 0;
            case kSendDestroy:
                SendMessage(kDestroyNow);
                return 0;
            case kDeleteSelf:
                delete this;
                return 0;
            case kPing:
                return 42;
        }
        return Default();
    }
};

void PumpUntil(const bool& done)
{
    const DWORD start = GetTickCount();
    MSG msg;
    while (!done && GetTickCount() - start < 5000) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        if (!done) MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

class SelfDestroyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        probe = &probe_;
        graveyard = &freed_;
    }

    void TearDown() override
    {
        // Every freed byte still holds the poison: nothing wrote to the object after it
        // was deleted.
        for (const FreedBlock& block : freed_) {
            EXPECT_TRUE(std::all_of(block.bytes, block.bytes + block.size, [](unsigned char b) { return b == 0xDD; }))
                << "the window object was written after its deletion";
            ::operator delete(block.bytes);
        }
        probe = nullptr;
        graveyard = nullptr;
    }

    Probe probe_;
    std::vector<FreedBlock> freed_;
};

TEST_F(SelfDestroyTest, HandlersThatDestroyTheirOwnWindow)
{
    enum class How { PostClose, Timer, SendNested, SendDirect, DeleteObject };
    struct Case {
        const char* what;
        How how;
    };
    const Case cases[] = {
        {"WM_CLOSE calls DestroyWindow", How::PostClose},
        {"a timer handler destroys the window", How::Timer},
        {"a handler sends a message whose handler destroys the window", How::SendNested},
        {"a sent message's handler destroys the window", How::SendDirect},
        {"a handler deletes its own object", How::DeleteObject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe_ = {};
        auto* wnd = new PoisonedWnd;
        ASSERT_TRUE(wnd->Create());
        const HWND hwnd = wnd->hwnd_;
        switch (c.how) {
            case How::PostClose:
                PostMessageW(hwnd, WM_CLOSE, 0, 0);
                break;
            case How::Timer:
                SetTimer(hwnd, 1, 10, nullptr);
                break;
            case How::SendNested:
                SendMessageW(hwnd, kSendDestroy, 0, 0);
                break;
            case How::SendDirect:
                SendMessageW(hwnd, kDestroyNow, 0, 0);
                break;
            case How::DeleteObject:
                SendMessageW(hwnd, kDeleteSelf, 0, 0);
                break;
        }
        PumpUntil(probe_.deleted);
        EXPECT_TRUE(probe_.deleted);
        EXPECT_EQ(probe_.deletions, 1);
        EXPECT_FALSE(IsWindow(hwnd));
        // The object lives on until its handler has returned.
        if (c.how != How::PostClose && c.how != How::DeleteObject) {
            EXPECT_TRUE(probe_.aliveAfterDestroy);
        }
    }
}

TEST_F(SelfDestroyTest, DestroyedFromOutsideItIsDeletedAtOnce)
{
    auto* wnd = new PoisonedWnd;
    ASSERT_TRUE(wnd->Create());
    EXPECT_EQ(wnd->SendMessage(kPing), 42);
    const HWND hwnd = wnd->hwnd_;
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_TRUE(probe_.deleted);
    EXPECT_EQ(probe_.deletions, 1);
}

// A window whose object its creator owns is not deleted with the window, and can make a
// new window afterwards.
TEST(CWnd, AnObjectThatDoesNotOwnItselfOutlivesItsWindow)
{
    CWnd wnd;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(wnd.CreateEx(0, CWnd::RegisterWndClass(0), L"owned", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
        const HWND hwnd = wnd.hwnd_;
        EXPECT_EQ(CWnd::FromHandle(hwnd), &wnd);
        EXPECT_TRUE(wnd.DestroyWindow());
        EXPECT_EQ(wnd.hwnd_, nullptr);
        EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr);
    }
}

}  // namespace
