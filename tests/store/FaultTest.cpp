// A database file the store cannot use, a file busy for a while, and a process killed
// in the middle of an append. Another process is this test program started again
// (HelperProcess.h): it runs the helper test at the end.
#include "store/StoreFixture.h"

#include "fw/ScopedHandle.h"
#include "manager/model/PlayModel.h"
#include "store/HelperProcess.h"

#include <cstdlib>
#include <cstring>

namespace {

using namespace storehelper;

// Entries with long paths, so that a big append spills pages to the file before it
// commits.
std::vector<PlayEntry> LongEntries(const std::wstring& name, int count)
{
    std::vector<PlayEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<PlayItem>();
        item->title = name + L" " + std::to_wstring(i);
        item->path = L"C:\\media\\" + std::wstring(200, L'x') + L"\\" + item->title + L".mp3";
        item->album = name;
        PlayEntry entry;
        entry.item = ItemTable::Intern(std::move(item));
        entries.push_back(std::move(entry));
    }
    return entries;
}

// A stored database with a queue and a second list.
void MakeDatabase(const std::wstring& path)
{
    PlayStore store(path);
    ASSERT_TRUE(store.InsertQueueRow(L"Queue"));
    std::vector<PlayEntry> queue = NewEntries({L"q1", L"q2"});
    ASSERT_TRUE(store.AppendLinks(queue, QUEUE_LIST_ID));
    PlayList list(0, L"List");
    ASSERT_TRUE(store.InsertListRow(list));
    std::vector<PlayEntry> entries = NewEntries({L"l1"});
    ASSERT_TRUE(store.AppendLinks(entries, list.id));
}

void MakeTextFile(const std::wstring& path)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "This is a list of songs, not a database: song " + std::to_string(i) + "\r\n";
    WriteBytes(path, text);
}

struct BadFileCase {
    const char* name;
    void (*make)(const std::wstring& path);
    const wchar_t* helperMode;  // another process holding the file, or null
};

class BadDatabaseFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadDatabaseFile, LeavesTheModelWorkingInMemoryAndTheFileUnchanged)
{
    const BadFileCase& c = GetParam();
    TempFolder folder;
    const std::wstring path = folder.File(L"playlist.lsd");
    c.make(path);
    ASSERT_FALSE(HasFatalFailure());
    const std::string before = ReadBytes(path);
    ASSERT_FALSE(before.empty());

    std::unique_ptr<HelperProcess> helper;
    if (c.helperMode) {
        helper = std::make_unique<HelperProcess>(c.helperMode, path);
        ASSERT_TRUE(helper->Started());
        ASSERT_TRUE(helper->WaitReady());
    }
    {
        FakeHost host;
        auto owned = std::make_unique<PlayStore>(path);
        PlayStore* store = owned.get();
        PlayModel model(host, std::move(owned));
        PlayPaths(model, {L"C:\\music\\a.mp3", L"C:\\music\\b.mp3"});
        EXPECT_EQ(store->Connection(), nullptr);
        EXPECT_TRUE(model.QueueInMemoryOnly());
        PlayList* queue = model.FindList(QUEUE_LIST_ID);
        ASSERT_NE(queue, nullptr);
        EXPECT_EQ(queue->name, L"Queue");
        EXPECT_EQ(Titles(*queue), L"a b");
        EXPECT_EQ(host.LastPlayed(), L"a");
        model.Next(false);
        EXPECT_EQ(host.LastPlayed(), L"b");
        model.Previous();
        EXPECT_EQ(host.LastPlayed(), L"a");
        model.SetCurrentDuration(model.LastTicket(), 100);
        EXPECT_EQ(queue->At(0).item->duration, 100);
        std::vector<int32_t> removed{0};
        model.RemoveEntries(*queue, removed);
        EXPECT_EQ(Titles(*queue), L"b");
    }
    if (helper) {
        EXPECT_EQ(helper->Finish(), 0u);
    }
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(ItemTable::Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Store, BadDatabaseFile,
    ::testing::Values(BadFileCase{"NotADatabase", MakeTextFile, nullptr},
                      BadFileCase{"OpenedWithoutSharingByAnotherProcess", MakeDatabase, L"lock-file"},
                      BadFileCase{"LockedByAnotherConnection", MakeDatabase, L"lock-db"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST(StoreFaultTest, AFileBusyForAWhileIsOpenedOnceItIsFreeAndItsQueueLeftAlone)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"playlist.lsd");
    MakeDatabase(path);
    ASSERT_FALSE(HasFatalFailure());
    constexpr uint32_t ListId = 2;  // made by MakeDatabase after the queue

    HelperProcess helper(L"lock-db", path);
    ASSERT_TRUE(helper.Started());
    ASSERT_TRUE(helper.WaitReady());
    {
        FakeHost host;
        auto owned = std::make_unique<PlayStore>(path);
        PlayStore* store = owned.get();
        PlayModel model(host, std::move(owned));
        // While another program holds the file the queue cannot be read: it is kept in
        // memory, and its stored links stay as they are.
        PlayList* queue = model.GetList(QUEUE_LIST_ID);
        ASSERT_NE(queue, nullptr);
        EXPECT_TRUE(queue->Empty());
        EXPECT_TRUE(model.QueueInMemoryOnly());
        EXPECT_EQ(store->Connection(), nullptr);
        EXPECT_EQ(helper.Finish(), 0u);

        // Once the file is free the store opens: it did not give up for the whole run.
        PlayList* list = model.GetList(ListId);
        ASSERT_NE(list, nullptr);
        EXPECT_NE(store->Connection(), nullptr);
        EXPECT_EQ(Titles(*list), L"l1");
        std::vector<PlayEntry> more = NewEntries({L"l2"});
        EXPECT_TRUE(model.AppendEntries(more, ListId));
        EXPECT_NE(model.AddList(std::make_unique<PlayList>(0, L"New")), nullptr);

        PlayPaths(model, {L"C:\\music\\a.mp3", L"C:\\music\\b.mp3"});
        EXPECT_EQ(Titles(*queue), L"a b");
        std::vector<int32_t> removed{0};
        model.RemoveEntries(*queue, removed);
        EXPECT_EQ(Titles(*queue), L"b");
    }
    PlayStore store(path);
    PlayList queue(QUEUE_LIST_ID, L"");
    PlayList list(ListId, L"");
    ASSERT_TRUE(store.LoadListEntries(queue));
    ASSERT_TRUE(store.LoadListEntries(list));
    EXPECT_EQ(Titles(queue), L"q1 q2");
    EXPECT_EQ(Titles(list), L"l1 l2");
    EXPECT_EQ(QueryTexts(store.Connection(), "SELECT name FROM playlist ORDER BY pos"), L"Queue List New");
}

TEST(StoreFaultTest, AKilledAppendLeavesASoundDatabaseWithEveryCommittedList)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"playlist.lsd");
    {
        HelperProcess helper(L"append", path);
        ASSERT_TRUE(helper.Started());
        ASSERT_TRUE(helper.WaitMidway());
        helper.Kill();
    }
    // The killed transaction had written pages to the file's log.
    EXPECT_GT(std::atoi(ReadBytes(path + L".spilled").c_str()), 0);

    {
        Db db(path);
        EXPECT_EQ(db.Texts("PRAGMA integrity_check"), L"ok");
    }
    PlayStore store(path);
    std::vector<std::unique_ptr<PlayList>> lists;
    store.LoadListHeaders(lists);
    ASSERT_EQ(lists.size(), 3u);
    const int expected[] = {1000, 2000, 0};
    const wchar_t* names[] = {L"Queue", L"Second", L"Killed"};
    for (size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(lists[i]->name, names[i]);
        ASSERT_TRUE(store.LoadListEntries(*lists[i]));
        ASSERT_EQ(lists[i]->Count(), static_cast<size_t>(expected[i]));
        for (size_t j = 0; j < lists[i]->Count(); ++j) {
            ASSERT_EQ(lists[i]->At(j).item->album, names[i] == std::wstring(L"Queue") ? L"queue" : L"second");
            ASSERT_EQ(lists[i]->At(j).item->title, lists[i]->At(j).item->album + L" " + std::to_wstring(j));
        }
    }
    sqlite3* db = store.Connection();
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM playitem"), 3000);
    EXPECT_EQ(QueryInt(db,
                       "SELECT count(*) FROM playitem i WHERE refcnt <> "
                       "(SELECT count(*) FROM playlink t WHERE t.itemid = i.rowid)"),
              0);

    // The file takes new rows as before.
    std::vector<PlayEntry> more = LongEntries(L"more", 10);
    EXPECT_TRUE(store.AppendLinks(more, lists[2]->id));
    EXPECT_EQ(store.MaxPos(lists[2]->id), 10);
}

struct AppendHook {
    sqlite3* db;
    HANDLE midway;
    std::wstring spillFile;
    int links = 0;
};

// Counts the links the big append inserts. Half-way it notes how many pages of the
// open transaction went to disk already and sets midway; later it stalls, so that the
// kill always lands inside the open transaction.
void OnRowChange(void* context, int operation, const char*, const char* table, sqlite3_int64)
{
    auto* hook = static_cast<AppendHook*>(context);
    if (operation != SQLITE_INSERT || strcmp(table, "playlink") != 0) return;
    ++hook->links;
    if (hook->links == 5000) {
        int spilled = 0;
        int highest = 0;
        sqlite3_db_status(hook->db, SQLITE_DBSTATUS_CACHE_SPILL, &spilled, &highest, 0);
        WriteBytes(hook->spillFile, std::to_string(spilled));
        SetEvent(hook->midway);
    }
    if (hook->links == 9000) Sleep(INFINITE);
}

void AppendUntilKilled(const std::wstring& path, HANDLE midway)
{
    PlayStore store(path);
    ASSERT_TRUE(store.InsertQueueRow(L"Queue"));
    std::vector<PlayEntry> queue = LongEntries(L"queue", 1000);
    ASSERT_TRUE(store.AppendLinks(queue, QUEUE_LIST_ID));
    PlayList second(0, L"Second");
    ASSERT_TRUE(store.InsertListRow(second));
    std::vector<PlayEntry> secondEntries = LongEntries(L"second", 2000);
    ASSERT_TRUE(store.AppendLinks(secondEntries, second.id));
    PlayList killed(0, L"Killed");
    ASSERT_TRUE(store.InsertListRow(killed));

    // A small page cache makes the transaction write pages to the log before it ends.
    sqlite3_exec(store.Connection(), "PRAGMA cache_size = 100", nullptr, nullptr, nullptr);
    AppendHook hook{store.Connection(), midway, path + L".spilled"};
    sqlite3_update_hook(store.Connection(), OnRowChange, &hook);
    std::vector<PlayEntry> big = LongEntries(L"killed", 10000);
    store.AppendLinks(big, killed.id);
    ADD_FAILURE() << "the append was not killed";
}

// Runs only in a helper process (started with --gtest_also_run_disabled_tests).
TEST(StoreHelper, DISABLED_Run)
{
    const std::wstring mode = Environment(ModeVariable);
    const std::wstring path = Environment(PathVariable);
    const std::wstring prefix = Environment(EventsVariable);
    ASSERT_FALSE(mode.empty() || path.empty() || prefix.empty());
    UniqueHandle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, (prefix + L"-ready").c_str()));
    UniqueHandle midway(OpenEventW(EVENT_MODIFY_STATE, FALSE, (prefix + L"-midway").c_str()));
    UniqueHandle release(OpenEventW(SYNCHRONIZE, FALSE, (prefix + L"-release").c_str()));
    ASSERT_TRUE(ready && midway && release);

    if (mode == L"lock-file") {
        UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        SetEvent(ready.get());
        WaitForSingleObject(release.get(), HelperTimeoutMs);
    } else if (mode == L"lock-db") {
        Db db(path);
        ASSERT_EQ(db.Exec("PRAGMA locking_mode = EXCLUSIVE"), SQLITE_OK);
        ASSERT_EQ(db.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
        SetEvent(ready.get());
        WaitForSingleObject(release.get(), HelperTimeoutMs);
        db.Exec("ROLLBACK");
    } else if (mode == L"append") {
        AppendUntilKilled(path, midway.get());
    } else if (mode.compare(0, 5, L"kill-") == 0) {
        RunKilledChange(mode, path, midway.get());
    } else if (mode == L"instance") {
        RunSecondInstance(path, ready.get(), release.get());
    } else {
        FAIL() << "unknown helper mode";
    }
}

}  // namespace
