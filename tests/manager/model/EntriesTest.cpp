// Adding files, appending and inserting entries, and the cache of lists.
#include "manager/model/ModelFixture.h"

namespace {

TEST_F(ModelTest, PlayFilesReplacesTheQueueAndPlaysTheFirstFile)
{
    FillQueue({L"old"});
    model->PlayFiles({L"C:\\music\\live.take.mp3", L"C:\\music\\noext", L"C:\\music\\b.wav"});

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
    model->PlayFiles({});
    model->PlayFiles({folder.File(L"missing.cue")});  // a sheet that cannot be opened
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
    model->AddFile(folder.File(L"album.CUE"), entries);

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

    // The untitled track gets a title when it is added to a list.
    EXPECT_TRUE(model->AppendEntries(entries, QUEUE_LIST_ID));
    EXPECT_EQ(Titles(*queue), L"One album");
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
