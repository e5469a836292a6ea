// The playlist tabs: filling, new and delete, the context menu, layout and what the
// tabs pass on from their children.
#include "MngrTabFixture.h"

// Checks that the tabs, the lists in the model and store, and the list the parent was last told to
// show stay in step. Tests make their lists before Open, which fills the tabs from the store.
// ContextMenu picks the tab that a following delete command works on. The queue is a list with a
// tab of its own, and it exists even when no list was made.
TEST_F(MngrTabTest, FirstStartMakesTheQueueTabSelectedAndShown)
{
    Open();
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Text(0), LoadResString(IDS_QUEUE));
    // Pins the resource's text as well, since the other tests spell the name out.
    EXPECT_EQ(Text(0), L"Queue");
    EXPECT_EQ(Id(0), QUEUE_LIST_ID);
    EXPECT_EQ(Selected(), 0);
    // Calling back() on an empty vector is undefined, so this check must stop the test first.
    ASSERT_FALSE(parent->shown.empty());
    EXPECT_EQ(parent->shown.back(), QUEUE_LIST_ID);
    PlayList* queue = Model().FindList(QUEUE_LIST_ID);
    ASSERT_NE(queue, nullptr);
    EXPECT_TRUE(queue->Empty());
    EXPECT_EQ(StoredNames(), L"Queue");
}

TEST_F(MngrTabTest, FillKeepsTheStoredOrderAndSelectsTheCurrentListOrTheFirstTab)
{
    std::vector<uint32_t> ids = MakeLists({L"Rock", L"Jazz", L"Folk"});
    // The stored order, not the order of making.
    Store().SetListPositions({ids[1], QUEUE_LIST_ID, ids[2], ids[0]});
    struct Case {
        uint32_t current;
        const wchar_t* selected;
    };
    const Case cases[] = {
        {QUEUE_LIST_ID, L"Queue"},
        {ids[0], L"Rock"},
        {ids[2], L"Folk"},
        {9999, L"Jazz"},  // no such list: the first tab
    };
    // The store stays the same for all cases; only the windows are opened and destroyed for each.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        Open(c.current);
        EXPECT_EQ(Texts(), L"Jazz|Queue|Folk|Rock");
        ASSERT_GE(Selected(), 0);
        EXPECT_EQ(Text(Selected()), c.selected);
        ASSERT_FALSE(parent->shown.empty());
        // The parent must be told the id of the tab really selected: for 9999 that is Jazz's id,
        // not the one asked for.
        EXPECT_EQ(parent->shown.back(), Id(Selected()));
        DestroyWindows();
    }
}

TEST_F(MngrTabTest, NewPlaylistTakesTheFirstFreeNumberIgnoringCase)
{
    // The lower case "playlist2" takes the number 2 as well, so the new list becomes Playlist3.
    MakeLists({L"Playlist1", L"playlist2"});
    Open();
    Command(ID_NEW_PLAYLIST);
    ASSERT_EQ(Count(), 4);
    EXPECT_EQ(Texts(), L"Queue|Playlist1|playlist2|Playlist3");
    EXPECT_EQ(Selected(), 3);
    const uint32_t id = Id(3);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(parent->shown.back(), id);
    ASSERT_NE(Model().FindList(id), nullptr);
    EXPECT_EQ(StoredNames(), L"Queue|Playlist1|playlist2|Playlist3");
}

TEST_F(MngrTabTest, NewPlaylistFillsAGapFirst)
{
    // "Playlist 1" has a space and does not take the number 1. The first new list is therefore
    // Playlist1, and the second skips the taken 2 and becomes Playlist3. Both go to the end, not
    // into number order.
    MakeLists({L"PLAYLIST2", L"Playlist 1"});
    Open();
    Command(ID_NEW_PLAYLIST);
    Command(ID_NEW_PLAYLIST);
    EXPECT_EQ(Texts(), L"Queue|PLAYLIST2|Playlist 1|Playlist1|Playlist3");
    EXPECT_EQ(StoredNames(), L"Queue|PLAYLIST2|Playlist 1|Playlist1|Playlist3");
}

TEST_F(MngrTabTest, ContextMenuOffersRenameBoldAndDeleteOnlyOffTheQueue)
{
    MakeLists({L"Rock"});
    Open();
    struct Case {
        int tab;
        bool deleteGrayed;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.tab);
        // Taken before the menu opens, to show that exactly one opens for each tab.
        const int menus = parent->menus;
        ContextMenu(c.tab);
        ASSERT_EQ(parent->menus, menus + 1);
        EXPECT_EQ(parent->deleteGrayed, c.deleteGrayed);
        EXPECT_EQ(parent->defaultItem, 0u);  // "Rename Playlist"
    }
}

TEST_F(MngrTabTest, DeleteLeavesTheQueueAndTheFirstTab)
{
    std::vector<uint32_t> ids = MakeLists({L"Rock", L"Jazz"});
    // Rock first, so the first tab is not the queue's.
    Store().SetListPositions({ids[0], QUEUE_LIST_ID, ids[1]});
    Open();
    // Tab 0 is Rock, an ordinary list kept because it is first; tab 1 is the queue, kept although
    // it is not first.
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        ContextMenu(tab);
        Command(ID_DELETE_PLAYLIST);
        EXPECT_EQ(Texts(), L"Rock|Queue|Jazz");
    }
    EXPECT_EQ(StoredNames(), L"Rock|Queue|Jazz");
    EXPECT_NE(Model().FindList(ids[0]), nullptr);
}

TEST_F(MngrTabTest, DeletingTheSelectedTabSelectsAndShowsTheFirst)
{
    std::vector<uint32_t> ids = MakeLists({L"Rock", L"Jazz"});
    Open();
    Click(Centre(2));
    ASSERT_EQ(Selected(), 2);
    ASSERT_EQ(parent->shown.back(), ids[1]);
    ContextMenu(2);
    Command(ID_DELETE_PLAYLIST);
    EXPECT_EQ(Texts(), L"Queue|Rock");
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(parent->shown.back(), QUEUE_LIST_ID);
    // The list must be gone from the model too, not just from the tabs.
    EXPECT_EQ(Model().FindList(ids[1]), nullptr);
    EXPECT_EQ(StoredNames(), L"Queue|Rock");
}

TEST_F(MngrTabTest, DeletingAnotherTabKeepsTheShownList)
{
    std::vector<uint32_t> ids = MakeLists({L"Rock", L"Jazz"});
    Open();
    Click(Centre(2));
    // Deleting Rock moves Jazz from tab 2 to tab 1. The selection is therefore checked by text,
    // and an unchanged count shows that the parent was not told to show a list again.
    const size_t shows = parent->shown.size();
    ContextMenu(1);
    Command(ID_DELETE_PLAYLIST);
    EXPECT_EQ(Texts(), L"Queue|Jazz");
    EXPECT_EQ(Text(Selected()), L"Jazz");
    EXPECT_EQ(parent->shown.size(), shows);
    EXPECT_EQ(StoredNames(), L"Queue|Jazz");
}

TEST_F(MngrTabTest, ItemListFillsTheDisplayAreaAndTakesTheFocus)
{
    MakeLists({L"Rock"});
    Open();
    RECT client;
    GetClientRect(tabs->hwnd_, &client);
    // With FALSE this turns the control's client area into the display area, the part left over by
    // the tabs.
    TabCtrl_AdjustRect(tabs->hwnd_, FALSE, &client);
    RECT shown;
    GetWindowRect(list.hwnd_, &shown);
    MapWindowPoints(nullptr, tabs->hwnd_, reinterpret_cast<POINT*>(&shown), 2);
    EXPECT_EQ(shown.left, client.left);
    EXPECT_EQ(shown.top, client.top);
    EXPECT_EQ(shown.right, client.right);
    EXPECT_EQ(shown.bottom, client.bottom);
    EXPECT_GT(shown.bottom - shown.top, 100);

    // The focus is first moved elsewhere, so that giving it to the tabs is a real change; the tabs
    // hand it on to the list.
    SetFocus(parent->hwnd_);
    SetFocus(tabs->hwnd_);
    Flush();
    EXPECT_EQ(GetFocus(), list.hwnd_);
}

TEST_F(MngrTabTest, ChildNotificationsReachTheWindowUnchanged)
{
    Open();
    // The list view tells its parent, the tabs, that it has the focus.
    SetFocus(parent->hwnd_);
    // Cleared after the focus has left the list, so that only what the next SetFocus causes is
    // searched. Other notifications may come as well, so the loop looks for the one that matters.
    parent->notifications.clear();
    SetFocus(list.hwnd_);
    Flush();
    bool sawFocus = false;
    for (const auto& n : parent->notifications)
        if (n.first == list.hwnd_ && n.second == static_cast<UINT>(NM_SETFOCUS)) sawFocus = true;
    EXPECT_TRUE(sawFocus);

    // The tabs get this as if from their child; the sender and the whole WPARAM, id and code, must
    // arrive unaltered.
    tabs->SendMessage(WM_COMMAND, MAKEWPARAM(ListId, EN_CHANGE), reinterpret_cast<LPARAM>(list.hwnd_));
    ASSERT_EQ(parent->childCommands.size(), 1u);
    EXPECT_EQ(parent->childCommands[0].first, list.hwnd_);
    EXPECT_EQ(parent->childCommands[0].second, MAKEWPARAM(ListId, EN_CHANGE));
}

TEST_F(MngrTabTest, ScreenRectOfAListsTab)
{
    std::vector<uint32_t> ids = MakeLists({L"Rock"});
    Open();
    RECT screen = {};
    ASSERT_TRUE(tabs->ListTabRect(ids[0], screen));
    // TabRect is in the tab control's coordinates and ListTabRect answers in screen coordinates,
    // so the expected rectangle is converted.
    RECT client = TabRect(1);
    MapWindowPoints(tabs->hwnd_, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_TRUE(EqualRect(&screen, &client));
    EXPECT_FALSE(tabs->ListTabRect(9999, screen));
    uint32_t id = 0;
    // With the queue and Rock the valid tabs are 0 and 1, so 2 is the first index past the end and
    // -1 lies before the start.
    EXPECT_FALSE(tabs->TabListId(2, id));
    EXPECT_FALSE(tabs->TabListId(-1, id));
    POINT middle = Centre(1);
    EXPECT_EQ(tabs->TabAt(middle), 1);
    EXPECT_EQ(tabs->TabAt(POINT{5, 150}), -1);
}
