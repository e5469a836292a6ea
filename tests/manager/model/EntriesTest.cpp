// Adding files, appending and inserting entries, and the cache of lists.
#include "manager/AddReader.h"
#include "manager/model/ModelFixture.h"

namespace {

// Code 1 with files whose reads have not come back: each is titled by its name.
TEST_F(ModelTest, PlayFilesReplacesTheQueueAndPlaysTheFirstFile)
{
    FillQueue({L"old"});
    PlayPaths(*model, {L"C:\\music\\live.take.mp3", L"C:\\music\\noext", L"C:\\music\\b.wav"});

    EXPECT_EQ(Titles(*queue), L"live.take noext b");
    EXPECT_EQ(StoredQueue(), L"live.take noext b");
    EXPECT_EQ(host.LastPlayed(), L"live.take");
    EXPECT_EQ(host.played.back()->path, L"C:\\music\\live.take.mp3");
    EXPECT_TRUE(model->Active());
    EXPECT_EQ(model->CurIndex(), 0u);
}

TEST_F(ModelTest, PlayFilesWithoutEntriesLeavesTheQueue)
{
    FillQueue({L"old"});
    PlayPaths(*model, {});
    // A sheet that cannot be opened gives no entries.
    std::vector<PlayEntry> none;
    for (const MediaFields& fields : AddReader::ReadEntries(MediaFields{folder.File(L"missing.cue")}, ReadMediaInfo))
        none.push_back(PlayModel::NewEntry(fields));
    EXPECT_TRUE(none.empty());
    model->PlayEntries(none);
    EXPECT_EQ(Titles(*queue), L"old");
    EXPECT_TRUE(host.played.empty());
}

TEST_F(ModelTest, ACueSheetGivesOneEntryPerTrack)
{
    WriteBytes(folder.File(L"album.CUE"),
               "PERFORMER \"Band\"\r\nTITLE \"Record\"\r\nFILE \"album.flac\" WAVE\r\n"
               "  TRACK 01 AUDIO\r\n    TITLE \"One\"\r\n    INDEX 01 00:00:00\r\n"
               "  TRACK 02 AUDIO\r\n    INDEX 01 03:00:00\r\n");
    std::vector<PlayEntry> entries;
    for (const MediaFields& fields : AddReader::ReadEntries(MediaFields{folder.File(L"album.CUE")}, ReadMediaInfo))
        entries.push_back(PlayModel::NewEntry(fields));

    ASSERT_EQ(entries.size(), 2u);
    const PlayItem& one = *entries[0].item;
    EXPECT_EQ(one.path, folder.File(L"album.flac"));
    EXPECT_EQ(one.title, L"One");
    EXPECT_EQ(one.album, L"Record");
    EXPECT_EQ(one.artist, L"Band");
    EXPECT_EQ(one.track, 1u);
    EXPECT_EQ(one.end, 1800000000);
    EXPECT_EQ(one.duration, 1800000000);
    EXPECT_EQ(entries[1].item->begin, 1800000000);
    for (const PlayEntry& entry : entries) {
        EXPECT_EQ(entry.linkId, 0);
        EXPECT_EQ(entry.flags, 0);
        EXPECT_EQ(entry.item->id, 0);
    }

    // The untitled track's file cannot be read: its name is the title.
    EXPECT_TRUE(model->AppendEntries(entries, QUEUE_LIST_ID));
    EXPECT_EQ(Titles(*queue), L"One album");
}

// A read that comes back after its entry went in: the item takes it in every list that
// holds it and in its row, or in its row alone when no list holding it is in memory. A
// duration known meanwhile stays, and an id that now names an item of another path is
// left alone.
TEST_F(ModelTest, ALateReadFillsTheItemWhereverItIs)
{
    PlayList* list = model->AddList(std::make_unique<PlayList>(0, L"List"));
    ASSERT_NE(list, nullptr);
    const uint32_t listId = list->id;
    MediaFields slow, fast;
    slow.path = L"C:\\music\\slow.mp3";
    fast.path = L"C:\\music\\fast.mp3";
    int32_t slowId = 0, fastId = 0;
    {
        std::vector<PlayEntry> entries{PlayModel::NewEntry(slow), PlayModel::NewEntry(fast)};
        ASSERT_TRUE(model->AppendEntries(entries, listId));
        std::vector<PlayEntry> queued{entries[0]};
        ASSERT_TRUE(model->AppendEntries(queued, QUEUE_LIST_ID));
        slowId = entries[0].item->id;
        fastId = entries[1].item->id;
    }
    EXPECT_EQ(Titles(*list), L"slow fast");

    host.window = true;
    host.Clear();
    MediaFields read = slow;
    read.title = L"Slow Song";
    read.artist = L"Band";
    read.album = L"Record";
    read.track = 3;
    read.duration = 99;
    model->UpdateItemInfo(slowId, read);
    EXPECT_EQ(Titles(*list), L"Slow Song fast");
    EXPECT_EQ(Titles(*queue), L"Slow Song");
    EXPECT_EQ(host.redrawn, (std::vector<int32_t>{slowId}));
    const PlayItem& item = *queue->At(0).item;
    EXPECT_EQ(item.artist, L"Band");
    EXPECT_EQ(item.album, L"Record");
    EXPECT_EQ(item.track, 3u);
    EXPECT_EQ(item.duration, 99);

    // The next start reads the row; the list is not in memory then.
    host.window = false;
    Reopen();
    const PlayItem& stored = *queue->At(0).item;
    EXPECT_EQ(stored.title, L"Slow Song");
    EXPECT_EQ(stored.artist, L"Band");
    EXPECT_EQ(stored.album, L"Record");
    EXPECT_EQ(stored.track, 3u);
    EXPECT_EQ(stored.duration, 99);
    ASSERT_EQ(model->FindList(listId), nullptr);
    read = fast;
    read.title = L"Fast Song";
    read.duration = 42;
    model->UpdateItemInfo(fastId, read);

    read = slow;
    read.title = L"Again";
    read.duration = 7;
    model->UpdateItemInfo(slowId, read);
    read.path = L"C:\\music\\other.mp3";
    read.title = L"Wrong";
    model->UpdateItemInfo(slowId, read);
    EXPECT_EQ(Titles(*queue), L"Again");
    EXPECT_EQ(queue->At(0).item->duration, 99);

    Reopen();
    PlayList* again = model->GetList(listId);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Titles(*again), L"Again Fast Song");
    EXPECT_EQ(again->At(0).item->duration, 99);
    EXPECT_EQ(again->At(1).item->duration, 42);
}

TEST_F(ModelTest, AppendingToTheQueueBeforeItIsCachedAddsEachEntryOnce)
{
    FillQueue({L"a"});
    Reopen();
    model->ReleaseLists();
    ASSERT_EQ(model->FindList(QUEUE_LIST_ID), nullptr);

    std::vector<PlayEntry> entries = NewEntries({L"b"});
    EXPECT_TRUE(model->AppendEntries(entries, QUEUE_LIST_ID));

    queue = model->FindList(QUEUE_LIST_ID);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(Titles(*queue), L"a b");
    EXPECT_EQ(StoredQueue(), L"a b");
}

TEST_F(ModelTest, AppendingToAListThatIsNotCachedOnlyStoresIt)
{
    PlayList& list = NewList(L"List", {L"a"});
    const uint32_t id = list.id;
    model->ReleaseLists();
    std::vector<PlayEntry> entries = NewEntries({L"b"});
    EXPECT_TRUE(model->AppendEntries(entries, id));
    EXPECT_EQ(model->FindList(id), nullptr);
    EXPECT_EQ(Titles(*model->GetList(id)), L"a b");
}

TEST_F(ModelTest, InsertEntriesStoresTheWholeOrderAndMovesExistingLinks)
{
    PlayList& from = NewList(L"From", {L"x", L"y"});
    PlayList& to = NewList(L"To", {L"a", L"b"});
    // Moving y: the window takes it out of its list in memory, keeping its link.
    std::vector<PlayEntry> moved{from.At(1)};
    std::vector<int32_t> fromLinks = LinkIds(from);
    from.RemoveAt({1});
    std::vector<PlayEntry> added = NewEntries({L"new"});
    moved.push_back(added[0]);

    EXPECT_TRUE(model->InsertEntries(moved, to.id, 1));

    EXPECT_EQ(Titles(to), L"a y new b");
    EXPECT_EQ(to.At(1).linkId, fromLinks[1]);
    EXPECT_NE(to.At(2).item->id, 0);
    EXPECT_EQ(ItemTable::Find(to.At(2).item->id), to.At(2).item.get());
    const uint32_t fromId = from.id;
    const uint32_t toId = to.id;
    Reopen();
    EXPECT_EQ(Titles(*model->GetList(fromId)), L"x");
    EXPECT_EQ(Titles(*model->GetList(toId)), L"a y new b");
    Db db(DbPath());
    EXPECT_EQ(db.Int("SELECT refcnt FROM playitem WHERE name = 'y'"), 1);

    std::vector<PlayEntry> atEnd = NewEntries({L"last"});
    EXPECT_TRUE(model->InsertEntries(atEnd, toId, -1));
    EXPECT_EQ(Titles(*model->GetList(toId)), L"a y new b last");
    EXPECT_FALSE(model->InsertEntries({}, toId, 0));
}

TEST_F(ModelTest, TheWindowIsToldOnlyWhileItExists)
{
    // Without a window the fake host fails any window call.
    PlayList& quiet = NewList(L"Quiet", {L"a"});
    model->PlayAt(quiet, 0);

    host.window = true;
    host.Clear();
    PlayList* list = model->AddList(std::make_unique<PlayList>(0, L"Shown"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(host.tabs, (std::vector<std::pair<uint32_t, std::wstring>>{{list->id, L"Shown"}}));
    std::vector<PlayEntry> entries = NewEntries({L"a", L"b"});
    model->AppendEntries(entries, list->id);
    EXPECT_EQ(host.refreshed, (std::vector<std::pair<uint32_t, size_t>>{{list->id, 2}}));

    // Playing the second entry marks it and unmarks the one played before.
    const int32_t before = model->CurItemId();
    model->PlayAt(*list, 1);
    EXPECT_EQ(host.redrawn, (std::vector<int32_t>{list->At(1).item->id, before}));
}

TEST_F(ModelTest, ReleaseListsKeepsThePlayingQueueAndNothingWhileTheWindowExists)
{
    PlayList& list = NewList(L"List", {L"a"});
    host.window = true;
    model->ReleaseLists();
    EXPECT_EQ(model->Lists().size(), 2u);
    host.window = false;

    model->PlayAt(list, 0);
    model->ReleaseLists();
    ASSERT_EQ(model->Lists().size(), 1u);
    EXPECT_EQ(model->Lists().begin()->first, QUEUE_LIST_ID);
    host.Clear();
    model->Next(true);  // a one-entry queue
    EXPECT_EQ(host.LastPlayed(), L"<none>");

    model->Deactivate();
    model->ReleaseLists();
    EXPECT_TRUE(model->Lists().empty());
    EXPECT_EQ(ItemTable::Count(), 0u);
}

TEST_F(ModelTest, DeleteListTakesItsLinksAndOrphanedItems)
{
    PlayList& keep = NewList(L"Keep", {L"shared"});
    PlayList& gone = NewList(L"Gone", {L"only"});
    std::vector<PlayEntry> shared{keep.At(0)};
    model->AppendEntries(shared, gone.id);
    const uint32_t goneId = gone.id;

    model->DeleteList(goneId);

    EXPECT_EQ(model->FindList(goneId), nullptr);
    Db db(DbPath());
    EXPECT_EQ(db.Int("SELECT count(*) FROM playlist WHERE rowid = " + std::to_string(goneId)), 0);
    EXPECT_EQ(db.Texts("SELECT name FROM playitem ORDER BY name"), L"shared");
    EXPECT_EQ(db.Int("SELECT refcnt FROM playitem"), 1);
    EXPECT_EQ(db.Int("SELECT count(*) FROM playlink"), 1);
}

TEST_F(ModelTest, TheFirstStartCreatesTheQueueNamedFromTheStringTable)
{
    EXPECT_EQ(queue->name, L"Queue");
    EXPECT_TRUE(queue->Empty());
    Db db(DbPath());
    EXPECT_EQ(db.Texts("SELECT rowid || ' ' || name || ' ' || pos FROM playlist"), L"1 Queue 1");
    // Later starts load the stored queue.
    Reopen();
    EXPECT_EQ(model->Lists().size(), 1u);
    EXPECT_EQ(db.Int("SELECT count(*) FROM playlist"), 1);
}

}  // namespace
