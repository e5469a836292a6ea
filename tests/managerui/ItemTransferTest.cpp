// Copy, Cut and Paste through the real OLE clipboard, and dragging rows out of the list
// through the real OLE drag loop.
#include "ItemTransferFixture.h"

namespace {

// The handle stays the clipboard's property, so the text is copied out under a lock before
// CloseClipboard and the block is never freed here. False means the clipboard could not be opened
// or holds no Unicode text.
bool ClipboardText(std::wstring& text)
{
    if (!OpenClipboard(nullptr)) return false;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data) {
        GlobalLockGuard lock(data);
        text = lock ? lock.As<wchar_t>() : L"";
    }
    CloseClipboard();
    return data != nullptr;
}

void PutClipboardText(const std::wstring& text)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so the test would run
    // on with whatever the clipboard held before.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t)));
    {
        // The inner scope unlocks the block before it is handed to the clipboard.
        GlobalLockGuard lock(block.get());
        std::memcpy(lock.get(), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    }
    // On success the system owns the memory, so the wrapper must let go of it or it would be freed
    // twice. On failure the wrapper still owns the block and frees it.
    if (SetClipboardData(CF_UNICODETEXT, block.get())) block.release();
    CloseClipboard();
}

// The item block on the clipboard, read back.
std::vector<ItemRecord> ClipboardItems()
{
    // Every early return gives an empty vector, so callers check the size before they index.
    std::vector<ItemRecord> items;
    ComPtr<IDataObject> data;
    if (FAILED(OleGetClipboard(&data))) return items;
    FORMATETC format{static_cast<CLIPFORMAT>(ItemClipboardFormat()), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium))) return items;
    {
        // The lock must end before ReleaseStgMedium, which may free the block it points into.
        GlobalLockGuard lock(medium.hGlobal);
        EXPECT_TRUE(ReadItemBlock(lock.As<uint8_t>(), GlobalSize(medium.hGlobal), items));
    }
    ReleaseStgMedium(&medium);
    return items;
}

// Whether the item list removes rows on Delete (it does once the list's commands exist).
bool ViewDeletes(CMngrView& view, PlayModel& model)
{
    // The probe list stays in the model and in the view afterwards, so a caller has to show its
    // own list before it selects rows.
    PlayList* probe = model.AddList(std::make_unique<PlayList>(0, L"probe"));
    std::vector<PlayEntry> entries = NewEntries({L"p1"});
    model.AppendEntries(entries, probe->id);
    view.SwitchTo(probe->id);
    ListView_SetItemState(view.hwnd_, 0, LVIS_SELECTED, LVIS_SELECTED);
    view.DeleteSelected();
    return probe->Count() == 0;
}

TEST_F(ItemTransferTest, CopyWithNoSelectionLeavesTheClipboardAsItWas)
{
    MakeList(L"A", {L"a1", L"a2"});
    Show(Model().Lists().rbegin()->first);
    PutClipboardText(L"kept");
    // PutClipboardText emptied the clipboard first, so an item format found below could only have
    // come from this Copy.
    Select({});
    Transfer().Copy();
    std::wstring text;
    EXPECT_TRUE(ClipboardText(text));
    EXPECT_EQ(text, L"kept");
    EXPECT_FALSE(IsClipboardFormatAvailable(ItemClipboardFormat()));
    EXPECT_FALSE(Transfer().CanPaste());
}

TEST_F(ItemTransferTest, CopyOffersOnlyTheItemFormatWithTheSelectedRowsInOrder)
{
    PlayList* a = MakeList(L"A", {L"a1", L"a2", L"a3"});
    Show(a->id);
    // Selected in the order 2, 0 on purpose: the block must follow the rows, giving a1 then a3.
    Select({2, 0});
    Transfer().Copy();
    EXPECT_TRUE(Transfer().CanPaste());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
    const std::vector<ItemRecord> items = ClipboardItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].title, u"a1");
    EXPECT_EQ(items[1].title, u"a3");
    EXPECT_EQ(items[0].id, a->At(0).item->id);
    EXPECT_NE(items[0].id, 0);
    EXPECT_EQ(items[1].path, u"C:\\media\\a3.mp3");
    // The source stays as it was.
    EXPECT_EQ(Titles(*a), L"a1 a2 a3");
}

TEST_F(ItemTransferTest, CutThenPasteInAnotherListAppendsCopiesWithNewLinkRows)
{
    if (!ViewDeletes(View(), Model())) GTEST_SKIP() << "the item list does not delete rows yet";
    PlayList* a = MakeList(L"A", {L"a1", L"a2", L"a3"});
    PlayList* b = MakeList(L"B", {L"b1"});
    // Taken before the cut, because rows 0 and 2 and their link ids are gone from the list
    // afterwards.
    const std::vector<int32_t> aLinks = LinkIds(*a);
    Show(a->id);
    Select({0, 2});
    Transfer().Cut();
    EXPECT_EQ(Titles(*a), L"a2");
    EXPECT_TRUE(Transfer().CanPaste());

    Show(b->id);
    Transfer().Paste();
    EXPECT_EQ(Titles(*b), L"b1 a1 a3");
    EXPECT_EQ(View().RowCount(), 3);
    // Row 0 is b1, which was there already; rows 1 and 2 are the pasted ones. Each needs a stored
    // link of its own, not the id of a row that was cut.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_NE(b->At(i).linkId, 0);
        EXPECT_NE(b->At(i).linkId, aLinks[0]);
        EXPECT_NE(b->At(i).linkId, aLinks[2]);
    }
    // Counts the stored rows rather than the model's: b1 plus two pasted make 3 for B, and a2
    // alone leaves 1 for A.
    Db db(TransferDocumentsDb());
    EXPECT_EQ(db.Int("SELECT count(*) FROM playlink WHERE listid = " + std::to_string(b->id)), 3);
    EXPECT_EQ(db.Int("SELECT count(*) FROM playlink WHERE listid = " + std::to_string(a->id)), 1);
}

TEST_F(ItemTransferTest, PasteAppendsCopiesAtTheEndOfTheShownList)
{
    PlayList* a = MakeList(L"A", {L"a1", L"a2", L"a3"});
    Show(a->id);
    Select({1});
    Transfer().Copy();
    // Moves the selection away from the copied row, so that a paste placed by the selection would
    // show: a2 must land in row 3, not next to a1.
    Select({0});
    Transfer().Paste();
    EXPECT_EQ(Titles(*a), L"a1 a2 a3 a2");
    EXPECT_NE(a->At(3).linkId, a->At(1).linkId);
    EXPECT_EQ(a->At(3).item.get(), a->At(1).item.get());  // one shared stored item
    EXPECT_EQ(View().RowCount(), 4);
    EXPECT_EQ(View().insertMark_, -1);
}

TEST_F(ItemTransferTest, APastedStoredItemAlreadyLoadedShowsTheLoadedTexts)
{
    PlayList* a = MakeList(L"A", {L"loaded"});
    PlayList* b = MakeList(L"B", {});
    // A plain pointer is enough, since list A's entry keeps the item alive for the whole test.
    PlayItem* loaded = a->At(0).item.get();
    ASSERT_NE(loaded->id, 0);
    // The record keeps the loaded item's id but carries other texts. The paste must find the item
    // by that id and leave its title and empty artist alone, while the record without an id
    // becomes a new item.
    ItemRecord pasted = ItemRecordOf(*loaded);
    pasted.title = u"pasted title";
    pasted.artist = u"pasted artist";
    ItemRecord fresh;
    fresh.path = u"C:\\media\\fresh.mp3";
    fresh.title = u"fresh";
    ComPtr<COleDataSource> data = DataWith(ItemClipboardFormat(), MakeGlobal(WriteItemBlock({pasted, fresh})));
    ASSERT_EQ(data->SetClipboard(), S_OK);

    Show(b->id);
    Transfer().Paste();
    ASSERT_EQ(b->Count(), 2u);
    EXPECT_EQ(b->At(0).item.get(), loaded);
    EXPECT_EQ(b->At(0).item->title, L"loaded");
    EXPECT_TRUE(b->At(0).item->artist.empty());
    EXPECT_EQ(b->At(1).item->title, L"fresh");
    EXPECT_NE(b->At(1).item->id, 0);  // stored with the new link
}

TEST_F(ItemTransferTest, PasteOfABlockCutInsideADescriptionAddsTheItemsBeforeIt)
{
    PlayList* a = MakeList(L"A", {});
    ItemRecord first;
    first.path = u"C:\\media\\first.mp3";
    first.title = u"first";
    ItemRecord second = first;
    second.title = u"second";
    std::vector<uint8_t> bytes = WriteItemBlock({first, second});
    // Seven bytes off the end damage only the second record; the first is still whole and must be
    // added.
    bytes.resize(bytes.size() - 7);
    ComPtr<COleDataSource> data = DataWith(ItemClipboardFormat(), MakeGlobal(bytes));
    ASSERT_EQ(data->SetClipboard(), S_OK);
    Show(a->id);
    Transfer().Paste();
    EXPECT_EQ(Titles(*a), L"first");
}

TEST_F(ItemTransferTest, PasteOfFilesAddsThemToTheShownListAndClearsItsSelection)
{
    TempFolder folder;
    const std::wstring cue = folder.File(L"album.cue");
    // One dropped path becomes two entries, one for each TRACK, so the list grows from 1 to 3.
    // Only the sheet is written here; the entries' path is the FILE name joined to the sheet's
    // folder.
    WriteBytes(cue,
               "FILE \"album.wav\" WAVE\r\n"
               "  TRACK 01 AUDIO\r\n    TITLE \"One\"\r\n    INDEX 01 00:00:00\r\n"
               "  TRACK 02 AUDIO\r\n    TITLE \"Two\"\r\n    INDEX 01 01:00:00\r\n");
    PlayList* a = MakeList(L"A", {L"a1"});
    Show(a->id);
    Select({0});
    ComPtr<COleDataSource> data = DataWith(CF_HDROP, MakeFileDrop({cue}));
    ASSERT_EQ(data->SetClipboard(), S_OK);
    EXPECT_TRUE(Transfer().CanPaste());
    Transfer().Paste();
    // Files are added in slices that the thread posts to itself, so the rows appear only while
    // messages are pumped.
    ASSERT_TRUE(PumpUntil([&] { return a->Count() == 3; }));
    EXPECT_EQ(Titles(*a), L"a1 One Two");
    EXPECT_EQ(a->At(1).item->path, folder.File(L"album.wav"));
    EXPECT_TRUE(View().SelectedRows().empty());
}

TEST_F(ItemTransferTest, DraggingRowsRunsTheDragLoopAndTheDropMovesThem)
{
    PlayList* a = MakeList(L"A", {L"a1", L"a2", L"a3", L"a4"});
    Show(a->id);
    PumpFor(50);
    Select({0});
    // The buttons are up: the loop drops at once where the pointer is, on the upper
    // half of row 3, so a1 goes before a4.
    const POINTL at = RowPoint(3);
    // BeginDrag takes no point: the OLE loop reads the real pointer, which therefore has to be in
    // place before the drag starts.
    ASSERT_TRUE(SetCursorPos(at.x, at.y));
    PumpFor(50);
    Transfer().BeginDrag();
    // The gap before old row 3 becomes index 2 once a1 has left row 0.
    EXPECT_EQ(Titles(*a), L"a2 a3 a1 a4");
    EXPECT_EQ(View().insertMark_, -1);
    EXPECT_TRUE(View().SelectedRows().empty());
}

TEST_F(ItemTransferTest, DraggingRowsOntoAnotherTabMovesThemToTheEndOfItsList)
{
    PlayList* a = MakeList(L"A", {L"a1", L"a2", L"a3"});
    PlayList* b = MakeList(L"B", {L"b1"});
    Show(a->id);
    POINTL tab;
    REQUIRE_TAB_IDS(b->id, tab);
    // Read before the drag, while a2 is still in row 1. A move keeps the link id, unlike a paste,
    // which makes a new one.
    const int32_t link = a->At(1).linkId;
    Select({1});
    ASSERT_TRUE(SetCursorPos(tab.x, tab.y));
    PumpFor(50);
    Transfer().BeginDrag();
    EXPECT_EQ(Titles(*a), L"a1 a3");
    PlayList* target = Model().GetList(b->id);
    EXPECT_EQ(Titles(*target), L"b1 a2");
    EXPECT_EQ(target->At(1).linkId, link);
    // Dropping on a tab does not switch to its list: A stays shown, and its view falls from 3 rows
    // to 2.
    EXPECT_EQ(CurrentListId(), a->id);
    EXPECT_EQ(View().RowCount(), 2);
}

}  // namespace
