// The manager window's frame: placement, the column layout from the settings, closing
// and switching to the player, and the commands it forwards to the player window.
#include "res/resource.h"
#include "settings/Settings.h"
#include "support/MngrUiHarness.h"

namespace {

class MngrFrmTest : public MngrUiTest {
protected:
    RECT WindowRect()
    {
        RECT r{};
        GetWindowRect(frame_, &r);
        return r;
    }
    std::vector<int> ColumnOrder()
    {
        std::vector<int> order(CMngrView::ColumnCount, -1);
        ListView_GetColumnOrderArray(list_, CMngrView::ColumnCount, order.data());
        return order;
    }
    std::wstring Header(int column)
    {
        wchar_t text[64] = L"";
        LVCOLUMNW c = {};
        c.mask = LVCF_TEXT;
        c.pszText = text;
        c.cchTextMax = 64;
        ListView_GetColumn(list_, column, &c);
        return text;
    }
    void SetBinary(const wchar_t* name, const std::vector<int32_t>& words, size_t bytes)
    {
        testreg::SetValue(name, REG_BINARY, words.data(), static_cast<DWORD>(bytes));
    }
    // Whether the frame's rule enables a command, and its check mark.
    CCmdUI Update(UINT id)
    {
        CCmdUI ui(id);
        OnManager([&] { Frame()->OnCmdMsg(id, &ui); });
        return ui;
    }
};

TEST_F(MngrFrmTest, FirstStartIsCentredOnThePlayersWorkAreaWithTheDefaultColumns)
{
    MakeQueue();
    OpenWindow();
    const RECT work = WorkAreaNearWindow(player_.hwnd_);
    const LONG cx = (work.left + work.right) / 2, cy = (work.top + work.bottom) / 2;
    const RECT r = WindowRect();
    EXPECT_EQ(r.left, cx - 280);
    EXPECT_EQ(r.top, cy - 255);
    EXPECT_EQ(r.right - r.left, 560);
    EXPECT_EQ(r.bottom - r.top, 510);

    EXPECT_EQ(ColumnOrder(), (std::vector<int>{1, 2, 0, 3, 4, 5}));
    const wchar_t* headers[] = {L"Title", L"", L"Tr", L"Album", L"Artist", L"Duration"};
    const int widths[] = {200, 24, 29, 100, 100, 60};
    for (int i = 0; i < CMngrView::ColumnCount; ++i) {
        EXPECT_EQ(Header(i), headers[i]) << i;
        EXPECT_EQ(ListView_GetColumnWidth(list_, i), widths[i]) << i;
    }
    wchar_t title[64] = L"";
    GetWindowTextW(frame_, title, 64);
    EXPECT_STREQ(title, L"Plumora");
    const DWORD style = GetWindowLongW(list_, GWL_STYLE);
    EXPECT_TRUE(style & LVS_OWNERDATA);
    EXPECT_TRUE(style & LVS_EDITLABELS);
    EXPECT_FALSE(style & WS_BORDER);
    const DWORD ex = ListView_GetExtendedListViewStyle(list_);
    EXPECT_EQ(ex & (LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP),
              static_cast<DWORD>(LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP));

    // The queue is the list shown; the activation reached the player.
    uint32_t shown = 0, current = 0;
    OnManager([&] {
        shown = Frame()->View().ShownList() ? Frame()->View().ShownList()->id : 0;
        current = Frame()->CurrentListId();
    });
    EXPECT_EQ(shown, QUEUE_LIST_ID);
    EXPECT_EQ(current, QUEUE_LIST_ID);
    Settle();
    EXPECT_TRUE(player_.record.Has(ToPlayer::ManagerActivate, 1));
}

TEST_F(MngrFrmTest, SavedRectPartlyOffTheWorkAreaIsMovedInWithoutResizing)
{
    const RECT work = WorkAreaNearWindow(player_.hwnd_);
    // Left edge 100 pixels left of the work area, right edge beyond its right edge: it
    // moves right by 100 and its right edge is not looked at.
    const std::vector<int32_t> rect = {work.left - 100, work.top + 10, work.right + 50, work.top + 310};
    SetBinary(L"MngrRect", rect, 16);
    MakeQueue();
    OpenWindow();
    RECT saved{};
    OnManager([&] { saved = Frame()->SavedRect(); });
    EXPECT_EQ(saved.left, work.left);
    EXPECT_EQ(saved.right, work.right + 150);
    EXPECT_EQ(saved.top, work.top + 10);
    EXPECT_EQ(saved.bottom, work.top + 310);
    // The window starts there (the system may cut a window wider than the screen).
    const RECT r = WindowRect();
    EXPECT_EQ(r.left, work.left);
    EXPECT_EQ(r.top, work.top + 10);
}

TEST_F(MngrFrmTest, StoredColumnLayoutIsTakenOnlyInWholeWords)
{
    struct Case {
        const char* what;
        std::vector<int32_t> order;
        size_t orderBytes;
        std::vector<int32_t> widths;
        size_t widthBytes;
        std::vector<int> expectOrder;
        std::vector<int> expectWidths;
    };
    const Case cases[] = {
        {"6 bytes of order are ignored", {5, 4}, 6, {150}, 4, {1, 2, 0, 3, 4, 5}, {150, 24, 29, 100, 100, 60}},
        {"24 bytes of order are applied",
         {5, 4, 3, 2, 1, 0},
         24,
         {},
         0,
         {5, 4, 3, 2, 1, 0},
         {200, 24, 29, 100, 100, 60}},
        {"a width's low 16 bits", {}, 0, {65636, 30}, 8, {1, 2, 0, 3, 4, 5}, {100, 30, 29, 100, 100, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.orderBytes) SetBinary(L"MngrColOrder", c.order, c.orderBytes);
        if (c.widthBytes) SetBinary(L"MngrColWidth", c.widths, c.widthBytes);
        MakeQueue();
        OpenWindow();
        EXPECT_EQ(ColumnOrder(), c.expectOrder);
        std::vector<int> widths;
        for (int i = 0; i < CMngrView::ColumnCount; ++i)
            widths.push_back(ListView_GetColumnWidth(list_, i));
        EXPECT_EQ(widths, c.expectWidths);
    }
}

TEST_F(MngrFrmTest, CloseBoxAndTabPostCode7AndWriteTheSettings)
{
    struct Case {
        const char* what;
        WORD key;  // 0: the close box
        LPARAM value;
    };
    const Case cases[] = {
        {"close box", 0, 0},
        {"Tab", VK_TAB, 2},
        {"Esc in the list", VK_ESCAPE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        MakeQueue();
        OpenWindow();
        // The user moved a column and widened another.
        ListView_SetColumnWidth(list_, CMngrView::ColArtist, 140);
        int order[] = {0, 1, 2, 3, 5, 4};
        ListView_SetColumnOrderArray(list_, 6, order);
        if (c.key)
            Key(c.key);
        else
            PostMessageW(frame_, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(PumpUntil([&] { return player_.record.Count(ToPlayer::ManagerState) == 2; }, 10000))
            << player_.record.codes.size() << " codes, " << player_.record.commands.size() << " commands";
        EXPECT_TRUE(player_.record.Has(ToPlayer::ManagerState, c.value));
        Settle();
        bool open = true;
        OnManager([&] { open = ui_->HasWindow(); });
        EXPECT_FALSE(open);
        EXPECT_FALSE(IsWindow(frame_));

        const testreg::Value rect = testreg::ReadSetting(L"MngrRect");
        EXPECT_EQ(rect.type, static_cast<DWORD>(REG_BINARY));
        EXPECT_EQ(rect.data.size(), 16u);
        const testreg::Value widths = testreg::ReadSetting(L"MngrColWidth");
        ASSERT_EQ(widths.data.size(), 24u);
        EXPECT_EQ(reinterpret_cast<const int32_t*>(widths.data.data())[CMngrView::ColArtist], 140);
        const testreg::Value stored = testreg::ReadSetting(L"MngrColOrder");
        ASSERT_EQ(stored.data.size(), 24u);
        EXPECT_EQ(reinterpret_cast<const int32_t*>(stored.data.data())[4], 5);
        EXPECT_EQ(testreg::ReadSetting(L"MngrIdList").AsDword(), 1u);
    }
}

TEST_F(MngrFrmTest, PlaybackCommandsGoToThePlayerOnlyWithACurrentItem)
{
    MakeQueue({{L"one"}, {L"two"}});
    OpenWindow();
    // Nothing current: Next is disabled and does nothing.
    EXPECT_FALSE(Update(ID_PLAY_NEXT).IsEnabled());
    EXPECT_FALSE(Update(ID_PLAY_STOP).IsEnabled());
    OnManager([&] { Frame()->ExecuteCommand(ID_PLAY_NEXT); });
    Settle();
    EXPECT_TRUE(player_.record.commands.empty());

    OnManager([&] { Model().StartQueue(); });
    EXPECT_TRUE(Update(ID_PLAY_NEXT).IsEnabled());
    // Alt+Right through the accelerator table, as the user types it.
    SetMods({VK_MENU}, true);
    PostMessageW(list_, WM_SYSKEYDOWN, VK_RIGHT, 0x20000001);
    Settle();
    SetMods({VK_MENU}, false);
    OnManager([&] { Frame()->ExecuteCommand(ID_PLAY_STOP); });
    OnManager([&] { Frame()->ExecuteCommand(ID_REPEAT_CYCLE); });
    OnManager([&] { Frame()->ExecuteCommand(ID_SHUFFLE); });
    Settle();
    EXPECT_EQ(player_.record.commands,
              (std::vector<WPARAM>{MAKEWPARAM(ID_PLAY_NEXT, 1), MAKEWPARAM(ID_PLAY_STOP, 1),
                                   MAKEWPARAM(ID_REPEAT_CYCLE, 1), MAKEWPARAM(ID_SHUFFLE, 1)}));
}

TEST_F(MngrFrmTest, CheckMarksFollowThePlayersFlags)
{
    MakeQueue();
    OpenWindow();
    const int repeats[] = {0, 1, 2};
    for (int repeat : repeats) {
        shared_.repeat = repeat;
        EXPECT_EQ(Update(ID_REPEAT_CYCLE).Check(), repeat > 1 ? 1 : 0) << repeat;
        EXPECT_EQ(Update(ID_REPEAT_ONE).Check(), repeat == 1 ? 1 : 0) << repeat;
        EXPECT_EQ(Update(ID_REPEAT_OFF).Check(), repeat == 0 ? 1 : 0) << repeat;
    }
    shared_.shuffle = true;
    EXPECT_EQ(Update(ID_SHUFFLE).Check(), 1);
    shared_.shuffle = false;
    EXPECT_EQ(Update(ID_SHUFFLE).Check(), 0);
    shared_.showControl = true;
    EXPECT_EQ(Update(ID_SHOW_CONTROL).Check(), 1);
}

TEST_F(MngrFrmTest, MiddleButtonAndShowControlTogglesThePlayersControl)
{
    MakeQueue();
    OpenWindow();
    PostMessageW(list_, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(10, 10));
    PostMessageW(list_, WM_MBUTTONUP, 0, MAKELPARAM(10, 10));
    Settle();
    EXPECT_EQ(player_.record.Count(ToPlayer::ToggleControl), 1);
    Key(VK_F1);  // accelerator of Show Control
    EXPECT_EQ(player_.record.Count(ToPlayer::ToggleControl), 2);
}

TEST_F(MngrFrmTest, RowCommandsAreDisabledWithoutASelection)
{
    MakeQueue({{L"a"}});
    const uint32_t other = MakeList(L"Other", {{L"x"}});
    OpenWindow();
    for (UINT id : {ID_PLAY_PAUSE, ID_QUEUE, ID_FILE_LOCATION, ID_FILE_PROPERTIES, ID_EDIT_CLEAR, ID_EDIT_COPY,
                    ID_EDIT_CUT, ID_TOGGLE_EXCLUDE})
        EXPECT_FALSE(Update(id).IsEnabled()) << id;
    Select({0});
    EXPECT_TRUE(Update(ID_PLAY_PAUSE).IsEnabled());
    EXPECT_FALSE(Update(ID_TOGGLE_EXCLUDE).IsEnabled());  // not in the queue
    ShowList(other);
    Select({0});
    EXPECT_TRUE(Update(ID_TOGGLE_EXCLUDE).IsEnabled());
}

}  // namespace
