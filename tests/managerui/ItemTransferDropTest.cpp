// Rows and files dropped on the manager window: the drop target of the tab control
// driven through its IDropTarget with the program's own data objects.
#include "ItemTransferFixture.h"

#include <algorithm>

namespace {

// Searches the model's shuffle order for an entry's key, not its index, so the answer holds even
// after the entry has left the queue and its index names another row.
bool InShuffle(PlayModel& model, uint32_t key)
{
    const std::vector<uint32_t>& order = model.ShuffleOrder();
    return std::find(order.begin(), order.end(), key) != order.end();
}

// Each case builds a fresh list of five, drags the given rows onto a point in one of them and
// checks the result in memory, in the view and in the database.
TEST_F(ItemTransferTest, MovingRowsWithinTheListLandsThemWhereTheMarkWas)
{
    // The rows are indices before the move. The mark is markRow for the upper half of a row and
    // markRow + 1 for the lower half, so it names the row the dragged ones go in front of.
    struct Case {
        const char* name;
        std::vector<int> rows;
        int markRow;
        bool lowerHalf;
        const wchar_t* expected;
    };
    // The mark counts rows before any are taken out, so dragged rows above it must be subtracted.
    // In the first case the mark is 4 and rows 0 and 2 lie above it: a and c land at 4 - 2 = 2,
    // behind b and d. In the third the mark is 3 with only row 0 above it, so a and e land at 2,
    // behind b and c.
    const Case cases[] = {
        {"rows from above the mark", {0, 2}, 4, false, L"b d a c e"},
        {"rows from below the mark", {3, 4}, 1, false, L"a d e b c"},
        {"rows around the mark", {0, 4}, 2, true, L"b c a e d"},
        {"after the last row", {1}, 4, true, L"a c d e b"},
        {"onto itself", {2}, 2, false, L"a b c d e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayList* list = MakeList(L"L", {L"a", L"b", L"c", L"d", L"e"});
        // The link ids are taken before the drop, since the list itself changes under it.
        const std::vector<int32_t> links = LinkIds(*list);
        Show(list->id);
        PumpFor(20);
        ComPtr<COleDataSource> data = ItemsOf(*list, c.rows);
        View().ClearSelection();
        // The selection has to match the rows in the data object: a move of rows that are not the
        // selection is carried out as a copy, which would leave more than five entries.
        for (int row : c.rows)
            ListView_SetItemState(List(), row, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ(DragDrop(data.Get(), RowPoint(c.markRow, c.lowerHalf)), DROPEFFECT_MOVE);
        EXPECT_EQ(Titles(*list), c.expected);
        EXPECT_EQ(View().RowCount(), 5);
        EXPECT_TRUE(View().SelectedRows().empty());
        // The links moved with their rows and the stored order follows.
        std::vector<int32_t> moved = LinkIds(*list);
        // Both id lists are sorted because only the set has to match. A row that was copied and
        // then deleted would show up here with a new link id, even though the titles were right.
        std::vector<int32_t> sorted = moved;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int32_t> before = links;
        std::sort(before.begin(), before.end());
        EXPECT_EQ(sorted, before);
        Db db(TransferDocumentsDb());
        EXPECT_EQ(db.Texts("SELECT i.name FROM playlink l JOIN playitem i ON i.rowid = l.itemid WHERE l.listid = " +
                           std::to_string(list->id) + " ORDER BY l.pos"),
                  c.expected);
        EXPECT_EQ(View().insertMark_, -1);
    }
}

TEST_F(ItemTransferTest, CtrlCopiesTheRowsBeforeTheMark)
{
    PlayList* list = MakeList(L"L", {L"a", L"b", L"c"});
    Show(list->id);
    Select({0, 1});
    ComPtr<COleDataSource> data = ItemsOf(*list, {0, 1});
    // The lower half of row 2 puts the mark at 3, the end of this list, so the copies follow c.
    EXPECT_EQ(DragDrop(data.Get(), RowPoint(2, true), MK_LBUTTON | MK_CONTROL), DROPEFFECT_COPY);
    EXPECT_EQ(Titles(*list), L"a b c a b");
    // The copy of a at index 3 has a link of its own but shares the item with index 0; copying
    // within the program does not duplicate the item.
    EXPECT_NE(list->At(3).linkId, list->At(0).linkId);
    EXPECT_EQ(list->At(3).item.get(), list->At(0).item.get());
    Db db(TransferDocumentsDb());
    EXPECT_EQ(db.Int("SELECT count(*) FROM playlink WHERE listid = " + std::to_string(list->id)), 5);
}

TEST_F(ItemTransferTest, AMoveOfRowsThatAreNotTheSelectionCopiesThem)
{
    // Rows from another running instance come with a move effect; this window's own
    // selection is not what they are, so they are copied.
    PlayList* list = MakeList(L"L", {L"a", L"b", L"c"});
    Show(list->id);
    Select({0});
    // The record is packed by hand into the program's own clipboard format, so nothing in it
    // refers to an entry of this window.
    ItemRecord stranger;
    stranger.path = u"C:\\elsewhere\\x.mp3";
    stranger.title = u"x";
    ComPtr<COleDataSource> data = DataWith(ItemClipboardFormat(), MakeGlobal(WriteItemBlock({stranger})));
    // The reported effect is still a move, although a, the selected row, must stay in the list.
    // The mark is 1, so x goes in between a and b.
    EXPECT_EQ(DragDrop(data.Get(), RowPoint(1)), DROPEFFECT_MOVE);
    EXPECT_EQ(Titles(*list), L"a x b c");
}

TEST_F(ItemTransferTest, MovingThePlayingQueueEntryKeepsItCurrent)
{
    PlayList* queue = Queue();
    std::vector<PlayEntry> entries = NewEntries({L"q1", L"q2", L"q3", L"q4"});
    Model().AppendEntries(entries, QUEUE_LIST_ID);
    Show(QUEUE_LIST_ID);
    Model().SelectCurrent(1);  // q2 plays
    ASSERT_TRUE(Model().Active());
    Select({1});
    ComPtr<COleDataSource> data = ItemsOf(*queue, {1});
    // The mark is 4 and q2 itself lies above it, so it lands at 4 - 1 = 3, and the current index
    // has to follow it there.
    EXPECT_EQ(DragDrop(data.Get(), RowPoint(3, true)), DROPEFFECT_MOVE);
    EXPECT_EQ(Titles(*queue), L"q1 q3 q4 q2");
    EXPECT_TRUE(Model().Active());
    EXPECT_EQ(Model().CurIndex(), 3u);

    // Moving rows above it shifts it down; it stays the one current.
    Select({2, 3});
    // The data object is built again because the first drop changed the order: rows 2 and 3 are
    // now q4 and q2. The current entry is thus the second of the dragged pair and ends at index 1.
    data = ItemsOf(*queue, {2, 3});
    EXPECT_EQ(DragDrop(data.Get(), RowPoint(0)), DROPEFFECT_MOVE);
    EXPECT_EQ(Titles(*queue), L"q4 q2 q1 q3");
    EXPECT_EQ(Model().CurIndex(), 1u);
}

TEST_F(ItemTransferTest, MovingWithinTheShuffledQueueKeepsTheShuffleOrder)
{
    shared_.shuffle = true;
    PlayList* queue = Queue();
    std::vector<PlayEntry> entries = NewEntries({L"q1", L"q2", L"q3", L"q4"});
    Model().AppendEntries(entries, QUEUE_LIST_ID);
    Show(QUEUE_LIST_ID);
    Model().SelectCurrent(0);
    Model().RebuildShuffle();
    // The order is noted as titles, looked up through the keys, so the comparison after the move
    // shows that each place in the order still leads to the same item.
    std::vector<std::wstring> before;
    for (uint32_t key : Model().ShuffleOrder())
        before.push_back(queue->At(queue->IndexOfKey(key)).item->title);
    Select({0, 1});
    ComPtr<COleDataSource> data = ItemsOf(*queue, {0, 1});
    EXPECT_EQ(DragDrop(data.Get(), RowPoint(3, true)), DROPEFFECT_MOVE);
    EXPECT_EQ(Titles(*queue), L"q3 q4 q1 q2");
    std::vector<std::wstring> after;
    for (uint32_t key : Model().ShuffleOrder()) {
        // A key that is no longer in the queue must stop the test here, before its index is used
        // to read an entry.
        ASSERT_LT(queue->IndexOfKey(key), queue->Count());
        after.push_back(queue->At(queue->IndexOfKey(key)).item->title);
    }
    EXPECT_EQ(after, before);
    // The current entry went from index 0 to 2 with the move, so the index is checked through the
    // title it leads to.
    EXPECT_EQ(queue->At(Model().CurIndex()).item->title, L"q1");
}

TEST_F(ItemTransferTest, RowsMovedFromTheQueueToAnotherListLeaveTheShuffleOrder)
{
    shared_.shuffle = true;
    PlayList* other = MakeList(L"Other", {L"o1"});
    PlayList* queue = Queue();
    std::vector<PlayEntry> entries = NewEntries({L"q1", L"q2", L"q3", L"q4"});
    Model().AppendEntries(entries, QUEUE_LIST_ID);
    Show(QUEUE_LIST_ID);
    POINTL tab;
    REQUIRE_TAB_IDS(other->id, tab);
    Model().SelectCurrent(0);
    Model().RebuildShuffle();
    // Keys and link id are read while the entries are still in the queue; after the drop index 1
    // is q4.
    const uint32_t k2 = queue->At(1).key;
    const uint32_t k3 = queue->At(2).key;
    const int32_t link2 = queue->At(1).linkId;
    Select({1, 2});
    ComPtr<COleDataSource> data = ItemsOf(*queue, {1, 2});
    EXPECT_EQ(DragDrop(data.Get(), tab), DROPEFFECT_MOVE);
    EXPECT_EQ(Titles(*queue), L"q1 q4");
    EXPECT_FALSE(InShuffle(Model(), k2));
    EXPECT_FALSE(InShuffle(Model(), k3));
    EXPECT_EQ(Model().ShuffleOrder().size(), 2u);
    // The rows taken out were below q1, so its index does not shift.
    EXPECT_EQ(Model().CurIndex(), 0u);
    PlayList* moved = Model().GetList(other->id);
    EXPECT_EQ(Titles(*moved), L"o1 q2 q3");
    EXPECT_EQ(moved->At(1).linkId, link2);  // the link row moved to the other list
    EXPECT_EQ(CurrentListId(), QUEUE_LIST_ID);
}

// The same kind of data is dropped on two tabs: with Ctrl on another list's tab, then without it
// on the tab of the list the rows come from, where the drop is refused.
TEST_F(ItemTransferTest, CtrlOnAnotherTabCopiesThereAndDroppingOnTheOwnTabDoesNothing)
{
    PlayList* a = MakeList(L"A", {L"a1", L"a2"});
    PlayList* b = MakeList(L"B", {L"b1"});
    Show(a->id);
    POINTL tabB, tabA;
    REQUIRE_TAB_IDS(b->id, tabB);
    REQUIRE_TAB_IDS(a->id, tabA);
    Select({0, 1});
    ComPtr<COleDataSource> data = ItemsOf(*a, {0, 1});
    EXPECT_EQ(DragDrop(data.Get(), tabB, MK_LBUTTON | MK_CONTROL), DROPEFFECT_COPY);
    EXPECT_EQ(Titles(*a), L"a1 a2");
    EXPECT_EQ(Titles(*Model().GetList(b->id)), L"b1 a1 a2");

    Select({0});
    data = ItemsOf(*a, {0});
    EXPECT_EQ(DragDrop(data.Get(), tabA), DROPEFFECT_NONE);
    EXPECT_EQ(Titles(*a), L"a1 a2");
    EXPECT_EQ(CurrentListId(), a->id);
}

TEST_F(ItemTransferTest, FilesDroppedOnTheListAreAppendedAndItsSelectionCleared)
{
    TempFolder folder;
    const std::wstring cue = folder.File(L"disc.cue");
    // One sheet with two tracks over a single audio file, so this one dropped path has to become
    // two entries.
    WriteBytes(cue,
               "PERFORMER \"Band\"\r\nFILE \"disc.flac\" WAVE\r\n"
               "  TRACK 01 AUDIO\r\n    TITLE \"First\"\r\n    INDEX 01 00:00:00\r\n"
               "  TRACK 02 AUDIO\r\n    TITLE \"Second\"\r\n    INDEX 01 02:00:00\r\n");
    PlayList* a = MakeList(L"A", {L"a1", L"a2"});
    Show(a->id);
    Select({0});
    ComPtr<COleDataSource> data = DataWith(CF_HDROP, MakeFileDrop({folder.File(L"song.mp3"), cue}));
    // Dropped on the first row: files ignore the mark and go to the end.
    EXPECT_EQ(DragDrop(data.Get(), RowPoint(0)), DROPEFFECT_COPY);
    // The entries need not be there when the drop returns, so messages are pumped until the count
    // is 2 old + 1 song + 2 tracks = 5. Only then can indices 2 to 4 be read.
    ASSERT_TRUE(PumpUntil([&] { return a->Count() == 5; }));
    EXPECT_EQ(a->At(2).item->path, folder.File(L"song.mp3"));
    EXPECT_EQ(a->At(3).item->title, L"First");
    EXPECT_EQ(a->At(4).item->title, L"Second");
    EXPECT_EQ(a->At(4).item->track, 2u);
    // The sheet names its audio file without a folder; the entry holds the path beside the sheet.
    EXPECT_EQ(a->At(4).item->path, folder.File(L"disc.flac"));
    EXPECT_TRUE(View().SelectedRows().empty());
    EXPECT_EQ(View().insertMark_, -1);
}

TEST_F(ItemTransferTest, FilesDroppedOnATabGoToItsListWithoutSwitching)
{
    PlayList* a = MakeList(L"A", {L"a1"});
    PlayList* b = MakeList(L"B", {});
    Show(a->id);
    POINTL tab;
    REQUIRE_TAB_IDS(b->id, tab);
    Select({0});
    ComPtr<COleDataSource> data = DataWith(CF_HDROP, MakeFileDrop({L"C:\\media\\new.mp3"}));
    EXPECT_EQ(DragDrop(data.Get(), tab), DROPEFFECT_COPY);
    PlayList* target = Model().GetList(b->id);
    ASSERT_TRUE(PumpUntil([&] { return target->Count() == 1; }));
    EXPECT_EQ(target->At(0).item->path, L"C:\\media\\new.mp3");
    EXPECT_EQ(CurrentListId(), a->id);
    // Unlike a drop on the shown list, a drop on another tab leaves the selection here alone.
    EXPECT_EQ(View().SelectedRows(), std::vector<int>{0});
}

TEST_F(ItemTransferTest, RowsDraggedOverTheListShowAndMoveTheMark)
{
    PlayList* list = MakeList(L"L", {L"a", L"b", L"c"});
    Show(list->id);
    Select({0});
    ComPtr<COleDataSource> data = ItemsOf(*list, {0});
    // The target is called directly, without a drop at the end, so that the mark can be checked
    // between the steps of one drag.
    IDropTarget* target = Transfer().DropTarget();
    // The effect goes in as what the source allows and comes out as what was chosen, so it is set
    // again before each call; otherwise the last answer would limit the next one.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target->DragEnter(data.Get(), MK_LBUTTON, RowPoint(1), &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_MOVE);
    EXPECT_EQ(View().insertMark_, 1);
    {
        // The band is drawn at once, outside painting: a 2-pixel line just above row 1
        // with 6-pixel ticks at its ends, in the window-text colour.
        RECT row1;
        ListView_GetItemRect(List(), 1, &row1, LVIR_BOUNDS);
        HDC dc = GetDC(List());
        const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
        // 30 pixels in from the left is clear of the end ticks, so only the line itself, at top -
        // 2 and top - 1, may be inked there.
        EXPECT_EQ(GetPixel(dc, row1.left + 30, row1.top - 2), ink);
        EXPECT_EQ(GetPixel(dc, row1.left + 30, row1.top - 1), ink);
        EXPECT_NE(GetPixel(dc, row1.left + 30, row1.top + 1), ink);
        // One pixel in from the left lies within the tick, which reaches from top - 4 to top + 1:
        // six pixels, centred on the line.
        EXPECT_EQ(GetPixel(dc, row1.left + 1, row1.top - 4), ink);
        EXPECT_EQ(GetPixel(dc, row1.left + 1, row1.top + 1), ink);
        ReleaseDC(List(), dc);
    }
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->DragOver(MK_LBUTTON, RowPoint(1, true), &effect);
    EXPECT_EQ(View().insertMark_, 2);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->DragOver(MK_LBUTTON | MK_CONTROL, RowPoint(2, true), &effect);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    EXPECT_EQ(View().insertMark_, 3);
    // Right of the columns, level with a row: no mark, no drop.
    RECT r;
    ListView_GetItemRect(List(), 1, &r, LVIR_BOUNDS);
    POINT beside{r.right + 30, r.top + 2};
    ClientToScreen(List(), &beside);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->DragOver(MK_LBUTTON, {beside.x, beside.y}, &effect);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    // Refusing the drop does not reset the stored position; it keeps the 3 of the step before
    // until the drag leaves.
    EXPECT_EQ(View().insertMark_, 3);
    target->DragLeave();
    EXPECT_EQ(View().insertMark_, -1);  // a later paste appends
    EXPECT_EQ(Titles(*list), L"a b c");
}

TEST_F(ItemTransferTest, RowsDroppedOnAnEmptyListGoInAtTheStart)
{
    PlayList* a = MakeList(L"A", {L"a1", L"a2"});
    PlayList* b = MakeList(L"B", {});
    Show(b->id);
    ComPtr<COleDataSource> data = ItemsOf(*a, {0, 1});
    RECT client;
    GetClientRect(List(), &client);
    // An empty list has no row to aim at, so the point is the middle of its client area.
    POINT p{client.right / 2, client.bottom / 2};
    ClientToScreen(List(), &p);
    EXPECT_EQ(DragDrop(data.Get(), {p.x, p.y}), DROPEFFECT_MOVE);  // not this window's rows: copied
    EXPECT_EQ(Titles(*b), L"a1 a2");
    EXPECT_EQ(Titles(*a), L"a1 a2");
    EXPECT_EQ(View().RowCount(), 2);
}

}  // namespace

namespace {

TEST_F(ItemTransferTest, RowsHeldOnTheFirstOrThePartlyShownLastRowScrollTheListOneRow)
{
    PlayList* a = MakeList(L"A", {L"a"});
    std::vector<PlayEntry> more;
    for (int i = 0; i < 80; ++i)
        more.push_back(NewEntry(L"row" + std::to_wstring(i)));
    Model().AppendEntries(more, a->id);
    Show(a->id);
    // Scrolling to row 40 of 81 leaves hidden rows both above and below, so the list can scroll
    // either way.
    ListView_EnsureVisible(List(), 40, FALSE);
    const int top = ListView_GetTopIndex(List());
    ASSERT_GT(top, 0);
    Select({0});
    ComPtr<COleDataSource> data = ItemsOf(*a, {0});
    IDropTarget* target = Transfer().DropTarget();
    DWORD effect = DROPEFFECT_MOVE;
    ASSERT_EQ(target->DragEnter(data.Get(), MK_LBUTTON, RowPoint(top), &effect), S_OK);
    // Entering the first visible row is enough to scroll by one; no further mouse movement is
    // needed.
    EXPECT_EQ(ListView_GetTopIndex(List()), top - 1);
    EXPECT_EQ(effect, DROPEFFECT_MOVE);
    EXPECT_GE(View().insertMark_, 0);

    const int newTop = ListView_GetTopIndex(List());
    // The count per page takes in only fully visible rows, so top + count is the first row that
    // does not fit whole: with top 20 and 15 full rows, row 35.
    const int partly = newTop + ListView_GetCountPerPage(List());
    RECT row, client;
    ListView_GetItemRect(List(), partly, &row, LVIR_BOUNDS);
    GetClientRect(List(), &client);
    // If the full rows fill the client area exactly, no part of that row shows and there is
    // nothing to hold the mouse on, so the downward step is left out.
    if (row.top + 1 < client.bottom) {
        effect = DROPEFFECT_MOVE;
        target->DragOver(MK_LBUTTON, RowPoint(partly), &effect);
        EXPECT_EQ(ListView_GetTopIndex(List()), newTop + 1);
    }
    target->DragLeave();
    EXPECT_EQ(View().insertMark_, -1);
    EXPECT_EQ(a->Count(), 81u);
}

}  // namespace
