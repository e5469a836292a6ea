// The manager window's taskbar button: its thumbnail buttons come once the shell says
// the taskbar button exists, Play/Pause follows the player, clicks are the player's
// commands, and an add shows its progress until it ends. A fake stands in for the
// shell's taskbar list, which Wine lacks.
#include "support/MngrUiHarness.h"
#include "support/ModelTestSupport.h"

#include "managerui/TaskbarButtons.h"
#include "res/resource.h"

#include <mutex>

namespace {

// The side of an icon in pixels; 0 for none.
int IconSide(HICON icon)
{
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap = {};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

// What the window asked of the taskbar list; written on the manager thread.
struct TaskbarRecord {
    std::mutex lock;
    int made = 0;
    HWND window = nullptr;
    std::vector<THUMBBUTTON> added;
    std::vector<std::vector<THUMBBUTTON>> updates;
    std::vector<std::vector<int>> updateIconSides;  // measured when each update came
    std::vector<TBPFLAG> states;
    std::vector<std::pair<ULONGLONG, ULONGLONG>> values;

    std::wstring PlayPauseTip()
    {
        std::lock_guard<std::mutex> hold(lock);
        const std::vector<THUMBBUTTON>& now = updates.empty() ? added : updates.back();
        return now.size() == 3 ? now[1].szTip : L"";
    }
};

class FakeTaskbarList : public TaskbarList {
public:
    explicit FakeTaskbarList(std::shared_ptr<TaskbarRecord> record) : record_(std::move(record)) {}
    HRESULT AddButtons(HWND window, UINT count, THUMBBUTTON* buttons) override
    {
        std::lock_guard<std::mutex> hold(record_->lock);
        record_->window = window;
        record_->added.assign(buttons, buttons + count);
        return S_OK;
    }
    HRESULT UpdateButtons(HWND, UINT count, THUMBBUTTON* buttons) override
    {
        std::lock_guard<std::mutex> hold(record_->lock);
        record_->updates.emplace_back(buttons, buttons + count);
        std::vector<int> sides;
        for (UINT i = 0; i < count; ++i)
            sides.push_back(IconSide(buttons[i].hIcon));
        record_->updateIconSides.push_back(sides);
        return S_OK;
    }
    HRESULT SetProgressState(HWND, TBPFLAG state) override
    {
        std::lock_guard<std::mutex> hold(record_->lock);
        record_->states.push_back(state);
        return S_OK;
    }
    HRESULT SetProgressValue(HWND, ULONGLONG done, ULONGLONG total) override
    {
        std::lock_guard<std::mutex> hold(record_->lock);
        record_->values.emplace_back(done, total);
        return S_OK;
    }

private:
    std::shared_ptr<TaskbarRecord> record_;
};

class TaskbarButtonsTest : public MngrUiTest {
protected:
    TaskbarButtonsTest()
    {
        taskbar_ = [record = record_]() -> std::unique_ptr<TaskbarList> {
            {
                std::lock_guard<std::mutex> hold(record->lock);
                ++record->made;
            }
            return std::make_unique<FakeTaskbarList>(record);
        };
    }
    void BeforeStart(CMngrThr& thread) override { thread.SetMediaReader(blocking_.Reader()); }

    // The shell's word that the window's taskbar button exists.
    void ButtonCreated() { PostMessageW(frame_, RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0); }
    bool Added()
    {
        return PumpUntil([&] {
            std::lock_guard<std::mutex> hold(record_->lock);
            return record_->added.size() == 3;
        });
    }

    std::shared_ptr<TaskbarRecord> record_ = std::make_shared<TaskbarRecord>();
    BlockingRead blocking_{L"b.mp3"};
};

TEST_F(TaskbarButtonsTest, ButtonsComeWithTheTaskbarButtonAndFollowThePlayer)
{
    shared_.playing = true;  // the player plays when the window opens
    MakeQueue();
    OpenWindow();
    Settle();
    {
        std::lock_guard<std::mutex> hold(record_->lock);
        EXPECT_EQ(record_->made, 0);  // nothing before the shell asks
    }
    ButtonCreated();
    ASSERT_TRUE(Added());
    {
        std::lock_guard<std::mutex> hold(record_->lock);
        EXPECT_EQ(record_->window, frame_);
        const wchar_t* tips[] = {L"Previous", L"Pause", L"Next"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_STREQ(record_->added[i].szTip, tips[i]);
            EXPECT_TRUE(record_->added[i].hIcon);
            EXPECT_EQ(record_->added[i].dwFlags & THBF_ENABLED, THBF_ENABLED);
        }
    }

    // The player pauses and plays again.
    ASSERT_TRUE(thread_->Post<ToManager::PlayState>(0));
    ASSERT_TRUE(PumpUntil([&] { return record_->PlayPauseTip() == L"Play"; }));
    ASSERT_TRUE(thread_->Post<ToManager::PlayState>(1));
    ASSERT_TRUE(PumpUntil([&] { return record_->PlayPauseTip() == L"Pause"; }));

    // Clicks are the player's commands, posted to it.
    struct {
        int button;
        UINT command;
    } clicks[] = {{0, ID_PLAY_PREVIOUS}, {1, ID_PLAY_PAUSE}, {2, ID_PLAY_NEXT}};
    for (const auto& click : clicks) {
        const UINT id = record_->added[click.button].iId;
        player_.record.commands.clear();
        PostMessageW(frame_, WM_COMMAND, MAKEWPARAM(id, THBN_CLICKED), 0);
        ASSERT_TRUE(PumpUntil([&] { return !player_.record.commands.empty(); }, 10000)) << click.button;
        EXPECT_EQ(LOWORD(player_.record.commands.front()), click.command) << click.button;
    }

    // After Explorer restarts the buttons are added again, with the same list.
    {
        std::lock_guard<std::mutex> hold(record_->lock);
        record_->added.clear();
    }
    ButtonCreated();
    ASSERT_TRUE(Added());
    std::lock_guard<std::mutex> hold(record_->lock);
    EXPECT_EQ(record_->made, 1);
}

// Moved to a monitor of another scale, the window's buttons take icons of its size.
TEST_F(TaskbarButtonsTest, TheIconsAreDrawnAgainAtANewDpi)
{
    MakeQueue();
    OpenWindow();
    ButtonCreated();
    ASSERT_TRUE(Added());
    {
        std::lock_guard<std::mutex> hold(record_->lock);
        for (const THUMBBUTTON& b : record_->added)
            EXPECT_EQ(IconSide(b.hIcon), 16);
    }
    struct {
        UINT dpi;
        int side;
    } moves[] = {{144, 24}, {192, 32}, {96, 16}};
    for (const auto& move : moves) {
        RECT suggested = {100, 100, 700, 500};
        SendMessageW(frame_, WM_DPICHANGED, MAKEWPARAM(move.dpi, move.dpi), reinterpret_cast<LPARAM>(&suggested));
        ASSERT_TRUE(PumpUntil([&] {
            std::lock_guard<std::mutex> hold(record_->lock);
            return !record_->updateIconSides.empty() && record_->updateIconSides.back()[0] == move.side;
        })) << move.dpi;
        std::lock_guard<std::mutex> hold(record_->lock);
        EXPECT_EQ(record_->updateIconSides.back(), std::vector<int>(3, move.side)) << move.dpi;
        const std::vector<THUMBBUTTON>& now = record_->updates.back();
        EXPECT_STREQ(now[1].szTip, L"Play") << move.dpi;
        EXPECT_EQ(now[2].dwFlags & THBF_ENABLED, THBF_ENABLED) << move.dpi;
    }
    // The same dpi again changes nothing; Play/Pause then keeps the size of the last one.
    size_t updates;
    {
        std::lock_guard<std::mutex> hold(record_->lock);
        updates = record_->updates.size();
    }
    RECT suggested = {100, 100, 700, 500};
    SendMessageW(frame_, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    ASSERT_TRUE(thread_->Post<ToManager::PlayState>(1));
    ASSERT_TRUE(PumpUntil([&] { return record_->PlayPauseTip() == L"Pause"; }));
    std::lock_guard<std::mutex> hold(record_->lock);
    EXPECT_EQ(record_->updates.size(), updates + 1);
    EXPECT_EQ(record_->updateIconSides.back(), std::vector<int>(3, 16));
}

TEST_F(TaskbarButtonsTest, AnAddShowsItsProgressUntilItEnds)
{
    MakeQueue();
    OpenWindow();
    ButtonCreated();
    ASSERT_TRUE(Added());
    OnManager([&] {
        thread_->SetReadGrace(std::chrono::milliseconds(60000));
        thread_->AddFiles({L"C:\\media\\a.mp3", L"C:\\media\\b.mp3", L"C:\\media\\c.mp3", L"C:\\media\\d.mp3"},
                          QUEUE_LIST_ID);
    });
    ASSERT_TRUE(blocking_.WaitBlocked());
    // The add waits at b: one of four files is in.
    ASSERT_TRUE(PumpUntil([&] {
        std::lock_guard<std::mutex> hold(record_->lock);
        return !record_->values.empty() && record_->values.back() == std::make_pair(1ull, 4ull) &&
               record_->states.back() == TBPF_NORMAL;
    }));

    blocking_.Release();
    ASSERT_TRUE(PumpUntil([&] {
        std::lock_guard<std::mutex> hold(record_->lock);
        return record_->states.back() == TBPF_NOPROGRESS;
    }));
    std::lock_guard<std::mutex> hold(record_->lock);
    for (const auto& value : record_->values)
        EXPECT_LE(value.first, value.second);
}

// Where the shell has no taskbar list the window goes on without buttons.
class NoTaskbarListTest : public MngrUiTest {
protected:
    NoTaskbarListTest()
    {
        taskbar_ = [] { return std::unique_ptr<TaskbarList>(); };
    }
};

TEST_F(NoTaskbarListTest, TheWindowGoesOn)
{
    MakeQueue({{L"one"}, {L"two"}});
    OpenWindow();
    PostMessageW(frame_, RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0);
    ASSERT_TRUE(thread_->Post<ToManager::PlayState>(1));
    OnManager([&] { thread_->AddFiles({L"C:\\media\\a.mp3"}, QUEUE_LIST_ID); });
    EXPECT_TRUE(PumpUntil([&] { return Rows() == L"one two a"; }));
    EXPECT_EQ(CTaskbarButtons::CommandOf(7), 0u);
}

}  // namespace
