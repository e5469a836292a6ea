// Undo and Redo of list changes: the lists come back with their entries, flags and
// order, in memory and in the file; the current entry stays on its item.
#include "manager/model/ModelFixture.h"
#include "res/resource.h"

#include <functional>
#include <string>

namespace {

class UndoTest : public ModelTest {
protected:
    // A list's entries as "title" or "title*" for an excluded one, in order.
    static std::wstring Described(const PlayList* list)
    {
        if (!list) return L"<no list>";
        std::wstring text;
        for (const PlayEntry& entry : *list) {
            if (!text.empty()) text += L' ';
            text += entry.item->title + ((entry.flags & ENTRY_EXCLUDED) ? L"*" : L"");
        }
        return text;
    }
    // The same of the list's links as stored.
    std::wstring StoredList(uint32_t listId)
    {
        Db db(DbPath());
        return db.Texts(
            "SELECT i.name || CASE WHEN t.flags & 1 THEN '*' ELSE '' END FROM playlink t JOIN playitem i "
            "ON t.itemid = i.rowid WHERE t.listid = " +
            std::to_string(listId) + " ORDER BY t.pos");
    }
    // The stored lists' names in tab order.
    std::wstring StoredTabs()
    {
        Db db(DbPath());
        return db.Texts("SELECT name FROM playlist ORDER BY pos");
    }
    // Every list with a row holds the same links as in memory, and the database is whole.
    void ExpectStoredAsInMemory(uint32_t listId)
    {
        EXPECT_EQ(StoredList(listId), Described(model->FindList(listId)));
        // Each stored item is the one its id names in memory.
        if (const PlayList* list = model->FindList(listId)) {
            for (const PlayEntry& entry : *list) {
                EXPECT_NE(entry.item->id, 0) << entry.item->title.c_str();
                EXPECT_EQ(ItemTable::Find(entry.item->id), entry.item.get()) << entry.item->title.c_str();
            }
        }
        Db db(DbPath());
        EXPECT_EQ(db.Texts("PRAGMA integrity_check"), L"ok");
        // Each item's count of links is its reference count.
        EXPECT_EQ(db.Int("SELECT count(*) FROM playitem i WHERE refcnt != (SELECT count(*) FROM playlink t WHERE "
                         "t.itemid = i.rowid)"),
                  0);
    }
};

struct UndoCase {
    const char* name;
    unsigned step;  // the name Undo and Redo show
    // Makes the lists and returns the one the change is about.
    std::function<uint32_t(UndoTest&, PlayModel&)> setUp;
    std::function<void(PlayModel&, uint32_t)> change;
    const wchar_t* before;  // the list before the change, and again after Undo
    const wchar_t* after;   // after the change, and again after Redo
    const wchar_t* tabs;    // the stored tabs before the change
    const wchar_t* tabsAfter;
};

class UndoCases : public UndoTest, public ::testing::WithParamInterface<UndoCase> {
public:
    // Tests' access to the fixture's helpers from the table.
    PlayList& MakeList(const wchar_t* name, std::initializer_list<const wchar_t*> titles,
                       std::initializer_list<size_t> excluded = {})
    {
        return NewList(name, titles, excluded);
    }
    void MakeQueue(std::initializer_list<const wchar_t*> titles) { FillQueue(titles); }
};

void RemoveAt(PlayModel& model, uint32_t listId, std::vector<int32_t> indices, unsigned step)
{
    model.RecordUndo(step, {listId});
    model.RemoveEntries(*model.GetList(listId), indices);
}

const UndoCase kCases[] = {
    {"Delete", IDS_STEP_DELETE,
     [](UndoTest& t, PlayModel&) {
         return static_cast<UndoCases&>(t).MakeList(L"L", {L"a", L"b", L"c", L"d"}, {1}).id;
     },
     [](PlayModel& model, uint32_t id) {
         RemoveAt(model, id, {1, 2}, IDS_STEP_DELETE);
     },
     L"a b* c d", L"a d", L"Queue L", L"Queue L"},
    {"CutFromTheQueue", IDS_STEP_CUT,
     [](UndoTest& t, PlayModel&) {
         static_cast<UndoCases&>(t).MakeQueue({L"a", L"b", L"c"});
         return QUEUE_LIST_ID;
     },
     [](PlayModel& model, uint32_t id) {
         RemoveAt(model, id, {0, 2}, IDS_STEP_CUT);
     },
     L"a b c", L"b", L"Queue", L"Queue"},
    {"QueueReplacedByFilesToPlay", IDS_STEP_PLAY,
     [](UndoTest& t, PlayModel&) {
         static_cast<UndoCases&>(t).MakeQueue({L"a", L"b", L"c"});
         return QUEUE_LIST_ID;
     },
     [](PlayModel& model, uint32_t) {
         PlayPaths(model, {L"C:\\new\\x.mp3", L"C:\\new\\y.mp3"});
     },
     L"a b c", L"x y", L"Queue", L"Queue"},
    {"QueueRebuiltToPlayAnotherList", IDS_STEP_PLAY,
     [](UndoTest& t, PlayModel&) {
         static_cast<UndoCases&>(t).MakeQueue({L"a", L"b"});
         static_cast<UndoCases&>(t).MakeList(L"L", {L"c", L"d", L"e"}, {1});
         return QUEUE_LIST_ID;
     },
     [](PlayModel& model, uint32_t) {
         PlayList* other = model.GetList(QUEUE_LIST_ID + 1);
         model.PlayAt(*other, 0);
     },
     L"a b", L"c e", L"Queue L", L"Queue L"},
    {"DeletePlaylist", IDS_STEP_DELETE_PLAYLIST,
     [](UndoTest& t, PlayModel&) {
         auto& c = static_cast<UndoCases&>(t);
         c.MakeList(L"One", {L"a"});
         const uint32_t id = c.MakeList(L"Two", {L"b", L"c", L"d"}, {0, 2}).id;
         c.MakeList(L"Three", {L"e"});
         return id;
     },
     [](PlayModel& model, uint32_t id) {
         model.RecordUndo(IDS_STEP_DELETE_PLAYLIST, {id});
         model.DeleteList(id);
     },
     L"b* c d*", L"<no list>", L"Queue One Two Three", L"Queue One Three"},
};

TEST_P(UndoCases, UndoPutsTheListBackAndRedoTakesTheChangeAgain)
{
    const UndoCase& c = GetParam();
    const uint32_t id = c.setUp(*this, *model);
    ASSERT_EQ(Described(model->GetList(id)), c.before);
    ASSERT_EQ(StoredTabs(), c.tabs);
    c.change(*model, id);
    ASSERT_EQ(Described(model->FindList(id)), c.after);
    EXPECT_EQ(model->UndoName(), c.step);
    EXPECT_EQ(model->RedoName(), 0u);

    ASSERT_TRUE(model->Undo());
    EXPECT_EQ(Described(model->FindList(id)), c.before);
    ExpectStoredAsInMemory(id);
    EXPECT_EQ(StoredTabs(), c.tabs);
    EXPECT_EQ(model->RedoName(), c.step);

    // As the next start finds it.
    Reopen();
    EXPECT_EQ(Described(model->GetList(id)), c.before);
    EXPECT_EQ(StoredTabs(), c.tabs);
}

TEST_P(UndoCases, RedoTakesTheChangeAgainAndUndoAfterIt)
{
    const UndoCase& c = GetParam();
    const uint32_t id = c.setUp(*this, *model);
    c.change(*model, id);
    ASSERT_TRUE(model->Undo());

    ASSERT_TRUE(model->Redo());
    const std::wstring gone = L"<no list>";
    EXPECT_EQ(Described(model->FindList(id)), c.after);
    if (c.after != gone) ExpectStoredAsInMemory(id);
    EXPECT_EQ(StoredList(id), c.after == gone ? L"" : c.after);
    EXPECT_EQ(StoredTabs(), c.tabsAfter);
    EXPECT_EQ(model->UndoName(), c.step);
    EXPECT_EQ(model->RedoName(), 0u);

    // The redone change is undone again, and the whole round is stored.
    ASSERT_TRUE(model->Undo());
    EXPECT_EQ(Described(model->FindList(id)), c.before);
    Reopen();
    EXPECT_EQ(Described(model->GetList(id)), c.before);
    EXPECT_EQ(StoredTabs(), c.tabs);
}

INSTANTIATE_TEST_SUITE_P(Model, UndoCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

TEST_F(UndoTest, NothingToUndoOrRedoAtFirst)
{
    EXPECT_FALSE(model->Undo());
    EXPECT_FALSE(model->Redo());
    EXPECT_EQ(model->UndoName(), 0u);
    EXPECT_EQ(model->RedoName(), 0u);
}

TEST_F(UndoTest, ANewChangeClearsRedo)
{
    FillQueue({L"a", L"b", L"c"});
    std::vector<int32_t> first{0};
    model->RecordUndo(IDS_STEP_DELETE, {QUEUE_LIST_ID});
    model->RemoveEntries(*queue, first);
    ASSERT_TRUE(model->Undo());
    ASSERT_EQ(model->RedoName(), static_cast<unsigned>(IDS_STEP_DELETE));

    std::vector<int32_t> last{2};
    model->RecordUndo(IDS_STEP_CUT, {QUEUE_LIST_ID});
    model->RemoveEntries(*queue, last);
    EXPECT_EQ(model->RedoName(), 0u);
    EXPECT_FALSE(model->Redo());
    EXPECT_EQ(Titles(*queue), L"a b");

    // Undo goes back through both steps in turn.
    EXPECT_EQ(model->UndoName(), static_cast<unsigned>(IDS_STEP_CUT));
    ASSERT_TRUE(model->Undo());
    EXPECT_EQ(Titles(*queue), L"a b c");
    EXPECT_FALSE(model->Undo());
}

TEST_F(UndoTest, TheCurrentEntryStaysOnItsItem)
{
    FillQueue({L"a", L"b", L"c", L"d"});
    PlayQueueAt(2);
    std::vector<int32_t> indices{0, 1};
    model->RecordUndo(IDS_STEP_DELETE, {QUEUE_LIST_ID});
    model->RemoveEntries(*queue, indices);
    ASSERT_EQ(CurrentTitle(), L"c");
    host.Clear();

    ASSERT_TRUE(model->Undo());
    EXPECT_TRUE(model->Active());
    EXPECT_EQ(model->CurIndex(), 2u);
    EXPECT_EQ(CurrentTitle(), L"c");
    EXPECT_EQ(model->CurItemId(), queue->At(2).item->id);
    // What plays goes on playing.
    EXPECT_EQ(host.LastPlayed(), L"<nothing>");
    EXPECT_EQ(host.stops, 0);

    ASSERT_TRUE(model->Redo());
    EXPECT_EQ(model->CurIndex(), 0u);
    EXPECT_EQ(CurrentTitle(), L"c");
    EXPECT_EQ(host.LastPlayed(), L"<nothing>");

    // Next steps on from it in the restored queue.
    ASSERT_TRUE(model->Undo());
    model->Next(true);
    EXPECT_EQ(host.LastPlayed(), L"d");
}

TEST_F(UndoTest, ShuffleOrderHoldsTheRestoredEntries)
{
    host.shuffle = true;
    FillQueue({L"a", L"b", L"c", L"d"});
    PlayQueueAt(0);
    std::vector<int32_t> indices{1, 2, 3};
    model->RecordUndo(IDS_STEP_DELETE, {QUEUE_LIST_ID});
    model->RemoveEntries(*queue, indices);

    ASSERT_TRUE(model->Undo());
    std::vector<uint32_t> order = model->ShuffleOrder();
    std::vector<uint32_t> keys = Keys(*queue);
    std::sort(order.begin(), order.end());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(order, keys);
    EXPECT_EQ(model->ShuffleOrder().front(), queue->At(model->CurIndex()).key);
}

TEST_F(UndoTest, WhatPlaysLeavesTheQueueWhenTheOldQueueComesBack)
{
    FillQueue({L"a", L"b"});
    PlayPaths(*model, {L"C:\\new\\x.mp3"});
    ASSERT_TRUE(model->Active());
    host.Clear();

    ASSERT_TRUE(model->Undo());
    EXPECT_EQ(Titles(*queue), L"a b");
    // The player is not stopped; nothing in the queue is current.
    EXPECT_FALSE(model->Active());
    EXPECT_EQ(host.stops, 0);
    EXPECT_EQ(host.LastPlayed(), L"<nothing>");
}

// The rows of removed items are deleted with their last links, and the file gives their
// ids to the next items stored: the items Undo brings back must not be taken for those.
TEST_F(UndoTest, ItemsWhoseRowsWentAreStoredAnew)
{
    FillQueue({L"a", L"b", L"c"});
    std::vector<int32_t> last{1, 2};
    model->RecordUndo(IDS_STEP_DELETE, {QUEUE_LIST_ID});
    model->RemoveEntries(*queue, last);
    FillQueue({L"x", L"y"});
    ASSERT_EQ(Titles(*queue), L"a x y");

    ASSERT_TRUE(model->Undo());
    EXPECT_EQ(Titles(*queue), L"a b c");
    ExpectStoredAsInMemory(QUEUE_LIST_ID);

    ASSERT_TRUE(model->Redo());
    EXPECT_EQ(Titles(*queue), L"a x y");
    ExpectStoredAsInMemory(QUEUE_LIST_ID);
    Reopen();
    EXPECT_EQ(Titles(*queue), L"a x y");
}

}  // namespace
