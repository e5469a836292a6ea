#include "store/PlayStore.h"

#include "manager/model/ItemTable.h"
#include "store/LocalDrive.h"
#include "store/Schema.h"
#include "store/Stmt.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <utility>

namespace {

// How long a statement waits for a file that another program (a backup, a viewer, a
// previous instance still closing) holds for a moment.
constexpr int BusyTimeoutMs = 2000;

// The owner's lock: one byte far beyond any size the file reaches and beyond the bytes
// SQLite locks, so it never stands in the way of reading or writing the file.
constexpr DWORD OwnerLockOffsetHigh = 0x40000000;

std::string Utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size : 1, '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

// playitem.flags: the failed-open mark in bit 0, its HRESULT in the high half.
constexpr int64_t ItemOpenFailed = 1;

int64_t ItemFlags(const PlayItem& item)
{
    if (!item.openFailed) return 0;
    return ItemOpenFailed | static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(item.openError)) << 32);
}

void ApplyItemFlags(int64_t flags, PlayItem& item)
{
    item.openFailed = (flags & ItemOpenFailed) != 0;
    item.openError =
        item.openFailed ? static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(flags) >> 32)) : 0;
}

}  // namespace

class PlayStore::IdLog {
public:
    void Item(PlayItem& item) { items_.push_back(&item); }
    void Link(PlayEntry& entry) { links_.push_back(&entry); }
    void TakeBack()
    {
        for (PlayItem* item : items_)
            ItemTable::SetId(*item, 0);
        for (PlayEntry* entry : links_)
            entry->linkId = 0;
    }

private:
    std::vector<PlayItem*> items_;
    std::vector<PlayEntry*> links_;
};

PlayStore::PlayStore()
{
    path_ = DefaultFolder();
    if (path_.empty() || path_.back() != L'\\') path_ += L'\\';
    path_ += L"playlist.lsd";
}

PlayStore::PlayStore(std::wstring path) : path_(std::move(path)) {}

PlayStore::~PlayStore() = default;

std::wstring PlayStore::DefaultFolder()
{
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        lstrcpynW(folder, L"C:\\", MAX_PATH);
    }
    PathAppendW(folder, L"Plumora");
    CreateDirectoryW(folder, nullptr);  // an existing folder, or any failure, is ignored
    return folder;
}

bool PlayStore::TakeOwnership()
{
    if (owner_) return true;
    // Any handle, from any process, may share the file; only the owner's lock is
    // exclusive. The lock goes with the handle, also when the process ends abruptly.
    UniqueFile file(CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    OVERLAPPED at = {};
    at.OffsetHigh = OwnerLockOffsetHigh;
    if (!LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return false;
    owner_ = std::move(file);
    return true;
}

bool PlayStore::OpenStore()
{
    if (db_) return true;
    if (openFailed_) return false;
    // Another process owns the file (or it cannot be opened at all): this process keeps
    // its lists in memory for the rest of its run.
    if (!TakeOwnership()) {
        openFailed_ = true;
        return false;
    }

    // A file made read-only is only read, as the system lets a user without the right
    // to write it do: its lists load, and changes stay in memory. The attribute alone
    // does not stop every writer (an administrator's process may write anyway).
    const DWORD attributes = GetFileAttributesW(path_.c_str());
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    sqlite3* opened = nullptr;
    int rc = readOnly ? sqlite3_open_v2(Utf8(path_).c_str(), &opened, SQLITE_OPEN_READONLY, nullptr)
                      : sqlite3_open16(path_.c_str(), &opened);
    std::unique_ptr<sqlite3, CloseConnection> db(opened);
    if (rc != SQLITE_OK) {
        openFailed_ = true;
        owner_.reset();
        return false;
    }
    sqlite3_busy_timeout(db.get(), BusyTimeoutMs);
    // Read the header and the schema before anything can write: a file that is not a
    // database must be left byte for byte as it is, so it is closed again here and the
    // program works in memory. A file another program holds for longer than the wait is
    // closed too, but the file stays ours and the next open tries again.
    rc = sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) {
            openFailed_ = true;
            owner_.reset();
        }
        return false;
    }
    // Write-ahead logging with normal syncs: a crash of the program or of the machine
    // loses at most the last transactions and never damages the file, and bulk appends
    // stay fast. A transaction that outgrows the page cache spills pages into the log,
    // which then slows down far more than linearly (appending 100,000 entries took 8
    // times longer with the default 2 MiB cache), so the cache may grow to 64 MiB; it
    // only takes memory as it fills. Mapping the file makes loading lists several times
    // faster under Wine, but only a local fixed drive is mapped: a read error in a
    // mapped view is an access violation, not a failed statement.
    if (!readOnly) sqlite3_exec(db.get(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db.get(), "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db.get(), "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    if (OnLocalFixedDrive(path_)) sqlite3_exec(db.get(), "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
    db_ = std::move(db);
    return true;
}

void PlayStore::Close()
{
    db_.reset();
    owner_.reset();
}

bool PlayStore::Exec(const char* text)
{
    return db_ && sqlite3_exec(db_.get(), text, nullptr, nullptr, nullptr) == SQLITE_OK;
}

template <class... Values>
int PlayStore::Run(const char* sql, const Values&... values)
{
    Stmt stmt(db_.get(), sql);
    return stmt ? stmt.Run(values...) : SQLITE_ERROR;
}

int32_t PlayStore::LastId()
{
    return static_cast<int32_t>(sqlite3_last_insert_rowid(db_.get()));
}

void PlayStore::CreateSchema()
{
    for (const char* statement : sql::CreateSchema)
        Exec(statement);
}

bool PlayStore::InsertQueueRow(const std::wstring& name)
{
    if (!OpenStore()) return false;
    // A database without the schema fails here: this is the first start, or the file
    // was deleted.
    Stmt insert(db_.get(), sql::InsertQueueRow);
    if (!insert) {
        CreateSchema();
        if (!insert.Prepare(db_.get(), sql::InsertQueueRow)) return false;
    }
    return insert.Run(name) == SQLITE_DONE;
}

void PlayStore::LoadListHeaders(std::vector<std::unique_ptr<PlayList>>& out)
{
    if (!OpenStore()) return;
    Stmt select(db_.get(), sql::LoadListHeaders);
    if (!select) return;
    while (select.Step() == SQLITE_ROW) {
        out.push_back(std::make_unique<PlayList>(static_cast<uint32_t>(select.ColumnInt(0)), select.ColumnText(1)));
    }
}

bool PlayStore::LoadListEntries(PlayList& list)
{
    if (!OpenStore()) return false;
    Stmt select(db_.get(), sql::LoadListEntries);
    if (!select) return false;
    select.BindInt64(1, list.id);
    list.Clear();
    std::vector<PlayEntry> entries;
    std::vector<std::pair<int64_t, size_t>> order;  // position, row
    entries.reserve(40);
    int rc = SQLITE_ROW;
    while ((rc = select.Step()) == SQLITE_ROW) {
        PlayEntry entry;
        const int32_t itemId = select.ColumnInt(0);
        // An item another list holds already is taken as it is: reading its texts
        // again would only make a copy for Intern to drop.
        entry.item = ItemTable::Shared(itemId);
        if (!entry.item) {
            auto item = std::make_unique<PlayItem>();
            item->id = itemId;
            item->track = static_cast<uint32_t>(select.ColumnInt(1));
            item->duration = select.ColumnInt64(2);
            item->begin = select.ColumnInt64(3);
            item->end = select.ColumnInt64(4);
            select.ColumnText(5, item->path);
            select.ColumnText(6, item->title);
            select.ColumnText(7, item->album);
            select.ColumnText(8, item->artist);
            ApplyItemFlags(select.ColumnInt64(12), *item);
            entry.item = ItemTable::Intern(std::move(item));
        }
        entry.linkId = select.ColumnInt(9);
        entry.flags = select.ColumnInt(10);
        order.emplace_back(select.ColumnInt64(11), entries.size());
        entries.push_back(std::move(entry));
    }
    // A read that failed half-way (a damaged page, an I/O error) must not pass for the
    // whole list: stored again, the part would take the place of the rest.
    if (rc != SQLITE_DONE) return false;
    // Equal positions (which the program never writes) keep the order they came in.
    std::stable_sort(
        order.begin(), order.end(),
        [](const std::pair<int64_t, size_t>& a, const std::pair<int64_t, size_t>& b) { return a.first < b.first; });
    list.Reserve(entries.size());
    for (const auto& [pos, row] : order)
        list.Append(std::move(entries[row]));
    return true;
}

int PlayStore::MaxPos(uint32_t listId)
{
    Stmt select(db_.get(), sql::MaxPos);
    if (!select) return 0;
    select.BindInt64(1, listId);
    return select.Step() == SQLITE_ROW ? select.ColumnInt(0) : 0;
}

int PlayStore::InsertEntry(PlayEntry& entry, uint32_t listId, int pos, Stmt& itemInsert, Stmt& linkInsert, IdLog& log)
{
    PlayItem& item = *entry.item;
    int rc = SQLITE_DONE;
    if (item.id != 0) {
        rc = linkInsert.Run(entry.flags, item.id, listId, pos);
        entry.linkId = rc == SQLITE_DONE ? LastId() : 0;
        if (rc == SQLITE_DONE) log.Link(entry);
        // Raised by trItemIns: the item's row has gone; store the item anew.
        if (rc == SQLITE_CONSTRAINT) ItemTable::SetId(item, 0);
    }
    if (item.id == 0) {
        rc = itemInsert.Run(item.track, item.duration, item.begin, item.end, item.path, item.title, item.album,
                            item.artist);
        if (rc == SQLITE_DONE) {
            ItemTable::SetId(item, LastId());
            log.Item(item);
            rc = linkInsert.Run(entry.flags, item.id, listId, pos);
            entry.linkId = rc == SQLITE_DONE ? LastId() : 0;
            if (rc == SQLITE_DONE) log.Link(entry);
        }
    }
    return rc;
}

bool PlayStore::EndTransaction(bool ok, IdLog& log)
{
    // SQLite rolls a transaction back by itself after some errors (a full disk, an I/O
    // error); the rows are gone then, whatever ok says.
    bool open = sqlite3_get_autocommit(db_.get()) == 0;
    if (open && ok && Exec(sql::Commit)) return true;
    if (open) Exec(sql::Rollback);
    log.TakeBack();
    return false;
}

void PlayStore::EndPlainTransaction()
{
    // Rows that failed do not stop the others; what succeeded is committed. A commit
    // that fails (the file busy) must not leave the transaction open for the next
    // operation.
    if (sqlite3_get_autocommit(db_.get()) == 0 && !Exec(sql::Commit)) Exec(sql::Rollback);
}

bool PlayStore::AppendLinks(std::vector<PlayEntry>& entries, uint32_t listId)
{
    return StoreLinks(entries, listId, false);
}

bool PlayStore::ReplaceLinks(std::vector<PlayEntry>& entries, uint32_t listId)
{
    return StoreLinks(entries, listId, true);
}

bool PlayStore::StoreLinks(std::vector<PlayEntry>& entries, uint32_t listId, bool replace)
{
    if (entries.empty() || !OpenStore()) return false;
    if (!Exec(sql::Begin)) return false;
    IdLog log;
    // The old links and the new ones change in one transaction: a kill in between
    // would otherwise leave the list empty.
    if (replace && Run(sql::ClearLinks, listId) != SQLITE_DONE) return EndTransaction(false, log);
    int pos = replace ? 1 : MaxPos(listId) + 1;
    Stmt itemInsert(db_.get(), sql::InsertItem);
    Stmt linkInsert(db_.get(), sql::InsertLink);
    int rc = itemInsert && linkInsert ? SQLITE_DONE : SQLITE_ERROR;
    for (size_t i = 0; rc == SQLITE_DONE && i < entries.size(); ++i, ++pos) {
        rc = InsertEntry(entries[i], listId, pos, itemInsert, linkInsert, log);
    }
    return EndTransaction(rc == SQLITE_DONE, log);
}

bool PlayStore::WriteLinks(PlayList& list)
{
    if (list.Empty() || !OpenStore()) return false;
    Stmt linkInsert(db_.get(), sql::InsertLink);
    // The old links go in the same transaction as the new ones come, so that a kill
    // never leaves the list empty. Otherwise a failed row does not stop the others, and
    // what succeeded is committed.
    if (!linkInsert || !Exec(sql::Begin)) return false;
    IdLog log;
    if (Run(sql::ClearLinks, list.id) != SQLITE_DONE) return EndTransaction(false, log);
    int rc = SQLITE_DONE;
    for (size_t i = 0; i < list.Count(); ++i) {
        PlayEntry& entry = list.At(i);
        rc = linkInsert.Run(entry.flags, entry.item->id, list.id, i + 1);
        entry.linkId = rc == SQLITE_DONE ? LastId() : 0;
        if (rc == SQLITE_DONE) log.Link(entry);
        // SQLite rolled the whole transaction back by itself.
        if (rc != SQLITE_DONE && sqlite3_get_autocommit(db_.get())) break;
    }
    if (!EndTransaction(true, log)) return false;
    return rc == SQLITE_DONE;
}

bool PlayStore::SaveOrder(PlayList& list)
{
    if (!Exec(sql::Begin)) return false;
    IdLog log;
    Stmt itemInsert(db_.get(), sql::InsertItem);
    Stmt linkInsert(db_.get(), sql::InsertLink);
    Stmt move(db_.get(), sql::MoveLink);
    Stmt setPos(db_.get(), sql::SetLinkPos);
    int rc = itemInsert && linkInsert && move && setPos ? SQLITE_DONE : SQLITE_ERROR;
    for (size_t i = 0; rc == SQLITE_DONE && i < list.Count(); ++i) {
        PlayEntry& entry = list.At(i);
        int pos = static_cast<int>(i) + 1;
        if (entry.linkId != 0) {
            rc = setPos.Run(pos, entry.linkId, list.id);
            // Not in this list (or gone): it moves here.
            if (rc == SQLITE_DONE && sqlite3_changes(db_.get()) == 0) rc = move.Run(list.id, pos, entry.linkId);
        } else {
            rc = InsertEntry(entry, list.id, pos, itemInsert, linkInsert, log);
        }
    }
    return EndTransaction(rc == SQLITE_DONE, log);
}

void PlayStore::DeleteListRow(uint32_t listId)
{
    Run(sql::DeleteListRow, listId);
}

bool PlayStore::RestoreLists(const std::vector<PlayList*>& lists, const std::vector<uint32_t>& gone,
                             const std::vector<uint32_t>& order)
{
    if (!OpenStore() || !Exec(sql::Begin)) return false;
    IdLog log;
    Stmt itemInsert(db_.get(), sql::InsertItem);
    Stmt linkInsert(db_.get(), sql::InsertLink);
    Stmt hasList(db_.get(), sql::HasListRow);
    Stmt hasItem(db_.get(), sql::HasItemRow);
    Stmt setPos(db_.get(), sql::SetListPosition);
    int rc = itemInsert && linkInsert && hasList && hasItem && setPos ? SQLITE_DONE : SQLITE_ERROR;
    for (size_t i = 0; rc == SQLITE_DONE && i < gone.size(); ++i)
        rc = Run(sql::DeleteListRow, gone[i]);
    for (size_t i = 0; rc == SQLITE_DONE && i < lists.size(); ++i) {
        PlayList& list = *lists[i];
        hasList.BindInt64(1, list.id);
        const int found = hasList.Step();
        hasList.Reset();
        if (found == SQLITE_ROW)
            rc = Run(sql::RenameListRow, list.name, list.id);
        else if (found == SQLITE_DONE)
            rc = Run(sql::InsertListRowWithId, list.id, list.name);
        else
            rc = found;
        if (rc == SQLITE_DONE) rc = Run(sql::ClearLinks, list.id);
        for (size_t k = 0; rc == SQLITE_DONE && k < list.Count(); ++k) {
            PlayEntry& entry = list.At(k);
            // An item whose row has gone, or whose id now names another file's row, is
            // stored anew.
            if (entry.item->id != 0) {
                hasItem.BindInt64(1, entry.item->id);
                hasItem.BindText(2, entry.item->path);
                const bool holds = hasItem.Step() == SQLITE_ROW;
                hasItem.Reset();
                if (!holds) ItemTable::SetId(*entry.item, 0);
            }
            rc = InsertEntry(entry, list.id, static_cast<int>(k) + 1, itemInsert, linkInsert, log);
        }
    }
    for (size_t i = 0; rc == SQLITE_DONE && i < order.size(); ++i)
        rc = setPos.Run(i + 1, order[i]);
    if (EndTransaction(rc == SQLITE_DONE, log)) return true;
    for (PlayList* list : lists) {
        for (size_t k = 0; k < list->Count(); ++k)
            list->At(k).linkId = 0;
    }
    return false;
}

bool PlayStore::ItemStored(const PlayItem& item)
{
    if (item.id == 0 || !OpenStore()) return false;
    Stmt select(db_.get(), sql::HasItemRow);
    if (!select) return false;
    select.BindInt64(1, item.id);
    select.BindText(2, item.path);
    return select.Step() == SQLITE_ROW;
}

void PlayStore::DeleteLinks(const std::vector<int32_t>& linkIds)
{
    Stmt remove(db_.get(), sql::DeleteLink);
    if (!remove) return;
    // One transaction, so that a process ended half-way (killed, a crash) leaves the
    // list as it was rather than with part of a cut.
    const bool transaction = Exec(sql::Begin);
    for (int32_t linkId : linkIds) {
        if (linkId != 0) remove.Run(linkId);
    }
    if (transaction) EndPlainTransaction();
}

void PlayStore::RenameListRow(uint32_t listId, const std::wstring& name)
{
    Run(sql::RenameListRow, name, listId);
}

void PlayStore::RenameItemRow(const PlayItem& item)
{
    Run(sql::RenameItemRow, item.title, item.id);
}

bool PlayStore::InsertListRow(PlayList& list)
{
    bool stored = Run(sql::InsertListRow, list.name) == SQLITE_DONE;
    list.id = stored ? static_cast<uint32_t>(LastId()) : 0;
    return stored;
}

void PlayStore::SetListPositions(const std::vector<uint32_t>& listIds)
{
    Stmt update(db_.get(), sql::SetListPosition);
    if (!update) return;
    // One transaction: a process ended half-way leaves the old order, never two tabs at
    // one position.
    const bool transaction = Exec(sql::Begin);
    for (size_t i = 0; i < listIds.size(); ++i)
        update.Run(i + 1, listIds[i]);
    if (transaction) EndPlainTransaction();
}

void PlayStore::SetItemDuration(const PlayItem& item)
{
    Run(sql::SetItemDuration, item.duration, item.id);
}

void PlayStore::SetItemInfo(const PlayItem& item)
{
    Run(sql::SetItemInfo, item.title, item.album, item.artist, item.track, item.duration, item.id, item.path);
}

void PlayStore::SetItemFailure(const PlayItem& item)
{
    Run(sql::SetItemFlags, ItemFlags(item), item.id, item.path);
}

void PlayStore::SetLinkFlags(const std::vector<PlayEntry>& entries)
{
    Stmt update(db_.get(), sql::SetLinkFlags);
    if (!update) return;
    const bool transaction = Exec(sql::Begin);
    for (const PlayEntry& entry : entries)
        update.Run(entry.flags, entry.linkId);
    if (transaction) EndPlainTransaction();
}

bool PlayStore::SaveResume(int32_t linkId, const std::wstring& path, int64_t position)
{
    if (!OpenStore()) return false;
    if (linkId == 0) {
        Stmt forget(db_.get(), sql::ForgetResume);
        // No table: nothing was ever stored.
        return !forget || forget.Run() == SQLITE_DONE;
    }
    Stmt save(db_.get(), sql::SaveResume);
    if (!save) {
        if (!Exec(sql::CreateResumeTable) || !save.Prepare(db_.get(), sql::SaveResume)) return false;
    }
    return save.Run(linkId, position, path) == SQLITE_DONE;
}

bool PlayStore::LoadResume(int32_t& linkId, std::wstring& path, int64_t& position)
{
    if (!OpenStore()) return false;
    Stmt select(db_.get(), sql::LoadResume);
    if (!select || select.Step() != SQLITE_ROW) return false;
    linkId = select.ColumnInt(0);
    position = select.ColumnInt64(1);
    select.ColumnText(2, path);
    return linkId != 0;
}
