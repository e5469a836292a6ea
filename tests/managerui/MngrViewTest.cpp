// The item list: the cells it shows, sorting by a header click, and what the keys do
// to the rows and the queue.
#include "res/resource.h"
#include "support/MngrUiHarness.h"
#include "support/ModelTestSupport.h"

#include <cstdlib>

namespace {

class MngrViewTest : public MngrUiTest {
protected:
    // A left click on a column's header, as the user makes it.
    void ClickHeader(int column)
    {
        // Far enough apart in time not to be taken for a double click.
        PumpFor(GetDoubleClickTime() + 100);
        HWND header = ListView_GetHeader(list_);
        RECT r{};
        Header_GetItemRect(header, column, &r);  // items keep their column index when moved
        MapWindowPoints(header, nullptr, reinterpret_cast<POINT*>(&r), 2);
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        const int sw = GetSystemMetrics(SM_CXSCREEN) - 1, sh = GetSystemMetrics(SM_CYSCREEN) - 1;
        INPUT in[3] = {};
        for (INPUT& i : in)
            i.type = INPUT_MOUSE;
        in[0].mi.dx = x * 65535 / sw;
        in[0].mi.dy = y * 65535 / sh;
        in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(3, in, sizeof(INPUT));
        Settle();
    }
    // The sort arrow a column's header shows: HDF_SORTUP, HDF_SORTDOWN or 0.
    int SortMark(int column)
    {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        Header_GetItem(ListView_GetHeader(list_), column, &item);
        return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
    }
    // The Edit menu's item as the menu shows it when it opens: its text, and
    // " (greyed)" when it is disabled.
    std::wstring EditItem(UINT id)
    {
        HMENU edit = GetSubMenu(GetMenu(frame_), 1);
        SendMessageW(frame_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), MAKELPARAM(1, FALSE));
        wchar_t text[100] = {};
        GetMenuStringW(edit, id, text, 100, MF_BYCOMMAND);
        const UINT state = GetMenuState(edit, id, MF_BYCOMMAND);
        return std::wstring(text) + ((state & MF_GRAYED) ? L" (greyed)" : L"");
    }
    std::vector<int> SelectedRows()
    {
        std::vector<int> rows;
        for (int row = ListView_GetNextItem(list_, -1, LVNI_SELECTED); row >= 0;
             row = ListView_GetNextItem(list_, row, LVNI_SELECTED))
            rows.push_back(row);
        return rows;
    }
    int LastSortKey()
    {
        int key = 0;
        OnManager([&] { key = Frame()->View().LastSortKey(); });
        return key;
    }
};

TEST(MngrViewTexts, TrackAndDurationTexts)
{
    struct Case {
        uint32_t track;
        int64_t duration;
        const wchar_t* trackText;
        const wchar_t* durationText;
    };
    const Case cases[] = {
        {0, 0, L"", L""},
        {7, 37250000000, L"7", L"62:05"},  // minutes are not wrapped into hours
        {12, 59 * 10000000 + 9999999, L"12", L"0:59"},
        {1, 10000000, L"1", L"0:01"},
        {4294967295u, 5, L"4294967295", L"0:00"},
    };
    for (const Case& c : cases) {
        wchar_t track[260];
        wchar_t duration[260];
        wmemset(track, L'x', 260);
        wmemset(duration, L'x', 260);
        CMngrView::TrackText(c.track, track, 260);
        CMngrView::DurationText(c.duration, duration, 260);
        EXPECT_STREQ(track, c.trackText);
        EXPECT_STREQ(duration, c.durationText);
    }
    // A buffer too small takes what fits; one of no characters is left alone.
    wchar_t small[4] = {L'x', L'x', L'x', L'x'};
    CMngrView::DurationText(37250000000, small, 3);
    EXPECT_STREQ(small, L"62");
    CMngrView::TrackText(12345, small, 0);
    EXPECT_STREQ(small, L"62");
}

TEST_F(MngrViewTest, CellsShowTheItemsAndThePlayingMarkInEveryList)
{
    MakeQueue();
    const uint32_t other = MakeList(L"Other", {
                                                  {L"Song", L"Album", L"Artist", 3, 3725},
                                                  {L"Plain"},
                                                  {L"Skipped", L"", L"", 0, 0, ENTRY_EXCLUDED},
                                              });
    OpenWindow();
    ShowList(other);
    ASSERT_EQ(ListView_GetItemCount(list_), 3);
    EXPECT_EQ(Cell(0, CMngrView::ColTitle), L"Song");
    EXPECT_EQ(Cell(0, CMngrView::ColAlbum), L"Album");
    EXPECT_EQ(Cell(0, CMngrView::ColArtist), L"Artist");
    EXPECT_EQ(Cell(0, CMngrView::ColTrack), L"3");
    EXPECT_EQ(Cell(0, CMngrView::ColDuration), L"62:05");
    EXPECT_EQ(Cell(1, CMngrView::ColTrack), L"");
    EXPECT_EQ(Cell(1, CMngrView::ColDuration), L"");
    EXPECT_EQ(Cell(0, CMngrView::ColState), L"");
    EXPECT_EQ(Cell(2, CMngrView::ColState), L"-");

    // Play the excluded row: the queue is rebuilt from the list and it plays, marked "P"
    // in this list and in the queue; "P" wins over "-".
    Select({2});
    Key(VK_RETURN);
    EXPECT_EQ(CurrentTitle(), L"Skipped");
    EXPECT_EQ(ListTitles(QUEUE_LIST_ID), L"Song Plain Skipped");
    EXPECT_EQ(Cell(2, CMngrView::ColState), L"P");
    EXPECT_EQ(Cell(0, CMngrView::ColState), L"");
    ShowList(QUEUE_LIST_ID);
    EXPECT_EQ(Cell(2, CMngrView::ColState), L"P");
    EXPECT_EQ(Cell(1, CMngrView::ColState), L"");
}

TEST_F(MngrViewTest, HeaderClicksSortAndAlternate)
{
    MakeQueue();
    const uint32_t other = MakeList(L"Other", {
                                                  {L"b", L"Y", L"m", 2, 600},
                                                  {L"c", L"X", L"k", 1, 130},
                                                  {L"a", L"Y", L"l", 1, 9},
                                              });
    OpenWindow();
    ShowList(other);
    EXPECT_EQ(SortMark(CMngrView::ColTitle), 0);
    ClickHeader(CMngrView::ColTitle);
    EXPECT_EQ(Rows(), L"a b c");
    EXPECT_EQ(LastSortKey(), SortTitle);
    ClickHeader(CMngrView::ColTitle);
    EXPECT_EQ(Rows(), L"c b a");
    EXPECT_EQ(LastSortKey(), -1);
    ClickHeader(CMngrView::ColTitle);
    EXPECT_EQ(Rows(), L"a b c");

    // Album, then Tr: both sort by album, so the second click sorts descending.
    ClickHeader(CMngrView::ColAlbum);
    EXPECT_EQ(Rows(), L"c a b");
    ClickHeader(CMngrView::ColTrack);
    EXPECT_EQ(Rows(), L"b a c");
    EXPECT_EQ(SortMark(CMngrView::ColTrack), HDF_SORTDOWN);
    // Duration sorts by length as numbers (10:00 after 2:10), and the header marks it
    // alone.
    ClickHeader(CMngrView::ColDuration);
    EXPECT_EQ(Rows(), L"a c b");
    EXPECT_EQ(SortMark(CMngrView::ColDuration), HDF_SORTUP);
    EXPECT_EQ(SortMark(CMngrView::ColTrack), 0);
    ClickHeader(CMngrView::ColDuration);
    EXPECT_EQ(Rows(), L"b c a");
    EXPECT_EQ(SortMark(CMngrView::ColDuration), HDF_SORTDOWN);
    // The order is the list's own, and stored.
    EXPECT_EQ(ListTitles(other), L"b c a");
}

TEST_F(MngrViewTest, SortingTheQueueWhilePlayingKeepsTheCurrentEntry)
{
    MakeQueue({{L"c"}, {L"a"}, {L"d"}, {L"b"}});
    OpenWindow();
    Select({3});
    Key(VK_RETURN);  // in the queue: plays row 3
    ASSERT_EQ(CurrentTitle(), L"b");
    ClickHeader(CMngrView::ColTitle);
    EXPECT_EQ(Rows(), L"a b c d");
    EXPECT_EQ(CurrentTitle(), L"b");
    EXPECT_EQ(Cell(1, CMngrView::ColState), L"P");
    EXPECT_EQ(Cell(3, CMngrView::ColState), L"");
}

TEST_F(MngrViewTest, PlayInAListThatAlreadyEndsTheQueueChangesNothing)
{
    MakeQueue();
    const uint32_t other = MakeList(L"Other", {{L"x"}, {L"y"}, {L"z"}});
    OpenWindow();
    ShowList(other);
    Select({0});
    Key(VK_RETURN);
    ASSERT_EQ(ListTitles(QUEUE_LIST_ID), L"x y z");
    std::vector<uint32_t> keys;
    OnManager([&] { keys = Keys(*Model().FindList(QUEUE_LIST_ID)); });

    Select({2});
    Key(VK_RETURN);
    EXPECT_EQ(CurrentTitle(), L"z");
    std::vector<uint32_t> after;
    OnManager([&] { after = Keys(*Model().FindList(QUEUE_LIST_ID)); });
    EXPECT_EQ(after, keys);  // the same entries, not a rebuilt queue
}

TEST_F(MngrViewTest, SpaceQueuesAndShiftSpaceReplaces)
{
    MakeQueue({{L"old"}});
    const uint32_t other = MakeList(L"Other", {{L"a"}, {L"b"}, {L"c", L"", L"", 0, 0, ENTRY_EXCLUDED}});
    OpenWindow();
    ShowList(other);

    // Nothing plays: the queue is replaced by the selection, which starts.
    Select({1, 2});
    Key(VK_SPACE);
    EXPECT_EQ(ListTitles(QUEUE_LIST_ID), L"b c");
    EXPECT_EQ(CurrentTitle(), L"b");
    EXPECT_EQ(player_.record.played.back(), L"b");
    uint32_t queuedFlags = 1;
    OnManager([&] { queuedFlags = Model().FindList(QUEUE_LIST_ID)->At(1).flags; });
    EXPECT_EQ(queuedFlags, 0u);  // the exclude flag stays with its list

    // While playing: appended; items already queued are skipped.
    Select({0, 1});
    Key(VK_SPACE);
    EXPECT_EQ(ListTitles(QUEUE_LIST_ID), L"b c a");
    EXPECT_EQ(CurrentTitle(), L"b");
    const size_t plays = player_.record.played.size();
    Key(VK_SPACE);
    EXPECT_EQ(ListTitles(QUEUE_LIST_ID), L"b c a");
    EXPECT_EQ(player_.record.played.size(), plays);

    // Shift+Space drops the current entry first: the selection replaces the queue.
    Select({2});
    Key(VK_SPACE, {VK_SHIFT});
    EXPECT_EQ(ListTitles(QUEUE_LIST_ID), L"c");
    EXPECT_EQ(CurrentTitle(), L"c");

    // In the queue while playing, Space does nothing; Shift+Space keeps the selection.
    OnManager([&] {
        std::vector<PlayEntry> more = {MakeEntry({L"d"}), MakeEntry({L"e"})};
        Model().AppendEntries(more, QUEUE_LIST_ID);
    });
    ShowList(QUEUE_LIST_ID);
    Select({1, 2});
    Key(VK_SPACE);
    EXPECT_EQ(ListTitles(QUEUE_LIST_ID), L"c d e");
    Select({1, 2});  // the control's own Space handling selected the focused row alone
    Key(VK_SPACE, {VK_SHIFT});
    EXPECT_EQ(ListTitles(QUEUE_LIST_ID), L"d e");
    EXPECT_EQ(CurrentTitle(), L"d");
    EXPECT_EQ(Rows(), L"d e");
    EXPECT_EQ(ListView_GetSelectedCount(list_), 0u);
}

TEST_F(MngrViewTest, DeleteRemovesAtOnceAndCtrlASelectsAll)
{
    MakeQueue();
    const uint32_t other = MakeList(L"Other", {{L"a"}, {L"b"}, {L"c"}, {L"d"}});
    OpenWindow();
    ShowList(other);
    Select({1, 3});
    Key(VK_DELETE);
    EXPECT_EQ(Rows(), L"a c");
    EXPECT_EQ(ListTitles(other), L"a c");
    EXPECT_EQ(ListView_GetSelectedCount(list_), 0u);

    Key('A', {VK_CONTROL});
    EXPECT_EQ(ListView_GetSelectedCount(list_), 2u);
    // Without Ctrl, "a" is typed: it goes to the row titled so instead of selecting all.
    Key('A');
    EXPECT_EQ(ListView_GetSelectedCount(list_), 1u);
    Key(VK_DELETE);
    EXPECT_EQ(Rows(), L"c");
}

TEST_F(MngrViewTest, CtrlZPutsDeletedRowsBackAndCtrlYDeletesThemAgain)
{
    MakeQueue({{L"a"}, {L"b"}, {L"c"}, {L"d"}});
    OpenWindow();
    EXPECT_EQ(EditItem(ID_EDIT_UNDO), L"Undo\tCtrl+Z (greyed)");
    EXPECT_EQ(EditItem(ID_EDIT_REDO), L"Redo\tCtrl+Y (greyed)");
    Select({1, 2});
    Key(VK_DELETE);
    ASSERT_EQ(Rows(), L"a d");
    EXPECT_EQ(EditItem(ID_EDIT_UNDO), L"Undo Delete\tCtrl+Z");
    EXPECT_EQ(EditItem(ID_EDIT_REDO), L"Redo\tCtrl+Y (greyed)");

    Key('Z', {VK_CONTROL});
    EXPECT_EQ(Rows(), L"a b c d");
    EXPECT_EQ(ListTitles(QUEUE_LIST_ID), L"a b c d");
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2}));
    EXPECT_EQ(EditItem(ID_EDIT_UNDO), L"Undo\tCtrl+Z (greyed)");
    EXPECT_EQ(EditItem(ID_EDIT_REDO), L"Redo Delete\tCtrl+Y");

    Key('Y', {VK_CONTROL});
    EXPECT_EQ(Rows(), L"a d");
    EXPECT_EQ(ListTitles(QUEUE_LIST_ID), L"a d");
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_EQ(EditItem(ID_EDIT_UNDO), L"Undo Delete\tCtrl+Z");
    EXPECT_EQ(EditItem(ID_EDIT_REDO), L"Redo\tCtrl+Y (greyed)");
}

TEST_F(MngrViewTest, ToggleExcludeFlipsTheSelectedEntriesAndStoresThem)
{
    MakeQueue();
    const uint32_t other = MakeList(L"Other", {{L"a"}, {L"b", L"", L"", 0, 0, ENTRY_EXCLUDED}});
    OpenWindow();
    ShowList(other);
    Select({0, 1});
    OnManager([&] { Frame()->RunCommand(ID_TOGGLE_EXCLUDE); });
    EXPECT_EQ(Cell(0, CMngrView::ColState), L"-");
    EXPECT_EQ(Cell(1, CMngrView::ColState), L"");
    // Read back from the store: the list loaded afresh.
    std::vector<int32_t> flags;
    OnManager([&] {
        PlayList fresh(other, L"");
        Model().Store().LoadListEntries(fresh);
        for (const PlayEntry& e : fresh)
            flags.push_back(e.flags);
    });
    EXPECT_EQ(flags, (std::vector<int32_t>{ENTRY_EXCLUDED, 0}));
}

TEST_F(MngrViewTest, EditingATitleRenamesTheItemEverywhere)
{
    MakeQueue();
    const uint32_t other = MakeList(L"Other", {{L"old"}});
    OpenWindow();
    ShowList(other);
    HWND edit = nullptr;
    OnManager([&] {
        SetFocus(list_);
        edit = ListView_EditLabel(list_, 0);
    });
    ASSERT_TRUE(edit);
    SetWindowTextW(edit, L"New Name");
    PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
    Settle();
    EXPECT_EQ(ListTitles(other), L"New Name");
    EXPECT_EQ(Cell(0, CMngrView::ColTitle), L"New Name");
    Db db(DocumentsDb());
    EXPECT_EQ(db.Texts("SELECT name FROM playitem"), L"New Name");
}

}  // namespace

namespace {

// With PLUMORA_SCREENSHOT_MS set, holds the window with a few rows on the screen that
// long, for a screenshot of the display taken from outside (import -window root).
TEST_F(MngrViewTest, HoldsAFewRowsForAScreenshot)
{
    wchar_t hold[16] = L"";
    if (!GetEnvironmentVariableW(L"PLUMORA_SCREENSHOT_MS", hold, 16)) GTEST_SKIP() << "PLUMORA_SCREENSHOT_MS not set";
    MakeQueue({{L"Morning Light", L"Dawn", L"The Larks", 1, 201},
               {L"Second Wind", L"Dawn", L"The Larks", 2, 3725},
               {L"Skipped Track", L"Dawn", L"The Larks", 3, 59}});
    const uint32_t other = MakeList(L"Other", {{L"Away", L"Elsewhere", L"Nobody", 0, 0, ENTRY_EXCLUDED}});
    (void)other;
    OpenWindow();
    Select({1});
    Key(VK_RETURN);
    Settle();
    PumpFor(static_cast<DWORD>(_wtoi(hold)));
}

}  // namespace
