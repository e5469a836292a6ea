// The store's operations on a real database file.
#include "store/StoreFixture.h"

#include "res/resource.h"
#include "store/Schema.h"

#include <shlobj.h>

#include <cstring>

namespace {

// The buffer starts zeroed, so a failed call gives an empty string.
std::wstring DocumentsFolder()
{
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder);
    return folder;
}

// Uses the real Documents folder of the current user, because the default constructor chooses the
// path itself. Running this test removes the playlist folder found there.
TEST(StoreFirstStart, CreatesFolderFileSchemaAndQueueRow)
{
    const std::wstring folder = DocumentsFolder() + L"\\Plumora";
    const std::wstring file = folder + L"\\playlist.lsd";
    TempFolder::RemoveTree(folder);
    // The folder has to be gone first, or finding it later would not prove that the constructor
    // made it.
    ASSERT_FALSE(FileExists(folder));

    PlayStore store;
    EXPECT_EQ(store.Path(), file);
    EXPECT_TRUE(FileExists(folder));
    EXPECT_FALSE(FileExists(file));  // opened on first use

    wchar_t queueName[64] = {};
    LoadStringW(GetModuleHandleW(nullptr), IDS_QUEUE, queueName, 64);
    ASSERT_TRUE(store.InsertQueueRow(queueName));

    EXPECT_TRUE(FileExists(file));
    sqlite3* db = store.Connection();
    // The first row gets id 1 and position 1. The name comes from the string resource, so the
    // resource must read "Queue" for this to hold.
    EXPECT_EQ(QueryTexts(db, "SELECT rowid || '|' || name || '|' || pos FROM playlist"), L"1|Queue|1");
    // The schema holds the statements as they were run.
    std::wstring expected;
    // SQLite keeps the text of each CREATE statement in sqlite_master, and row id order is the
    // order of creation. QueryTexts puts a space between rows, so the expected text is joined the
    // same way. Widening char by char is enough for plain ASCII statements.
    for (const char* statement : sql::CreateSchema) {
        if (!expected.empty()) expected += L' ';
        expected += std::wstring(statement, statement + strlen(statement));
    }
    EXPECT_EQ(QueryTexts(db, "SELECT sql FROM sqlite_master ORDER BY rowid"), expected);
    // WAL mode is kept in the file, but synchronous and mmap_size belong to a connection, so these
    // must be asked on the store's own connection.
    EXPECT_EQ(QueryTexts(db, "PRAGMA journal_mode"), L"wal");
    EXPECT_EQ(QueryInt(db, "PRAGMA synchronous"), 1);  // NORMAL
    EXPECT_EQ(QueryTexts(db, "PRAGMA encoding"), L"UTF-16le");
    // Positive only if the file is mapped, so the Documents folder must be on a local fixed drive.
    EXPECT_GT(QueryInt(db, "PRAGMA mmap_size"), 0);

    // A second start finds the row; inserting it again fails without harm.
    store.Close();
    PlayStore again;
    EXPECT_FALSE(again.InsertQueueRow(L"Queue"));
    EXPECT_EQ(QueryInt(again.Connection(), "SELECT count(*) FROM playlist"), 1);
}

TEST_F(StoreTest, AnItemRowLivesAsLongAsAListRefersToIt)
{
    const uint32_t other = NewListRow(L"Other");
    std::vector<PlayEntry> first = Append({L"shared"}, QUEUE_LIST_ID);
    // The copied entry shares the item object, which already has a row, so the append below adds a
    // link but no second item. The copy also starts with the first entry's link id, which the
    // append replaces with a new one.
    std::vector<PlayEntry> second{first[0]};
    ASSERT_TRUE(store->AppendLinks(second, other));
    EXPECT_EQ(second[0].item->id, first[0].item->id);
    EXPECT_NE(second[0].linkId, first[0].linkId);
    EXPECT_EQ(Refcnt(first[0]), 2);

    // The count falls from 2 to 1 and the row stays; the next delete takes it to 0, and the item
    // row goes too.
    store->DeleteLinks({first[0].linkId});
    EXPECT_EQ(Refcnt(first[0]), 1);
    store->DeleteLinks({second[0].linkId});
    EXPECT_EQ(Int("SELECT count(*) FROM playitem"), 0);
}

TEST_F(StoreTest, DeletingAListTakesItsLinksAndOrphanedItems)
{
    const uint32_t doomed = NewListRow(L"Doomed");
    std::vector<PlayEntry> kept = Append({L"kept"}, QUEUE_LIST_ID);
    std::vector<PlayEntry> entries = Append({L"only", L"also only"}, doomed);
    std::vector<PlayEntry> shared{kept[0]};
    // The kept item now has two links, one in each list. Deleting the doomed list takes its count
    // from 2 back to 1, while the two items found only there fall to 0 and disappear.
    store->AppendLinks(shared, doomed);

    store->DeleteListRow(doomed);

    EXPECT_EQ(Int("SELECT count(*) FROM playlist"), 1);
    EXPECT_EQ(Int("SELECT count(*) FROM playlink"), 1);
    EXPECT_EQ(Texts("SELECT name FROM playitem"), L"kept");
    EXPECT_EQ(Refcnt(kept[0]), 1);
}

TEST_F(StoreTest, ALinkToAMissingItemFailsWithConstraintAndChangesNoCount)
{
    Append({L"a", L"b"}, QUEUE_LIST_ID);
    const int64_t refs = Int("SELECT sum(refcnt) FROM playitem");

    sqlite3* db = store->Connection();
    // No item has row id 9999, so the insert must be refused. Comparing with the plain
    // SQLITE_CONSTRAINT works only while extended result codes are off on this connection.
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO playlink (flags, itemid, listid, pos) VALUES (0, 9999, 1, 3)", nullptr,
                           nullptr, nullptr),
              SQLITE_CONSTRAINT);
    // The text tells the schema's own check apart from a built-in constraint, which would carry
    // SQLite's standard wording.
    EXPECT_STREQ(sqlite3_errmsg(db), "no item");
    EXPECT_EQ(Int("SELECT sum(refcnt) FROM playitem"), refs);
    EXPECT_EQ(Int("SELECT count(*) FROM playlink"), 2);
}

TEST_F(StoreTest, AppendLinksStoresAnItemWhoseRowHasGoneAnew)
{
    std::vector<PlayEntry> entries = Append({L"gone", L"stays"}, QUEUE_LIST_ID);
    // Saved now because the append below changes the id inside the shared item object.
    const int32_t goneId = entries[0].item->id;
    store->DeleteLinks({entries[0].linkId});  // the item row goes with its last link
    ASSERT_EQ(Int("SELECT count(*) FROM playitem WHERE rowid = " + std::to_string(goneId)), 0);

    std::vector<PlayEntry> again{entries[0]};
    ASSERT_TRUE(store->AppendLinks(again, QUEUE_LIST_ID));

    const int32_t newId = again[0].item->id;
    // The item that stays holds the highest row id, and SQLite normally gives the next row one
    // more than the highest. With ids 1 and 2, the new row gets 3 and cannot pick up 1 again, so a
    // stale id would be noticed.
    EXPECT_NE(newId, goneId);
    EXPECT_NE(again[0].linkId, 0);
    EXPECT_EQ(Texts("SELECT name FROM playitem WHERE rowid = " + std::to_string(newId)), L"gone");
    EXPECT_EQ(Refcnt(again[0]), 1);
    // The table of items in memory must follow the change of id: the old key is dropped and the
    // new one leads to the same object.
    EXPECT_EQ(ItemTable::Find(goneId), nullptr);
    EXPECT_EQ(ItemTable::Find(newId), again[0].item.get());
    // The new link comes after the last position, not into the gap left by the deleted one.
    EXPECT_EQ(StoredTitles(QUEUE_LIST_ID), L"stays gone");
}

TEST_F(StoreTest, SaveOrderMovesALinkWithoutTouchingItsRefcnt)
{
    const uint32_t target = NewListRow(L"Target");
    std::vector<PlayEntry> source = Append({L"x", L"moved"}, QUEUE_LIST_ID);
    std::vector<PlayEntry> existing = Append({L"a"}, target);

    PlayList list(target, L"Target");
    // This entry still carries the id of its link in the queue. SaveOrder uses that id to move the
    // link row to the target list instead of inserting another.
    list.Append(source[1]);
    list.Append(existing[0]);
    list.Append(NewEntry(L"new"));
    ASSERT_TRUE(store->SaveOrder(list));

    EXPECT_EQ(list.At(0).linkId, source[1].linkId);
    EXPECT_EQ(list.At(1).linkId, existing[0].linkId);
    EXPECT_NE(list.At(2).linkId, 0);
    // A move neither adds nor removes a link, so the count stays at 1.
    EXPECT_EQ(Refcnt(source[1]), 1);
    EXPECT_EQ(StoredTitles(target), L"moved a new");
    // Positions are rewritten from the list's order: the existing entry goes from 1 to 2, behind
    // the moved one.
    EXPECT_EQ(Texts("SELECT pos FROM playlink WHERE listid = " + std::to_string(target) + " ORDER BY pos"), L"1 2 3");
    EXPECT_EQ(StoredTitles(QUEUE_LIST_ID), L"x");
}

TEST_F(StoreTest, AppendsFollowTheListsLastPosition)
{
    const uint32_t list = NewListRow(L"List");
    // An empty list answers 0, so the first append starts at position 1. After two entries the
    // answer is 2, and the next one goes to 3.
    EXPECT_EQ(store->MaxPos(list), 0);
    Append({L"a", L"b"}, list);
    Append({L"c"}, list);
    EXPECT_EQ(Texts("SELECT pos FROM playlink WHERE listid = " + std::to_string(list) + " ORDER BY pos"), L"1 2 3");
    EXPECT_EQ(store->MaxPos(list), 3);
    std::vector<PlayEntry> none;
    // Having nothing to append counts as failure, so callers with an empty selection get false.
    EXPECT_FALSE(store->AppendLinks(none, list));
}

TEST_F(StoreTest, LoadListEntriesReadsEveryField)
{
    std::vector<PlayEntry> entries = NewEntries({L"full", L"bare"});
    PlayItem& full = *entries[0].item;
    full.track = 7;
    full.duration = 2000000000;
    full.begin = 5;
    full.end = 900000000;
    // Characters outside ASCII show that the text survives the way through the database unchanged.
    full.album = L"Album \u00e9\u4e2d";
    full.artist = L"Artist";
    entries[0].flags = ENTRY_EXCLUDED;
    entries[1].item->path.clear();
    const uint32_t listId = NewListRow(L"List");
    ASSERT_TRUE(store->AppendLinks(entries, listId));
    // The ids are copied before the entries are cleared. With the items out of memory, the load
    // has to build them from their rows and cannot simply find the old objects.
    const std::vector<int32_t> ids{full.id, entries[1].item->id};
    entries.clear();  // the items leave memory

    PlayList list(listId, L"");
    ASSERT_TRUE(store->LoadListEntries(list));
    ASSERT_EQ(list.Count(), 2u);
    const PlayItem& loaded = *list.At(0).item;
    EXPECT_EQ(loaded.id, ids[0]);
    EXPECT_EQ(loaded.track, 7u);
    EXPECT_EQ(loaded.duration, 2000000000);
    EXPECT_EQ(loaded.begin, 5);
    EXPECT_EQ(loaded.end, 900000000);
    EXPECT_EQ(loaded.path, L"C:\\media\\full.mp3");
    EXPECT_EQ(loaded.title, L"full");
    EXPECT_EQ(loaded.album, L"Album \u00e9\u4e2d");
    EXPECT_EQ(loaded.artist, L"Artist");
    EXPECT_EQ(list.At(0).flags, ENTRY_EXCLUDED);
    EXPECT_NE(list.At(0).linkId, 0);
    EXPECT_EQ(list.At(1).item->path, L"");
    EXPECT_EQ(list.At(1).item->id, ids[1]);

    // A list without a row, or without links, loads empty.
    PlayList none(77, L"");
    EXPECT_TRUE(store->LoadListEntries(none));
    EXPECT_TRUE(none.Empty());
}

TEST_F(StoreTest, ListsLoadedOneAfterTheOtherShareTheirItems)
{
    const uint32_t other = NewListRow(L"Other");
    {
        // The inner block lets these entries go, so the first load below reads the item from the
        // database and the second has to find it in memory.
        std::vector<PlayEntry> entries = Append({L"shared"}, QUEUE_LIST_ID);
        store->AppendLinks(entries, other);
    }
    PlayList queue(QUEUE_LIST_ID, L"");
    PlayList second(other, L"");
    ASSERT_TRUE(store->LoadListEntries(queue));
    ASSERT_TRUE(store->LoadListEntries(second));
    EXPECT_EQ(queue.At(0).item.get(), second.At(0).item.get());
    // One reference from each list. This counts the holders in memory, unlike refcnt, which counts
    // stored links.
    EXPECT_EQ(queue.At(0).item->refs, 2);
}

TEST_F(StoreTest, ListRowsKeepTheirNamesAndTabOrder)
{
    const uint32_t a = NewListRow(L"Alpha");
    const uint32_t b = NewListRow(L"Beta");
    EXPECT_EQ(Texts("SELECT pos FROM playlist ORDER BY rowid"), L"1 2 3");
    store->RenameListRow(a, L"First");
    // The order of the ids gives the positions: Beta gets 1, the queue 2 and the first list 3. The
    // headers must then come back in that order and not by row id.
    store->SetListPositions({b, QUEUE_LIST_ID, a});

    std::vector<std::unique_ptr<PlayList>> headers;
    store->LoadListHeaders(headers);
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_EQ(headers[0]->id, b);
    EXPECT_EQ(headers[0]->name, L"Beta");
    EXPECT_EQ(headers[1]->id, QUEUE_LIST_ID);
    EXPECT_EQ(headers[1]->name, L"Queue");
    EXPECT_EQ(headers[2]->id, a);
    EXPECT_EQ(headers[2]->name, L"First");
    EXPECT_TRUE(headers[2]->Empty());
}

TEST_F(StoreTest, ItemAndLinkFieldsAreUpdatedInPlace)
{
    std::vector<PlayEntry> entries = Append({L"a", L"b"}, QUEUE_LIST_ID);
    entries[0].item->title = L"renamed";
    // Each update writes a single field, which is why the second row can still be found by the
    // name 'b' after its duration is changed.
    store->RenameItemRow(*entries[0].item);
    entries[1].item->duration = 42;
    store->SetItemDuration(*entries[1].item);
    entries[0].flags = ENTRY_EXCLUDED;
    entries[1].flags = 0;
    store->SetLinkFlags(entries);

    EXPECT_EQ(StoredTitles(QUEUE_LIST_ID), L"renamed b");
    EXPECT_EQ(Int("SELECT duration FROM playitem WHERE name = 'b'"), 42);
    // ENTRY_EXCLUDED is stored as 1.
    EXPECT_EQ(Texts("SELECT flags FROM playlink ORDER BY pos"), L"1 0");

    store->DeleteLinks({entries[0].linkId, entries[1].linkId});
    EXPECT_EQ(Int("SELECT count(*) FROM playlink"), 0);
    EXPECT_EQ(Int("SELECT count(*) FROM playitem"), 0);
}

TEST_F(StoreTest, WriteLinksStoresTheListAtPositionsOneToN)
{
    std::vector<PlayEntry> stored = Append({L"a", L"b"}, QUEUE_LIST_ID);
    const uint32_t copyId = NewListRow(L"Copy");
    PlayList copy(copyId, L"Copy");
    // The entries go in reversed, so the result shows that positions come from the order in this
    // list and not from the links in the queue.
    copy.Append(stored[1]);
    copy.Append(stored[0]);
    ASSERT_TRUE(store->WriteLinks(copy));
    EXPECT_EQ(StoredTitles(copyId), L"b a");
    EXPECT_EQ(Refcnt(stored[0]), 2);

    // Written again, the list has only its new links. An item without a row gets no
    // link; the others are stored all the same.
    PlayList mixed(copyId, L"Copy");
    // Writing the copy again first drops its links to both items. This item loses one and gains
    // one and stays at 2; the other falls back to 1. The links in the queue keep both rows alive
    // meanwhile.
    mixed.Append(stored[0]);
    mixed.Append(NewEntry(L"unstored"));
    // Unlike AppendLinks, WriteLinks does not store new items. The false result reports the
    // skipped entry but does not undo the links that were written.
    EXPECT_FALSE(store->WriteLinks(mixed));
    EXPECT_NE(mixed.At(0).linkId, 0);
    EXPECT_EQ(mixed.At(1).linkId, 0);
    EXPECT_EQ(StoredTitles(copyId), L"a");
    EXPECT_EQ(Refcnt(stored[0]), 2);
    EXPECT_EQ(Refcnt(stored[1]), 1);
}

// A link insert that fails at position 3 makes the whole append roll back.
constexpr const char FailThirdLink[] =
    "CREATE TRIGGER trTestFail BEFORE INSERT ON playlink WHEN new.pos = 3 BEGIN SELECT RAISE(ABORT, 'test'); END";

TEST_F(StoreTest, ARolledBackAppendTakesBackTheIdsItGave)
{
    // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so taking
    // back the first two entries is up to the store.
    ASSERT_EQ(sqlite3_exec(store->Connection(), FailThirdLink, nullptr, nullptr, nullptr), SQLITE_OK);
    std::vector<PlayEntry> entries = NewEntries({L"a", L"b", L"c", L"d"});

    EXPECT_FALSE(store->AppendLinks(entries, QUEUE_LIST_ID));

    for (const PlayEntry& entry : entries) {
        // Ids must return to 0. An entry that kept one would later count as stored, although its
        // row was rolled back.
        EXPECT_EQ(entry.linkId, 0);
        EXPECT_EQ(entry.item->id, 0);
    }
    EXPECT_EQ(ItemTable::Count(), 0u);
    EXPECT_EQ(Int("SELECT count(*) FROM playitem"), 0);

    // The row ids rolled back are given to the next rows; the entries store cleanly.
    sqlite3_exec(store->Connection(), "DROP TRIGGER trTestFail", nullptr, nullptr, nullptr);
    // This item can receive a row id that the failed append had given to another. Had an entry
    // kept that id, it would now link to this item's row; five distinct item ids below show that
    // none did.
    std::vector<PlayEntry> other = Append({L"other"}, QUEUE_LIST_ID);
    ASSERT_TRUE(store->AppendLinks(entries, QUEUE_LIST_ID));
    EXPECT_EQ(StoredTitles(QUEUE_LIST_ID), L"other a b c d");
    EXPECT_EQ(Int("SELECT count(DISTINCT itemid) FROM playlink"), 5);
    EXPECT_EQ(Int("SELECT count(*) FROM playitem WHERE refcnt = 1"), 5);
}

// Replacing a list's links is one change: the old links go only when every new one is
// stored.
TEST_F(StoreTest, ReplacingLinksIsOneTransaction)
{
    std::vector<PlayEntry> old = Append({L"old1", L"old2"}, QUEUE_LIST_ID);
    ASSERT_EQ(sqlite3_exec(store->Connection(), FailThirdLink, nullptr, nullptr, nullptr), SQLITE_OK);
    std::vector<PlayEntry> entries = NewEntries({L"a", L"b", L"c"});
    // The new links take positions 1 to 3, so the trigger stops the third, after the old links may
    // already have been removed inside the transaction. The old titles must all be back.
    EXPECT_FALSE(store->ReplaceLinks(entries, QUEUE_LIST_ID));
    EXPECT_EQ(StoredTitles(QUEUE_LIST_ID), L"old1 old2");
    for (const PlayEntry& entry : entries)
        EXPECT_EQ(entry.item->id, 0);

    // Without this the second try would fail at position 3 as well.
    sqlite3_exec(store->Connection(), "DROP TRIGGER trTestFail", nullptr, nullptr, nullptr);
    ASSERT_TRUE(store->ReplaceLinks(entries, QUEUE_LIST_ID));
    EXPECT_EQ(StoredTitles(QUEUE_LIST_ID), L"a b c");
    EXPECT_EQ(Texts("SELECT pos FROM playlink ORDER BY pos"), L"1 2 3");
    // The old items had no other link: their rows went with their links.
    EXPECT_EQ(Int("SELECT count(*) FROM playitem"), 3);
}

TEST_F(StoreTest, ARolledBackSaveOrderKeepsMovedLinksAndTakesBackNewIds)
{
    const uint32_t target = NewListRow(L"Target");
    std::vector<PlayEntry> source = Append({L"moved"}, QUEUE_LIST_ID);
    ASSERT_EQ(sqlite3_exec(store->Connection(), FailThirdLink, nullptr, nullptr, nullptr), SQLITE_OK);
    PlayList list(target, L"Target");
    list.Append(source[0]);
    list.Append(NewEntry(L"new"));
    // The moved link takes position 1 and the new one 2, so this insert at 3 sets off the trigger.
    // Moving a link is an update, which an insert trigger does not see.
    list.Append(NewEntry(L"fails"));

    EXPECT_FALSE(store->SaveOrder(list));

    // Only ids given during the failed save are taken back. The moved link existed before and
    // still does, so clearing its id would cut the entry off from its row.
    EXPECT_EQ(list.At(0).linkId, source[0].linkId);
    EXPECT_EQ(list.At(1).linkId, 0);
    EXPECT_EQ(list.At(1).item->id, 0);
    EXPECT_EQ(StoredTitles(QUEUE_LIST_ID), L"moved");
    EXPECT_EQ(StoredTitles(target), L"");
}

}  // namespace
