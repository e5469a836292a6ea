// A process killed half-way through a change that writes several rows: reordering the
// tabs, sorting a list, pasting into the queue and cutting from a list. The change is
// made by a helper process (HelperProcess.h) through the real model and store; an
// update hook on its connection stops it after some of the rows, and the test kills it
// there. Whatever was written of the change must not survive on its own: the file then
// holds the change whole or not at all.
#include "store/StoreFixture.h"

#include "fw/ScopedHandle.h"
#include "manager/model/PlayModel.h"
#include "store/HelperProcess.h"

#include <cstring>

namespace {

using namespace storehelper;

constexpr int ListSize = 200;
constexpr uint32_t ListA = 2;

// The title of entry i of list A: stored in falling order, so that a sort by title
// turns the list round.
std::wstring TitleOf(int i)
{
    wchar_t text[16];
    swprintf(text, 16, L"t%03d", ListSize - 1 - i);
    return text;
}

// The queue (empty) and the lists A, B and C; A holds ListSize entries.
void MakeDatabase(const std::wstring& path)
{
    PlayStore store(path);
    ASSERT_TRUE(store.InsertQueueRow(L"Queue"));
    for (const wchar_t* name : {L"A", L"B", L"C"}) {
        PlayList list(0, name);
        ASSERT_TRUE(store.InsertListRow(list));
    }
    std::vector<PlayEntry> entries;
    for (int i = 0; i < ListSize; ++i)
        entries.push_back(NewEntry(TitleOf(i).c_str()));
    ASSERT_TRUE(store.AppendLinks(entries, ListA));
}

std::wstring StoredTitles(Db& db, uint32_t listId)
{
    return db.Texts("SELECT i.name FROM playlink t JOIN playitem i ON t.itemid = i.rowid WHERE t.listid = " +
                    std::to_string(listId) + " ORDER BY t.pos");
}

std::wstring JoinTitles(int from, int to, int step)
{
    std::wstring text;
    for (int i = from; i != to; i += step)
        text += (text.empty() ? L"" : L" ") + TitleOf(i);
    return text;
}

struct KillCase {
    const char* name;
    const wchar_t* mode;
    // The two states the file may be left in: before the change and after it.
    void (*check)(Db& db, bool& changed);
};

void CheckTabs(Db& db, bool& changed)
{
    EXPECT_EQ(db.Int("SELECT count(DISTINCT pos) FROM playlist"), 4);
    const std::wstring order = db.Texts("SELECT name FROM playlist ORDER BY pos, rowid");
    changed = order == L"Queue C B A";
    if (!changed) EXPECT_EQ(order, L"Queue A B C");
}

void CheckSort(Db& db, bool& changed)
{
    const std::wstring titles = StoredTitles(db, ListA);
    changed = titles == JoinTitles(ListSize - 1, -1, -1);
    if (!changed) EXPECT_EQ(titles, JoinTitles(0, ListSize, 1));
    EXPECT_EQ(db.Int("SELECT count(DISTINCT pos) FROM playlink WHERE listid = 2"), ListSize);
}

void CheckPaste(Db& db, bool& changed)
{
    const std::wstring queue = StoredTitles(db, QUEUE_LIST_ID);
    changed = !queue.empty();
    if (changed) EXPECT_EQ(queue, JoinTitles(0, ListSize, 1));
    EXPECT_EQ(StoredTitles(db, ListA), JoinTitles(0, ListSize, 1));
}

void CheckCut(Db& db, bool& changed)
{
    const std::wstring titles = StoredTitles(db, ListA);
    changed = titles == JoinTitles(ListSize / 2, ListSize, 1);
    if (!changed) EXPECT_EQ(titles, JoinTitles(0, ListSize, 1));
}

class KilledChange : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledChange, LeavesItWholeOrNotAtAll)
{
    const KillCase& c = GetParam();
    TempFolder folder;
    const std::wstring path = folder.File(L"playlist.lsd");
    MakeDatabase(path);
    ASSERT_FALSE(HasFatalFailure());
    {
        HelperProcess helper(c.mode, path);
        ASSERT_TRUE(helper.Started());
        ASSERT_TRUE(helper.WaitMidway()) << "the helper ended before it was stopped";
        helper.Kill();
    }
    Db db(path);
    EXPECT_EQ(db.Texts("PRAGMA integrity_check"), L"ok");
    EXPECT_EQ(db.Int("SELECT count(*) FROM playitem i WHERE refcnt <> "
                     "(SELECT count(*) FROM playlink t WHERE t.itemid = i.rowid)"),
              0);
    bool changed = false;
    c.check(db, changed);
    // Stopped half-way, an uncommitted change leaves nothing behind.
    EXPECT_FALSE(changed);
}

INSTANTIATE_TEST_SUITE_P(Store, KilledChange,
                         ::testing::Values(KillCase{"TabReorder", L"kill-tabs", CheckTabs},
                                           KillCase{"Sort", L"kill-sort", CheckSort},
                                           KillCase{"PasteIntoTheQueue", L"kill-paste", CheckPaste},
                                           KillCase{"Cut", L"kill-cut", CheckCut}),
                         [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

struct StopHook {
    const char* table;
    int operation;
    int stopAt;
    HANDLE midway;
    int rows = 0;
};

// Stops the helper for good at the stopAt-th change of a row of the table, once the
// rows before it have been handed to SQLite.
void OnRowChange(void* context, int operation, const char*, const char* table, sqlite3_int64)
{
    auto* hook = static_cast<StopHook*>(context);
    if (operation != hook->operation || strcmp(table, hook->table) != 0) return;
    if (++hook->rows < hook->stopAt) return;
    SetEvent(hook->midway);
    Sleep(INFINITE);
}

}  // namespace

namespace storehelper {

void RunKilledChange(const std::wstring& mode, const std::wstring& path, HANDLE midway)
{
    FakeHost host;
    auto owned = std::make_unique<PlayStore>(path);
    PlayStore* store = owned.get();
    PlayModel model(host, std::move(owned));
    PlayList* queue = model.GetList(QUEUE_LIST_ID);
    PlayList* list = model.GetList(ListA);
    ASSERT_TRUE(queue && list && store->Connection());
    ASSERT_EQ(list->Count(), static_cast<size_t>(ListSize));

    StopHook hook{"playlink", SQLITE_UPDATE, ListSize / 2, midway};
    if (mode == L"kill-tabs") hook = StopHook{"playlist", SQLITE_UPDATE, 3, midway};
    if (mode == L"kill-paste") hook.operation = SQLITE_INSERT;
    if (mode == L"kill-cut") hook = StopHook{"playlink", SQLITE_DELETE, ListSize / 4, midway};
    sqlite3_update_hook(store->Connection(), OnRowChange, &hook);

    if (mode == L"kill-tabs") {
        store->SetListPositions({QUEUE_LIST_ID, 4, 3, ListA});
    } else if (mode == L"kill-sort") {
        model.SortList(ListA, SortTitle, true);
    } else if (mode == L"kill-paste") {
        // As pasted: new links to the same items.
        std::vector<PlayEntry> copies(list->begin(), list->end());
        for (PlayEntry& copy : copies)
            copy.linkId = 0;
        model.InsertEntries(copies, QUEUE_LIST_ID, -1);
    } else if (mode == L"kill-cut") {
        std::vector<int32_t> first;
        for (int i = 0; i < ListSize / 2; ++i)
            first.push_back(i);
        model.RemoveEntries(*list, first);
    }
    ADD_FAILURE() << "the change was not stopped";
}

}  // namespace storehelper
