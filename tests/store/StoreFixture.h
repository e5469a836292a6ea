/*
 * Gives each test its own temporary folder with a new database in it, holding just the queue's
 * row, and short helpers to add lists and entries and to read the tables back with SQL. The
 * helpers write through the store and query on its own connection.
 */
#pragma once
// A store on a fresh database file with its schema and queue row.
#include "support/ModelTestSupport.h"
#include "store/PlayStore.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_unique<PlayStore>(DbPath());
        ASSERT_TRUE(store->InsertQueueRow(L"Queue"));
    }
    void TearDown() override
    {
        store.reset();
        // Items are counted while anything refers to them, so one still in the table here was kept
        // alive by the store or leaked by the test.
        EXPECT_EQ(ItemTable::Count(), 0u);
    }

    std::wstring DbPath() const { return folder.File(L"playlist.lsd"); }
    uint32_t NewListRow(const wchar_t* name)
    {
        PlayList list(0, name);
        EXPECT_TRUE(store->InsertListRow(list));
        return list.id;
    }
    std::vector<PlayEntry> Append(std::initializer_list<const wchar_t*> titles, uint32_t listId)
    {
        std::vector<PlayEntry> entries = NewEntries(titles);
        EXPECT_TRUE(store->AppendLinks(entries, listId));
        return entries;
    }
    int64_t Int(const std::string& sql) { return QueryInt(store->Connection(), sql); }
    std::wstring Texts(const std::string& sql) { return QueryTexts(store->Connection(), sql); }
    // Titles of a list's links in order, as stored.
    std::wstring StoredTitles(uint32_t listId)
    {
        return Texts("SELECT i.name FROM playlink t JOIN playitem i ON t.itemid = i.rowid WHERE t.listid = " +
                     std::to_string(listId) + " ORDER BY t.pos");
    }
    int64_t Refcnt(const PlayEntry& entry)
    {
        return Int("SELECT refcnt FROM playitem WHERE rowid = " + std::to_string(entry.item->id));
    }

    // Declared before the store so that it is destroyed after it: the database is closed before
    // its folder goes.
    TempFolder folder;
    std::unique_ptr<PlayStore> store;
};
