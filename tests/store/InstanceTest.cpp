// Two instances of the program on one database file, as "New Window" or a second start
// from the shell makes them: each a real model on a real store, the second one in a
// process of its own (HelperProcess.h). The first owns the file; the second works in
// memory only and changes nothing on disk.
#include "store/StoreFixture.h"

#include "manager/model/PlayModel.h"
#include "store/HelperProcess.h"

namespace {

using namespace storehelper;

// A model with its own store on the file; the store stays reachable for checks.
struct Instance {
    explicit Instance(const std::wstring& path)
    {
        auto owned = std::make_unique<PlayStore>(path);
        store = owned.get();
        model = std::make_unique<PlayModel>(host, std::move(owned));
    }
    PlayList& Queue() { return *model->GetList(QUEUE_LIST_ID); }
    void Remove(PlayList& list, std::vector<int32_t> indices) { model->RemoveEntries(list, indices); }
    void Append(std::initializer_list<const wchar_t*> titles, uint32_t listId)
    {
        std::vector<PlayEntry> entries = NewEntries(titles);
        model->AppendEntries(entries, listId);
    }

    FakeHost host;
    PlayStore* store = nullptr;
    std::unique_ptr<PlayModel> model;
};

TEST(TwoInstances, TheSecondWorksInMemoryAndEveryListOfTheFirstStaysIntact)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"playlist.lsd");
    uint32_t mineId = 0;
    {
        Instance first(path);
        PlayPaths(*first.model, {L"C:\\music\\a1.mp3", L"C:\\music\\a2.mp3", L"C:\\music\\a3.mp3"});
        EXPECT_EQ(first.host.LastPlayed(), L"a1");
        PlayList* mine = first.model->AddList(std::make_unique<PlayList>(0, L"Mine"));
        ASSERT_NE(mine, nullptr);
        mineId = mine->id;
        first.Append({L"x", L"y", L"z"}, mineId);
        ASSERT_NE(first.store->Connection(), nullptr);

        HelperProcess second(L"instance", path);
        ASSERT_TRUE(second.Started());
        ASSERT_TRUE(second.WaitReady());  // it has replaced its queue and changed it

        // The first goes on with its lists by the link ids it holds, while the second
        // still runs, and after it ended.
        first.Remove(first.Queue(), {1});
        first.Append({L"a4"}, QUEUE_LIST_ID);
        first.Remove(*mine, {0});
        first.model->Next(false);
        EXPECT_EQ(first.host.LastPlayed(), L"a3");
        first.model->SetCurrentDuration(first.model->LastTicket(), 1234);
        EXPECT_EQ(second.Finish(), 0u);
        first.Append({L"w"}, mineId);
        first.Remove(first.Queue(), {0});
        EXPECT_EQ(Titles(first.Queue()), L"a3 a4");
        EXPECT_EQ(Titles(*mine), L"y z w");
    }

    PlayStore store(path);
    std::vector<std::unique_ptr<PlayList>> lists;
    store.LoadListHeaders(lists);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0]->name, L"Queue");
    EXPECT_EQ(lists[1]->name, L"Mine");
    ASSERT_TRUE(store.LoadListEntries(*lists[0]));
    ASSERT_TRUE(store.LoadListEntries(*lists[1]));
    EXPECT_EQ(Titles(*lists[0]), L"a3 a4");
    EXPECT_EQ(Titles(*lists[1]), L"y z w");
    EXPECT_EQ(lists[0]->At(0).item->duration, 1234);
    sqlite3* db = store.Connection();
    EXPECT_EQ(QueryTexts(db, "PRAGMA integrity_check"), L"ok");
    EXPECT_EQ(QueryTexts(db, "SELECT name FROM playitem ORDER BY name"), L"a3 a4 w y z");
    EXPECT_EQ(QueryInt(db,
                       "SELECT count(*) FROM playitem i WHERE refcnt <> "
                       "(SELECT count(*) FROM playlink t WHERE t.itemid = i.rowid)"),
              0);
}

TEST(TwoInstances, AStoreClosedGivesTheFileToTheNextOne)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"playlist.lsd");
    PlayStore first(path);
    ASSERT_TRUE(first.InsertQueueRow(L"Queue"));
    // In the same process too, a second store finds the file owned.
    PlayStore second(path);
    EXPECT_FALSE(second.OpenStore());
    EXPECT_FALSE(second.OpenStore());  // for good
    first.Close();
    PlayStore third(path);
    EXPECT_TRUE(third.OpenStore());
    EXPECT_EQ(QueryInt(third.Connection(), "SELECT count(*) FROM playlist"), 1);
}

}  // namespace

namespace storehelper {

void RunSecondInstance(const std::wstring& path, HANDLE ready, HANDLE release)
{
    Instance second(path);
    PlayPaths(*second.model, {L"C:\\other\\p.mp3", L"C:\\other\\q.mp3", L"C:\\other\\r.mp3"});
    EXPECT_EQ(second.store->Connection(), nullptr);
    EXPECT_TRUE(second.model->QueueInMemoryOnly());
    PlayList& queue = second.Queue();
    EXPECT_EQ(Titles(queue), L"p q r");
    EXPECT_EQ(second.host.LastPlayed(), L"p");
    second.model->Next(false);
    EXPECT_EQ(second.host.LastPlayed(), L"q");
    second.Remove(queue, {0});
    second.Append({L"s"}, QUEUE_LIST_ID);
    EXPECT_EQ(second.model->AddList(std::make_unique<PlayList>(0, L"Theirs")), nullptr);  // no store, no list
    SetEvent(ready);
    WaitForSingleObject(release, HelperTimeoutMs);

    second.model->Next(false);
    EXPECT_EQ(second.host.LastPlayed(), L"r");
    PlayPaths(*second.model, {L"C:\\other\\t.mp3"});
    EXPECT_EQ(Titles(queue), L"t");
    EXPECT_EQ(second.host.LastPlayed(), L"t");
}

}  // namespace storehelper
