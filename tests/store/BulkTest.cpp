// A large list appended in one go and loaded back.
#include "store/StoreFixture.h"

namespace {

PlayEntry NumberedEntry(int i)
{
    auto item = std::make_unique<PlayItem>();
    item->track = static_cast<uint32_t>(i % 100);
    item->duration = static_cast<int64_t>(i) * 10000000;
    item->path = L"C:\\media\\library\\artist " + std::to_wstring(i % 50) + L"\\song " + std::to_wstring(i) + L".mp3";
    item->title = L"Song " + std::to_wstring(i);
    item->album = L"Album " + std::to_wstring(i / 12);
    item->artist = L"Artist " + std::to_wstring(i % 50);
    PlayEntry entry;
    entry.item = ItemTable::Intern(std::move(item));
    entry.flags = i % 7 == 0 ? ENTRY_EXCLUDED : 0;
    return entry;
}

TEST_F(StoreTest, AHundredThousandEntriesAreAppendedAndLoadedBack)
{
    constexpr int Count = 100000;
    const uint32_t listId = NewListRow(L"Library");
    {
        std::vector<PlayEntry> entries;
        entries.reserve(Count);
        for (int i = 0; i < Count; ++i)
            entries.push_back(NumberedEntry(i));
        ASSERT_TRUE(store->AppendLinks(entries, listId));
        EXPECT_NE(entries.back().linkId, 0);
    }
    ASSERT_EQ(ItemTable::Count(), 0u);
    EXPECT_EQ(store->MaxPos(listId), Count);

    // Loaded by a new connection, as at the next start.
    store = std::make_unique<PlayStore>(DbPath());
    PlayList list(listId, L"");
    ASSERT_TRUE(store->LoadListEntries(list));
    ASSERT_EQ(list.Count(), static_cast<size_t>(Count));
    EXPECT_EQ(ItemTable::Count(), static_cast<size_t>(Count));
    for (int i = 0; i < Count; ++i) {
        const PlayEntry& entry = list.At(static_cast<size_t>(i));
        PlayEntry expected = NumberedEntry(i);
        ASSERT_EQ(entry.item->title, expected.item->title) << i;
        ASSERT_EQ(entry.item->path, expected.item->path) << i;
        ASSERT_EQ(entry.item->album, expected.item->album) << i;
        ASSERT_EQ(entry.item->artist, expected.item->artist) << i;
        ASSERT_EQ(entry.item->track, expected.item->track) << i;
        ASSERT_EQ(entry.item->duration, expected.item->duration) << i;
        ASSERT_EQ(entry.flags, expected.flags) << i;
        ASSERT_NE(entry.linkId, 0) << i;
    }
}

}  // namespace
