// Next and Previous through the queue, in order and shuffled.
#include "manager/model/ModelFixture.h"

#include <set>

namespace {

enum class Action { Next, NextWrap, Previous };

struct StepCase {
    const char* name;
    size_t size;   // queue of the first size titles of a b c
    size_t start;  // entry playing
    Action action;
    const wchar_t* played;  // what the player is sent; <none> is code 2 with 0
    uint32_t current;       // current index afterwards
};

class StepInOrder : public ModelTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepInOrder, SendsTheNeighbour)
{
    const StepCase& c = GetParam();
    const wchar_t* titles[] = {L"a", L"b", L"c"};
    std::vector<PlayEntry> entries;
    for (size_t i = 0; i < c.size; ++i)
        entries.push_back(NewEntry(titles[i]));
    model->AppendEntries(entries, QUEUE_LIST_ID);
    PlayQueueAt(c.start);

    switch (c.action) {
        case Action::Next:
            model->Next(false);
            break;
        case Action::NextWrap:
            model->Next(true);
            break;
        case Action::Previous:
            model->Previous();
            break;
    }

    ASSERT_EQ(host.played.size(), 1u);
    EXPECT_EQ(host.LastPlayed(), c.played);
    EXPECT_TRUE(model->Active());
    EXPECT_EQ(model->CurIndex(), c.current);
}

INSTANTIATE_TEST_SUITE_P(Model, StepInOrder,
                         ::testing::Values(StepCase{"NextInTheMiddle", 3, 1, Action::Next, L"c", 2},
                                           StepCase{"NextAtTheLastEnds", 3, 2, Action::Next, L"<none>", 2},
                                           StepCase{"NextAtTheLastWraps", 3, 2, Action::NextWrap, L"a", 0},
                                           StepCase{"PreviousInTheMiddle", 3, 1, Action::Previous, L"a", 0},
                                           StepCase{"PreviousAtTheFirstGoesToTheLast", 3, 0, Action::Previous, L"c", 2},
                                           StepCase{"OneEntryNextWrap", 1, 0, Action::NextWrap, L"<none>", 0},
                                           StepCase{"OneEntryPrevious", 1, 0, Action::Previous, L"<none>", 0}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(ModelTest, NextAndPreviousWithNothingCurrentSendNothingToPlay)
{
    FillQueue({L"a", L"b"});
    model->Next(true);
    model->Previous();
    PlayQueueAt(0);
    model->Deactivate();
    model->Next(true);
    ASSERT_EQ(host.played.size(), 1u);
    EXPECT_EQ(host.LastPlayed(), L"<none>");
    EXPECT_FALSE(model->Active());
}

// Seeds the C library's generator of this thread so that its next draw below n is
// value, as the model's next random choice.
void ForceNextDraw(unsigned n, unsigned value)
{
    for (unsigned seed = 1;; ++seed) {
        srand(seed);
        if (static_cast<unsigned>(rand()) % n == value) {
            srand(seed);
            return;
        }
    }
}

// Every shuffle test runs on a stored queue and on one in memory only (no store), where
// no entry has a link id.
class ShuffleTest : public ModelTest, public ::testing::WithParamInterface<bool> {
protected:
    std::wstring DbPath() const override { return GetParam() ? MissingDbPath() : ModelTest::DbPath(); }
    void SetUp() override
    {
        ModelTest::SetUp();
        host.shuffle = true;
        std::vector<PlayEntry> entries = NewEntries({L"a", L"b", L"c", L"d", L"e"});
        EXPECT_EQ(model->AppendEntries(entries, QUEUE_LIST_ID), !GetParam());
        model->StartQueue();
        host.Clear();
    }
    std::set<uint32_t> QueueKeys() const
    {
        std::vector<uint32_t> keys = Keys(*queue);
        return std::set<uint32_t>(keys.begin(), keys.end());
    }
    // Steps forward without wrap to the last entry of the order.
    void WalkToTheEndOfTheOrder()
    {
        while (model->ShufflePos() + 1 < model->ShuffleOrder().size())
            model->Next(false);
        host.Clear();
    }
    void ExpectNewRoundStartingWithTheCurrentEntry()
    {
        const std::vector<uint32_t>& order = model->ShuffleOrder();
        EXPECT_EQ(model->ShufflePos(), 0u);
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.front(), queue->At(model->CurIndex()).key);
        EXPECT_EQ(std::set<uint32_t>(order.begin(), order.end()), QueueKeys());
        EXPECT_EQ(order.size(), queue->Count());
    }
};

TEST_P(ShuffleTest, OneRoundPlaysEveryEntryOnceThenEndsWithoutWrap)
{
    std::set<std::wstring> played{CurrentTitle()};
    for (int i = 0; i < 4; ++i) {
        model->Next(false);
        EXPECT_EQ(host.LastPlayed(), CurrentTitle());
        played.insert(CurrentTitle());
    }
    EXPECT_EQ(played.size(), 5u);
    host.Clear();
    model->Next(false);
    EXPECT_EQ(host.LastPlayed(), L"<none>");
}

TEST_P(ShuffleTest, WrapStartsANewRoundWithAnotherEntry)
{
    for (int round = 0; round < 40; ++round) {
        WalkToTheEndOfTheOrder();
        const uint32_t last = model->CurIndex();
        model->Next(true);
        ASSERT_EQ(host.played.size(), 1u);
        EXPECT_NE(model->CurIndex(), last) << "round " << round;
        EXPECT_EQ(host.LastPlayed(), CurrentTitle());
        ExpectNewRoundStartingWithTheCurrentEntry();
    }
}

TEST_P(ShuffleTest, WrapDrawingTheCurrentEntryTakesTheNextOne)
{
    // Rounds until both the last and another index end an order.
    bool sawLast = false;
    bool sawOther = false;
    for (int round = 0; round < 200 && !(sawLast && sawOther); ++round) {
        WalkToTheEndOfTheOrder();
        const uint32_t current = model->CurIndex();
        ForceNextDraw(5, current);
        model->Next(true);
        EXPECT_EQ(model->CurIndex(), (current + 1) % 5);
        ExpectNewRoundStartingWithTheCurrentEntry();
        (current == 4 ? sawLast : sawOther) = true;
        srand(static_cast<unsigned>(round) + 100);
    }
    EXPECT_TRUE(sawLast && sawOther);
}

TEST_P(ShuffleTest, PreviousAtTheFirstOfTheOrderGoesToItsLast)
{
    ASSERT_EQ(model->ShufflePos(), 0u);
    const uint32_t lastOfOrder = model->ShuffleOrder().back();
    model->Previous();
    EXPECT_EQ(queue->At(model->CurIndex()).key, lastOfOrder);
    EXPECT_EQ(model->ShufflePos(), 4u);
    model->Next(false);
    EXPECT_EQ(host.LastPlayed(), L"<none>");  // it was the last of the order
}

TEST_P(ShuffleTest, AppendedEntriesJoinTheOrderAndTheCurrentEntryKeepsItsPlace)
{
    model->Next(false);
    const uint32_t currentKey = queue->At(model->CurIndex()).key;

    std::vector<PlayEntry> more = NewEntries({L"f", L"g", L"h"});
    model->AppendEntries(more, QUEUE_LIST_ID);

    const std::vector<uint32_t>& order = model->ShuffleOrder();
    EXPECT_EQ(std::set<uint32_t>(order.begin(), order.end()), QueueKeys());
    EXPECT_EQ(order.size(), 8u);
    EXPECT_EQ(order[model->ShufflePos()], currentKey);
}

TEST_P(ShuffleTest, TurningShuffleOnOrOffRebuildsTheOrder)
{
    host.shuffle = false;
    model->RebuildShuffle();
    EXPECT_TRUE(model->ShuffleOrder().empty());
    model->Next(true);
    EXPECT_EQ(host.LastPlayed(), queue->At(model->CurIndex()).item->title);

    host.shuffle = true;
    model->RebuildShuffle();
    ExpectNewRoundStartingWithTheCurrentEntry();
}

INSTANTIATE_TEST_SUITE_P(Model, ShuffleTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "InMemory" : "Stored");
});

}  // namespace
