#pragma once
// The playlist database: one SQLite file per user, playlist.lsd in the Plumora folder
// of the documents folder. It implements the model's ListStore, plus what the manager
// window stores directly (tab names and order, item titles, entry flags). Every
// operation that writes several rows writes them in one transaction. Failures are reported
// as false (or as ids left 0) and never shown: the model then keeps working in memory.
//
// One process owns the file: the first store to open it holds a lock on it for as long
// as it stays open. A store of another process (a second instance of the program, "New
// Window") finds the file owned and works in memory only, so that no process ever
// deletes or changes rows another process made, and no process reuses ids of rows
// another holds in memory. Manager thread only.
#include "fw/ScopedHandle.h"
#include "manager/model/ListStore.h"
#include "manager/model/PlayEntry.h"
#include "manager/model/PlayItem.h"
#include "manager/model/PlayList.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Stmt;

class PlayStore : public ListStore {
public:
    // The database in the Plumora folder of the user's documents folder; the folder is
    // made here, the file on first use.
    PlayStore();
    // The database at an explicit path; its folder must exist.
    explicit PlayStore(std::wstring path);
    PlayStore(const PlayStore&) = delete;
    PlayStore& operator=(const PlayStore&) = delete;
    ~PlayStore() override;

    // The documents folder's Plumora folder, made if missing.
    static std::wstring DefaultFolder();
    const std::wstring& Path() const { return path_; }

    // Opens the connection and takes the file for this process. A file another store
    // owns, a file that is not a database or that cannot be opened is left untouched,
    // and the store stays closed for good: it works in memory only. A file busy for
    // longer than the wait (another program holding it) is left closed for now, and the
    // next operation that opens the store tries again.
    bool OpenStore();
    // Closes the connection and gives up the file.
    void Close();
    // The open connection, or null.
    sqlite3* Connection() const { return db_.get(); }

    void CreateSchema();
    bool InsertQueueRow(const std::wstring& name) override;
    // Appends one list without entries per playlist row, in tab order.
    void LoadListHeaders(std::vector<std::unique_ptr<PlayList>>& out) override;
    bool LoadListEntries(PlayList& list) override;
    int MaxPos(uint32_t listId);
    bool AppendLinks(std::vector<PlayEntry>& entries, uint32_t listId) override;
    bool ReplaceLinks(std::vector<PlayEntry>& entries, uint32_t listId) override;
    bool WriteLinks(PlayList& list) override;
    bool SaveOrder(PlayList& list) override;
    void DeleteListRow(uint32_t listId) override;
    bool RestoreLists(const std::vector<PlayList*>& lists, const std::vector<uint32_t>& gone,
                      const std::vector<uint32_t>& order) override;
    bool ItemStored(const PlayItem& item) override;
    void DeleteLinks(const std::vector<int32_t>& linkIds) override;
    void RenameListRow(uint32_t listId, const std::wstring& name) override;
    void RenameItemRow(const PlayItem& item) override;
    bool InsertListRow(PlayList& list) override;
    // Tab order: listIds[i] gets position i + 1.
    void SetListPositions(const std::vector<uint32_t>& listIds) override;
    void SetItemDuration(const PlayItem& item) override;
    void SetItemInfo(const PlayItem& item) override;
    void SetItemFailure(const PlayItem& item) override;
    void SetLinkFlags(const std::vector<PlayEntry>& entries) override;
    bool SaveResume(int32_t linkId, const std::wstring& path, int64_t position) override;
    bool LoadResume(int32_t& linkId, std::wstring& path, int64_t& position) override;

private:
    struct CloseConnection {
        void operator()(sqlite3* db) const { sqlite3_close(db); }
    };
    // Ids given during one transaction, taken back when it rolls back: a rolled-back
    // row id is given again to the next row inserted, so keeping it would tie an item
    // or entry to another's row.
    class IdLog;

    bool Exec(const char* sql);
    // Prepares the statement, binds the values to its parameters in order and steps it
    // once; the result of the step, or SQLITE_ERROR when it cannot be prepared.
    template <class... Values>
    int Run(const char* sql, const Values&... values);
    // Takes the lock by which this process owns the file; false when another store
    // holds it or the file cannot be opened.
    bool TakeOwnership();
    int32_t LastId();
    // Inserts one entry's link at pos, and its item first when the item has no row.
    // Returns the result of the last step.
    int InsertEntry(PlayEntry& entry, uint32_t listId, int pos, Stmt& itemInsert, Stmt& linkInsert, IdLog& log);
    // Commits when ok and the commit succeeds, rolls back otherwise (taking back the
    // logged ids). Returns whether the rows were committed.
    bool EndTransaction(bool ok, IdLog& log);
    // AppendLinks and ReplaceLinks: the entries stored after the list's last position,
    // or in place of its links.
    bool StoreLinks(std::vector<PlayEntry>& entries, uint32_t listId, bool replace);
    // Ends a transaction of updates or deletes that give no ids: commits, or rolls back
    // when the commit fails.
    void EndPlainTransaction();

    std::wstring path_;
    // A handle on the database file holding the owner's lock; declared before the
    // connection, so that the connection closes first.
    UniqueFile owner_;
    std::unique_ptr<sqlite3, CloseConnection> db_;
    bool openFailed_ = false;
};
