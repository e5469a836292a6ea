// Playing an entry of a list through the queue.
#include "manager/model/ModelFixture.h"

namespace {

struct PlayAtCase {
    size_t k;
    const wchar_t* queue;  // titles of the queue afterwards
    uint32_t current;
};

class PlayAtExcluded : public ModelTest, public ::testing::WithParamInterface<PlayAtCase> {};

// A five-entry list whose second and fourth entries are excluded.
TEST_P(PlayAtExcluded, CopiesPlayableEntriesAndTheChosenOne)
{
    const PlayAtCase& c = GetParam();
    FillQueue({L"old1", L"old2"});
    PlayList& list = NewList(L"List", {L"a", L"b", L"c", L"d", L"e"}, {1, 3});
    host.Clear();

    EXPECT_FALSE(model->PlayAt(list, c.k));  // the queue was rebuilt

    EXPECT_EQ(Titles(*queue), c.queue);
    EXPECT_TRUE(model->Active());
    EXPECT_EQ(model->CurIndex(), c.current);
    EXPECT_EQ(model->CurItemId(), list.At(c.k).item->id);
    ASSERT_EQ(host.played.size(), 1u);
    ASSERT_TRUE(host.played[0]);
    EXPECT_EQ(host.played[0]->path, list.At(c.k).item->path);
    // The copies share the list's items but have links of their own, without flags.
    for (const PlayEntry& entry : *queue) {
        EXPECT_NE(entry.linkId, 0);
        EXPECT_EQ(entry.flags, 0);
    }
    EXPECT_EQ(queue->At(c.current).item.get(), list.At(c.k).item.get());
    EXPECT_EQ(StoredQueue(), c.queue);
}

INSTANTIATE_TEST_SUITE_P(Model, PlayAtExcluded,
                         ::testing::Values(PlayAtCase{2, L"a c e", 1},    // a playable entry
                                           PlayAtCase{3, L"a c d e", 2},  // an excluded entry still plays
                                           PlayAtCase{0, L"a c e", 0}, PlayAtCase{4, L"a c e", 2}));

TEST_F(ModelTest, PlayAtKeepsTheQueueWhenItEndsWithTheListsEntries)
{
    PlayList& list = NewList(L"List", {L"a", L"b", L"c", L"d"}, {1});
    EXPECT_FALSE(model->PlayAt(list, 0));
    const std::vector<int32_t> links = LinkIds(*queue);
    host.Clear();

    EXPECT_TRUE(model->PlayAt(list, 3));

    EXPECT_EQ(LinkIds(*queue), links);  // same links, nothing rewritten
    EXPECT_EQ(model->CurIndex(), 2u);
    EXPECT_EQ(host.LastPlayed(), L"d");
    EXPECT_EQ(StoredQueue(), L"a c d");
}

TEST_F(ModelTest, PlayAtKeepsOlderEntriesBeforeTheListsEntries)
{
    PlayList& list = NewList(L"List", {L"a", L"b", L"c"});
    FillQueue({L"older"});
    std::vector<PlayEntry> copies;
    for (const PlayEntry& entry : list) {
        PlayEntry copy;
        copy.item = entry.item;
        copies.push_back(copy);
    }
    model->AppendEntries(copies, QUEUE_LIST_ID);

    EXPECT_TRUE(model->PlayAt(list, 1));
    EXPECT_EQ(Titles(*queue), L"older a b c");
    EXPECT_EQ(model->CurIndex(), 2u);
}

TEST_F(ModelTest, PlayAtRebuildsWhenTheListChangedSinceItWasQueued)
{
    PlayList& list = NewList(L"List", {L"a", L"b", L"c"});
    EXPECT_FALSE(model->PlayAt(list, 0));
    list.At(1).flags = ENTRY_EXCLUDED;

    EXPECT_FALSE(model->PlayAt(list, 2));
    EXPECT_EQ(Titles(*queue), L"a c");
    EXPECT_EQ(model->CurIndex(), 1u);
    // Playing the excluded entry now does not match the queue either.
    EXPECT_FALSE(model->PlayAt(list, 1));
    EXPECT_EQ(Titles(*queue), L"a b c");
}

TEST_F(ModelTest, PlayAtInTheQueueOnlyMovesTheCurrentEntry)
{
    FillQueue({L"a", L"b", L"c"});
    const std::vector<int32_t> links = LinkIds(*queue);

    EXPECT_TRUE(model->PlayAt(*queue, 2));
    EXPECT_EQ(LinkIds(*queue), links);
    EXPECT_EQ(model->CurIndex(), 2u);
    EXPECT_EQ(host.LastPlayed(), L"c");
}

TEST_F(ModelTest, StartQueuePlaysTheFirstEntryOrARandomOneWithShuffle)
{
    model->StartQueue();
    EXPECT_TRUE(host.played.empty());  // an empty queue plays nothing
    EXPECT_FALSE(model->Active());

    FillQueue({L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h"});
    model->StartQueue();
    EXPECT_EQ(host.LastPlayed(), L"a");

    host.shuffle = true;
    std::vector<bool> seen(queue->Count());
    for (int i = 0; i < 100; ++i) {
        model->StartQueue();
        seen[model->CurIndex()] = true;
        EXPECT_EQ(host.LastPlayed(), CurrentTitle());
        ASSERT_EQ(model->ShuffleOrder().size(), queue->Count());
        EXPECT_EQ(model->ShuffleOrder().front(), queue->At(model->CurIndex()).key);
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(seen.size()));
}

}  // namespace
