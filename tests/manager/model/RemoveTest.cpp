// Removing entries, from the queue while it plays and from other lists.
#include "manager/model/ModelFixture.h"

#include <algorithm>
#include <tuple>

namespace {

struct RemoveCase {
    const char* name;
    size_t playing;                // index of the entry playing in a b c d
    std::vector<int32_t> removed;  // indices removed
    const wchar_t* played;         // what the player is sent; <nothing> when nothing
    const wchar_t* current;        // title of the current entry afterwards
    const wchar_t* queue;
};

// Each case runs on a stored queue and on one in memory only (no store), where no entry
// has a link id.
class RemoveFromPlayingQueue : public ModelTest, public ::testing::WithParamInterface<std::tuple<RemoveCase, bool>> {
protected:
    bool MemoryOnly() const { return std::get<1>(GetParam()); }
    std::wstring DbPath() const override { return MemoryOnly() ? MissingDbPath() : ModelTest::DbPath(); }
};

TEST_P(RemoveFromPlayingQueue, FindsTheCurrentEntryAgain)
{
    const RemoveCase& c = std::get<0>(GetParam());
    std::vector<PlayEntry> entries = NewEntries({L"a", L"b", L"c", L"d"});
    EXPECT_EQ(model->AppendEntries(entries, QUEUE_LIST_ID), !MemoryOnly());
    PlayQueueAt(c.playing);
    host.window = true;

    std::vector<int32_t> indices = c.removed;
    model->RemoveEntries(*queue, indices);

    EXPECT_EQ(Titles(*queue), c.queue);
    EXPECT_EQ(StoredQueue(), MemoryOnly() ? L"" : c.queue);
    EXPECT_EQ(host.LastPlayed(), c.played);
    EXPECT_EQ(host.stops, 0);
    EXPECT_TRUE(model->Active());
    EXPECT_EQ(CurrentTitle(), c.current);
    EXPECT_EQ(model->CurItemId(), queue->At(model->CurIndex()).item->id);
    ASSERT_FALSE(host.refreshed.empty());
    EXPECT_EQ(host.refreshed.back(), std::make_pair(QUEUE_LIST_ID, queue->Count()));
}

INSTANTIATE_TEST_SUITE_P(
    Model, RemoveFromPlayingQueue,
    ::testing::Combine(::testing::Values(RemoveCase{"OthersBeforeAndAfter", 2, {0, 3}, L"<nothing>", L"c", L"b c"},
                                         RemoveCase{"ThePlayingOnePlaysTheNext", 1, {1}, L"c", L"c", L"a c d"},
                                         RemoveCase{"ThePlayingOneAndItsNeighbours", 1, {0, 1, 2}, L"d", L"d", L"d"},
                                         RemoveCase{"ThePlayingLastPlaysTheFirst", 3, {3}, L"a", L"a", L"a b c"},
                                         RemoveCase{
                                             "ThePlayingLastAndOthersPlaysTheFirst", 3, {0, 2, 3}, L"b", L"b", L"b"},
                                         RemoveCase{"TheOneBeforeThePlayingOne", 2, {1}, L"<nothing>", L"c", L"a c d"}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<RemoveCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "InMemory" : "Stored");
    });

TEST_F(ModelTest, RemovingTheLastRemainingEntryStopsThePlayer)
{
    FillQueue({L"a", L"b"});
    PlayQueueAt(1);
    std::vector<int32_t> indices{0, 1};
    model->RemoveEntries(*queue, indices);

    EXPECT_TRUE(queue->Empty());
    EXPECT_EQ(host.stops, 1);
    EXPECT_TRUE(host.played.empty());
    EXPECT_FALSE(model->Active());
    model->Next(true);
    EXPECT_EQ(host.LastPlayed(), L"<none>");
}

TEST_F(ModelTest, RemoveEntriesGivesBackTheLinkIdsAndDeletesOrphanedItems)
{
    PlayList& list = NewList(L"List", {L"a", L"b", L"c"});
    std::vector<PlayEntry> shared{list.At(1)};
    model->AppendEntries(shared, QUEUE_LIST_ID);  // b is in two lists
    const std::vector<int32_t> links = LinkIds(list);

    std::vector<int32_t> indices{0, 1};
    model->RemoveEntries(list, indices);

    EXPECT_EQ(indices, (std::vector<int32_t>{links[0], links[1]}));
    EXPECT_EQ(Titles(list), L"c");
    Db db(DbPath());
    EXPECT_EQ(db.Texts("SELECT name FROM playitem ORDER BY name"), L"b c");
    EXPECT_EQ(db.Int("SELECT refcnt FROM playitem WHERE name = 'b'"), 1);
}

TEST_F(ModelTest, RemovingFromTheShuffledQueueTakesTheEntriesOutOfTheOrder)
{
    host.shuffle = true;
    FillQueue({L"a", L"b", L"c", L"d", L"e"});
    PlayQueueAt(0);
    model->Next(false);
    model->Next(false);
    const uint32_t currentKey = queue->At(model->CurIndex()).key;
    // Remove every entry but the current one and one other.
    std::vector<int32_t> indices;
    uint32_t keptOther = 0;
    for (size_t i = 0; i < queue->Count(); ++i) {
        if (queue->At(i).key == currentKey) continue;
        if (keptOther == 0) {
            keptOther = queue->At(i).key;
            continue;
        }
        indices.push_back(static_cast<int32_t>(i));
    }
    model->RemoveEntries(*queue, indices);

    const std::vector<uint32_t>& order = model->ShuffleOrder();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[model->ShufflePos()], currentKey);
    EXPECT_EQ(queue->At(model->CurIndex()).key, currentKey);
}

TEST_F(ModelTest, AnEntryGivenANewKeyKeepsItsPlaceInTheShuffleOrder)
{
    host.shuffle = true;
    FillQueue({L"a", L"b", L"c", L"d"});
    PlayQueueAt(1);
    std::vector<uint32_t> order = model->ShuffleOrder();
    const size_t pos = model->ShufflePos();
    const uint32_t oldKey = order[2];
    model->ReplaceShuffleKey(oldKey, 1000);
    order[2] = 1000;
    EXPECT_EQ(model->ShuffleOrder(), order);
    EXPECT_EQ(model->ShufflePos(), pos);
    model->ReplaceShuffleKey(oldKey, 2000);  // no longer there: nothing changes
    EXPECT_EQ(model->ShuffleOrder(), order);
}

TEST_F(ModelTest, RemovingThePlayingShuffledEntryKeepsAValidOrderPosition)
{
    host.shuffle = true;
    FillQueue({L"a", L"b", L"c"});
    PlayQueueAt(2);
    std::vector<int32_t> indices{2};
    model->RemoveEntries(*queue, indices);
    ASSERT_EQ(model->ShuffleOrder().size(), 2u);
    EXPECT_LE(model->ShufflePos(), 2u);
    host.Clear();
    model->Next(true);
    model->Next(true);
    model->Previous();
    EXPECT_EQ(host.played.size(), 3u);
    for (const auto& played : host.played)
        EXPECT_TRUE(played);
}

}  // namespace

TEST_F(ModelTest, EntriesInsertedIntoTheShuffledQueueGetAPlaceInTheOrder)
{
    host.shuffle = true;
    FillQueue({L"a", L"b", L"c"});
    PlayQueueAt(0);
    const uint32_t currentKey = queue->At(model->CurIndex()).key;
    std::vector<PlayEntry> more{NewEntry(L"x"), NewEntry(L"y")};
    ASSERT_TRUE(model->InsertEntries(more, QUEUE_LIST_ID, 1));

    std::vector<uint32_t> order = model->ShuffleOrder();
    EXPECT_EQ(order[model->ShufflePos()], currentKey);
    std::vector<uint32_t> keys;
    for (const PlayEntry& entry : *queue)
        keys.push_back(entry.key);
    std::sort(order.begin(), order.end());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(order, keys);
}
