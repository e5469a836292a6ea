// Items shared by id between lists, their reference counts and measured durations.
#include "manager/model/ModelFixture.h"

namespace {

std::unique_ptr<PlayItem> StoredItem(int32_t id, const wchar_t* title)
{
    auto item = std::make_unique<PlayItem>();
    item->id = id;
    item->title = title;
    return item;
}

TEST(ItemTableTest, InternSharesOneObjectPerIdAndFreesItWithTheLastReference)
{
    ItemRef first = ItemTable::Intern(StoredItem(7, L"first"));
    ItemRef second = ItemTable::Intern(StoredItem(7, L"second copy, dropped"));
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->title, L"first");
    EXPECT_EQ(first->refs, 2);
    EXPECT_EQ(ItemTable::Find(7), first.get());

    ItemRef unstored = ItemTable::Intern(StoredItem(0, L"new"));
    ItemRef alsoUnstored = ItemTable::Intern(StoredItem(0, L"new"));
    EXPECT_NE(unstored.get(), alsoUnstored.get());  // id 0 is never shared
    EXPECT_EQ(ItemTable::Count(), 1u);

    first.reset();
    EXPECT_EQ(ItemTable::Find(7), second.get());
    second.reset();
    EXPECT_EQ(ItemTable::Find(7), nullptr);
}

TEST(ItemTableTest, ANewIdMovesTheItemInTheTable)
{
    ItemRef item = ItemTable::Intern(StoredItem(11, L"gone"));
    ItemTable::SetId(*item, 0);  // its row has gone
    EXPECT_EQ(ItemTable::Find(11), nullptr);
    ItemTable::SetId(*item, 12);  // stored anew
    EXPECT_EQ(ItemTable::Find(12), item.get());

    // An object outside the table that carries a shared id leaves the table alone when
    // it is freed.
    ItemRef outside = ItemTable::Intern(StoredItem(0, L"outside"));
    outside->id = 12;
    outside.reset();
    EXPECT_EQ(ItemTable::Find(12), item.get());
    item.reset();
    EXPECT_EQ(ItemTable::Count(), 0u);
}

TEST(ItemTableTest, EveryItemStaysFoundWhileOthersComeAndGo)
{
    // Enough items for the table to grow several times and for runs of neighbours to
    // wrap around its end; freed in a scrambled order, each free checked against all.
    constexpr int kCount = 1500;
    std::vector<ItemRef> held;
    for (int i = 0; i < kCount; ++i) {
        // Consecutive row ids, and ids far apart.
        const int32_t id = i % 2 ? i : 1000000 + i * 4096;
        held.push_back(ItemTable::Intern(StoredItem(id, L"")));
    }
    ASSERT_EQ(ItemTable::Count(), size_t{kCount});
    std::vector<int32_t> ids;
    for (const ItemRef& item : held)
        ids.push_back(item->id);
    uint32_t seed = 12345;
    for (int left = kCount; left > 0; --left) {
        seed = seed * 1103515245u + 12345u;
        const size_t pick = (seed >> 8) % static_cast<uint32_t>(left);
        const int32_t gone = ids[pick];
        held[pick].reset();
        held.erase(held.begin() + static_cast<std::ptrdiff_t>(pick));
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(pick));
        ASSERT_EQ(ItemTable::Find(gone), nullptr);
        for (size_t i = 0; i < held.size(); ++i)
            ASSERT_EQ(ItemTable::Find(ids[i]), held[i].get()) << "after freeing " << gone;
        // A new id given to one item moves it as well.
        if (left % 100 == 0 && !held.empty()) {
            ItemTable::SetId(*held[0], 2000000000 - left);
            ids[0] = held[0]->id;
        }
    }
    EXPECT_EQ(ItemTable::Count(), 0u);
}

TEST_F(ModelTest, ListsLoadedFromTheStoreShareTheirItems)
{
    PlayList& one = NewList(L"One", {L"a", L"b"});
    PlayList& two = NewList(L"Two", {L"c"});
    {
        std::vector<PlayEntry> copy{one.At(1)};
        model->AppendEntries(copy, two.id);
    }
    const uint32_t oneId = one.id;
    const uint32_t twoId = two.id;

    Reopen();
    PlayList* loadedOne = model->GetList(oneId);
    PlayList* loadedTwo = model->GetList(twoId);
    ASSERT_TRUE(loadedOne && loadedTwo);
    EXPECT_EQ(Titles(*loadedTwo), L"c b");
    EXPECT_EQ(loadedOne->At(1).item.get(), loadedTwo->At(1).item.get());
    EXPECT_EQ(loadedOne->At(1).item->refs, 2);
    EXPECT_EQ(ItemTable::Count(), 3u);

    // A rename through one list shows in the other.
    loadedOne->At(1).item->title = L"renamed";
    store->RenameItemRow(*loadedOne->At(1).item);
    EXPECT_EQ(loadedTwo->At(1).item->title, L"renamed");
    Reopen();
    EXPECT_EQ(Titles(*model->GetList(twoId)), L"c renamed");
}

// The player measured an item's duration, but the user pressed Next twice before the
// report arrived: it names a play that is no longer current and is dropped, as is a
// stale report of a failed open; the current item keeps its unknown duration and stays
// active.
TEST_F(ModelTest, ReportsAboutAnEarlierPlayAreDropped)
{
    PlayList& list = NewList(L"List", {L"a", L"b", L"c"});
    model->PlayAt(list, 0);
    const uint64_t first = model->LastTicket();
    model->Next(false);
    model->Next(false);
    ASSERT_NE(model->LastTicket(), first);
    PlayItem& current = *queue->At(model->CurIndex()).item;
    ASSERT_EQ(current.title, L"c");

    model->SetCurrentDuration(first, 7654321);
    EXPECT_EQ(current.duration, 0);
    for (size_t i = 0; i < queue->Count(); ++i)
        EXPECT_EQ(queue->At(i).item->duration, 0);

    model->Deactivate(first);
    EXPECT_TRUE(model->Active());
    model->SetCurrentDuration(model->LastTicket(), 42);
    EXPECT_EQ(current.duration, 42);
    model->Deactivate(model->LastTicket());
    EXPECT_FALSE(model->Active());
}

TEST_F(ModelTest, AMeasuredDurationIsKeptOnceAndShowsInEveryList)
{
    PlayList& list = NewList(L"List", {L"a", L"b"});
    const uint32_t listId = list.id;
    model->PlayAt(list, 1);
    host.window = true;
    host.Clear();

    model->SetCurrentDuration(model->LastTicket(), 1234567);
    PlayItem& item = *list.At(1).item;
    EXPECT_EQ(item.duration, 1234567);
    EXPECT_EQ(queue->At(model->CurIndex()).item.get(), &item);
    EXPECT_EQ(host.redrawn, std::vector<int32_t>{item.id});

    host.Clear();
    model->SetCurrentDuration(model->LastTicket(), 999);  // a known duration is never overwritten
    EXPECT_EQ(item.duration, 1234567);
    EXPECT_TRUE(host.redrawn.empty());

    model->Deactivate();
    list.At(0).item->duration = 0;
    model->SetCurrentDuration(model->LastTicket(), 555);  // nothing current: dropped
    host.window = false;

    Reopen();
    PlayList* reloaded = model->GetList(listId);
    EXPECT_EQ(reloaded->At(1).item->duration, 1234567);
    EXPECT_EQ(reloaded->At(0).item->duration, 0);
}

TEST_F(ModelTest, QueueingTheSameItemAgainIsSeenByIsQueued)
{
    PlayList& list = NewList(L"List", {L"a", L"b"});
    EXPECT_FALSE(model->IsQueued(*list.At(0).item));
    std::vector<PlayEntry> entries{list.At(0)};
    entries[0].linkId = 0;
    model->AppendEntries(entries, QUEUE_LIST_ID);
    EXPECT_TRUE(model->IsQueued(*list.At(0).item));
    EXPECT_FALSE(model->IsQueued(*list.At(1).item));
    Db db(DbPath());
    EXPECT_EQ(db.Int("SELECT refcnt FROM playitem WHERE name = 'a'"), 2);
}

}  // namespace
