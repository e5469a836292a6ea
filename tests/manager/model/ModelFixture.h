#pragma once
// A model on a fresh database file in a folder of its own, with its queue loaded, as
// the manager thread has it after start-up.
#include "manager/model/PlayModel.h"
#include "support/ModelTestSupport.h"
#include "store/PlayStore.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        srand(1);
        Open();
    }
    void TearDown() override
    {
        model.reset();
        // Every item was released with its lists.
        EXPECT_EQ(ItemTable::Count(), 0u);
    }

    virtual std::wstring DbPath() const { return folder.File(L"playlist.lsd"); }
    // A file in a folder that does not exist: the store cannot open it and the model
    // works in memory only.
    std::wstring MissingDbPath() const { return folder.File(L"missing\\playlist.lsd"); }
    // The model owns the store; the test keeps a pointer to it, for the operations the
    // manager window calls on it directly.
    void Open()
    {
        auto owned = std::make_unique<PlayStore>(DbPath());
        store = owned.get();
        model = std::make_unique<PlayModel>(host, std::move(owned));
        queue = model->GetList(QUEUE_LIST_ID);
        ASSERT_NE(queue, nullptr);
    }
    // A new model on the same file, as at the next start of the program.
    void Reopen()
    {
        queue = nullptr;
        store = nullptr;
        model.reset();
        Open();
    }

    // A new stored list with items of these titles; the entries at the excluded
    // indices carry ENTRY_EXCLUDED.
    PlayList& NewList(const wchar_t* name, std::initializer_list<const wchar_t*> titles,
                      std::initializer_list<size_t> excluded = {})
    {
        PlayList* list = model->AddList(std::make_unique<PlayList>(0, name));
        EXPECT_NE(list, nullptr);
        std::vector<PlayEntry> entries = NewEntries(titles);
        for (size_t index : excluded)
            entries[index].flags = ENTRY_EXCLUDED;
        EXPECT_TRUE(model->AppendEntries(entries, list->id));
        return *list;
    }
    void FillQueue(std::initializer_list<const wchar_t*> titles)
    {
        std::vector<PlayEntry> entries = NewEntries(titles);
        EXPECT_TRUE(model->AppendEntries(entries, QUEUE_LIST_ID));
    }
    // Plays entry index of the queue and forgets what was posted.
    void PlayQueueAt(size_t index)
    {
        model->PlayAt(*queue, index);
        host.Clear();
    }
    std::wstring CurrentTitle() const { return queue->At(model->CurIndex()).item->title; }
    // The titles of the queue's links as stored.
    std::wstring StoredQueue()
    {
        Db db(DbPath());
        return db.Texts(
            "SELECT i.name FROM playlink t JOIN playitem i ON t.itemid = i.rowid WHERE t.listid = 1 ORDER BY t.pos");
    }

    TempFolder folder;
    FakeHost host;
    std::unique_ptr<PlayModel> model;
    PlayStore* store = nullptr;
    PlayList* queue = nullptr;
};
