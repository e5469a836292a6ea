#pragma once
// The playlist database: one SQLite file per user, playlist.lsd in the Plumora folder
// of the documents folder. Each operation prepares, binds, steps and finalises its
// statements; AppendLinks, WriteLinks and SaveOrder write their rows in one
// transaction. Failures are reported as false (or as ids left 0) and never shown: the
// model then keeps working in memory. Manager thread only.
#include "manager/model/PlayEntry.h"
#include "manager/model/PlayItem.h"
#include "manager/model/PlayList.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Stmt;

class PlayStore {
public:
    // The database in the Plumora folder of the user's documents folder; the folder is
    // made here, the file on first use.
    PlayStore();
    // The database at an explicit path; its folder must exist.
    explicit PlayStore(std::wstring path);
    PlayStore(const PlayStore&) = delete;
    PlayStore& operator=(const PlayStore&) = delete;
    ~PlayStore();

    // The documents folder's Plumora folder, made if missing.
    static std::wstring DefaultFolder();
    const std::wstring& Path() const { return path_; }

    // Opens the connection once. A file that is not a database, or that another
    // process holds locked, is closed again untouched; the open is not retried.
    bool OpenStore();
    void Close();
    // The open connection, or null.
    sqlite3* Connection() const { return db_.get(); }

    void CreateSchema();
    // Stores the queue's row (id 1, position 1), creating the schema first when the
    // database has none.
    bool InsertQueueRow(const std::wstring& name);
    // Appends one list without entries per playlist row, in tab order.
    void LoadListHeaders(std::vector<std::unique_ptr<PlayList>>& out);
    // Replaces the list's entries by its stored links, in order; their items are
    // interned. True also for a list without links or without a row.
    bool LoadListEntries(PlayList& list);
    int MaxPos(uint32_t listId);
    // Stores the entries after the list's last position; new items and links get their
    // ids. A link for an item whose row has gone stores the item anew.
    bool AppendLinks(std::vector<PlayEntry>& entries, uint32_t listId);
    // Stores links for all of the list's entries at positions 1..n; items are not
    // stored.
    bool WriteLinks(PlayList& list);
    // Stores the whole order of the list: links with an id move to this list and
    // position, entries without one are stored like AppendLinks does.
    bool SaveOrder(PlayList& list);
    // Deletes the list's row; the triggers take its links and orphaned items.
    void DeleteListRow(uint32_t listId);
    void DeleteLinks(const std::vector<int32_t>& linkIds);
    void ClearLinks(uint32_t listId);
    void RenameListRow(uint32_t listId, const std::wstring& name);
    void RenameItemRow(const PlayItem& item);
    // Stores a new list after the last tab; the list gets its id.
    bool InsertListRow(PlayList& list);
    // Tab order: listIds[i] gets position i + 1.
    void SetListPositions(const std::vector<uint32_t>& listIds);
    void SetItemDuration(const PlayItem& item);
    void SetLinkFlags(const std::vector<PlayEntry>& entries);

private:
    struct CloseConnection {
        void operator()(sqlite3* db) const { sqlite3_close(db); }
    };
    // Ids given during one transaction, taken back when it rolls back: a rolled-back
    // row id is given again to the next row inserted, so keeping it would tie an item
    // or entry to another's row.
    class IdLog;

    bool Exec(const char* sql);
    int32_t LastId();
    // Inserts one entry's link at pos, and its item first when the item has no row.
    // Returns the result of the last step.
    int InsertEntry(PlayEntry& entry, uint32_t listId, int pos, Stmt& itemInsert, Stmt& linkInsert,
                    IdLog& log);
    // Commits when ok and the commit succeeds, rolls back otherwise (taking back the
    // logged ids). Returns whether the rows were committed.
    bool EndTransaction(bool ok, IdLog& log);

    std::wstring path_;
    std::unique_ptr<sqlite3, CloseConnection> db_;
    bool openFailed_ = false;
};
