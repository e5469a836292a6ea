// A database file with one damaged page among a list's item rows: reading that list
// fails part-way. The list must not pass for whole, and nothing on disk may change.
#include "store/StoreFixture.h"

#include "manager/model/PlayModel.h"

namespace {

constexpr int EntriesPerList = 40;

// Entries whose rows take several pages; the title marks each row in the file.
std::vector<PlayEntry> MarkedEntries(const std::wstring& name)
{
    std::vector<PlayEntry> entries;
    for (int i = 0; i < EntriesPerList; ++i) {
        auto item = std::make_unique<PlayItem>();
        item->title = L"<" + name + L"-" + std::to_wstring(i) + L">";
        item->path = L"C:\\media\\" + std::wstring(300, L'p') + L"\\" + name + std::to_wstring(i) + L".mp3";
        PlayEntry entry;
        entry.item = ItemTable::Intern(std::move(item));
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The queue and the list "Other" (id 2), each with its own items.
void MakeDatabase(const std::wstring& path)
{
    PlayStore store(path);
    ASSERT_TRUE(store.InsertQueueRow(L"Queue"));
    std::vector<PlayEntry> queue = MarkedEntries(L"queue");
    ASSERT_TRUE(store.AppendLinks(queue, QUEUE_LIST_ID));
    PlayList other(0, L"Other");
    ASSERT_TRUE(store.InsertListRow(other));
    ASSERT_EQ(other.id, 2u);
    std::vector<PlayEntry> entries = MarkedEntries(L"other");
    ASSERT_TRUE(store.AppendLinks(entries, other.id));
}

// Overwrites the header of the page that holds the row with this title, so that SQLite
// finds the page corrupt when it reads it.
void DamageRowPage(const std::wstring& path, const std::wstring& title)
{
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 100u);
    size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    if (pageSize == 1) pageSize = 65536;
    const std::string marker(reinterpret_cast<const char*>(title.data()), title.size() * sizeof(wchar_t));
    const size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(marker, at + 1), std::string::npos);
    const size_t page = at / pageSize;
    ASSERT_GT(page, 0u);
    for (size_t i = 0; i < 8; ++i)
        bytes[page * pageSize + i] = '\xff';
    WriteBytes(path, bytes);
}

// The list's links as stored: id, item, position and flags of each.
std::wstring StoredLinks(const std::wstring& path, uint32_t listId)
{
    Db db(path);
    return db.Texts("SELECT rowid || ':' || itemid || ':' || pos || ':' || flags FROM playlink WHERE listid = " +
                    std::to_string(listId) + " ORDER BY rowid");
}

struct DamageCase {
    const char* name;
    uint32_t damagedList;
    const wchar_t* damagedTitle;
};

class DamagedList : public ::testing::TestWithParam<DamageCase> {
protected:
    void SetUp() override
    {
        MakeDatabase(path);
        ASSERT_FALSE(HasFatalFailure());
        DamageRowPage(path, GetParam().damagedTitle);
        ASSERT_FALSE(HasFatalFailure());
        linksBefore = StoredLinks(path, GetParam().damagedList);
        ASSERT_FALSE(linksBefore.empty());
    }
    void TearDown() override { EXPECT_EQ(ItemTable::Count(), 0u); }

    TempFolder folder;
    const std::wstring path = folder.File(L"playlist.lsd");
    std::wstring linksBefore;
};

TEST_P(DamagedList, ReadingItFailsAndLeavesTheListEmpty)
{
    const DamageCase& c = GetParam();
    PlayStore store(path);
    PlayList damaged(c.damagedList, L"");
    EXPECT_FALSE(store.LoadListEntries(damaged));
    EXPECT_TRUE(damaged.Empty());
    EXPECT_EQ(ItemTable::Count(), 0u);  // no item read half-way stays behind

    PlayList intact(c.damagedList == QUEUE_LIST_ID ? 2 : QUEUE_LIST_ID, L"");
    ASSERT_TRUE(store.LoadListEntries(intact));
    EXPECT_EQ(intact.Count(), static_cast<size_t>(EntriesPerList));
}

TEST_P(DamagedList, TheModelLeavesItUnloadedAndItsRowsAsTheyAre)
{
    const DamageCase& c = GetParam();
    const bool queueDamaged = c.damagedList == QUEUE_LIST_ID;
    {
        FakeHost host;
        PlayModel model(host, std::make_unique<PlayStore>(path));
        if (queueDamaged) {
            // The queue works on in memory, without its stored entries.
            PlayList* queue = model.GetList(QUEUE_LIST_ID);
            ASSERT_NE(queue, nullptr);
            EXPECT_TRUE(queue->Empty());
            EXPECT_TRUE(model.QueueInMemoryOnly());
        } else {
            EXPECT_EQ(model.GetList(c.damagedList), nullptr);
            EXPECT_FALSE(model.SortList(c.damagedList, SortTitle, true));
            std::vector<PlayEntry> entries = NewEntries({L"inserted"});
            EXPECT_FALSE(model.InsertEntries(entries, c.damagedList, 0));
            EXPECT_FALSE(model.QueueInMemoryOnly());
        }
        PlayPaths(model, {L"C:\\music\\a.mp3", L"C:\\music\\b.mp3"});
        PlayList* queue = model.GetList(QUEUE_LIST_ID);
        ASSERT_NE(queue, nullptr);
        EXPECT_EQ(Titles(*queue), L"a b");
        EXPECT_EQ(host.LastPlayed(), L"a");
        model.SetCurrentDuration(model.LastTicket(), 100);
        std::vector<int32_t> removed{0};
        model.RemoveEntries(*queue, removed);
        EXPECT_EQ(Titles(*queue), L"b");
        EXPECT_EQ(model.SortList(QUEUE_LIST_ID, SortTitle, false), !queueDamaged);
    }
    EXPECT_EQ(StoredLinks(path, c.damagedList), linksBefore);
    if (!queueDamaged) {
        // The queue itself is stored as usual.
        PlayStore store(path);
        PlayList queue(QUEUE_LIST_ID, L"");
        ASSERT_TRUE(store.LoadListEntries(queue));
        EXPECT_EQ(Titles(queue), L"b");
    }
}

INSTANTIATE_TEST_SUITE_P(Store, DamagedList,
                         ::testing::Values(DamageCase{"Queue", QUEUE_LIST_ID, L"<queue-20>"},
                                           DamageCase{"OtherList", 2, L"<other-20>"}),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

}  // namespace
