#pragma once
// The database's schema and the store's statements, as SQL text. The schema's
// triggers keep playitem.refcnt equal to the number of playlink rows that refer to an
// item, and delete the item when it reaches 0: one item row is shared by any number of
// lists and disappears with the last link to it.

namespace sql {

// Run in this order by PlayStore::CreateSchema.
constexpr const char* CreateSchema[] = {
    "CREATE TABLE playlist (flags INTEGER DEFAULT 0, name TEXT, pos INTEGER)",
    "CREATE TABLE playitem (flags INTEGER DEFAULT 0, track INTEGER, duration INTEGER, begin INTEGER, end INTEGER, path "
    "TEXT, name TEXT, album TEXT, artist TEXT, refcnt INTEGER DEFAULT 0)",
    "CREATE TABLE playlink (flags INTEGER DEFAULT 0, itemid INTEGER, listid INTEGER, pos INTEGER)",
    "CREATE INDEX idxListPos ON playlist (pos)",
    "CREATE INDEX idxLinkItemid ON playlink (itemid)",
    "CREATE INDEX idxLinkListid ON playlink (listid)",
    "CREATE INDEX idxLinkPos ON playlink (pos)",
    "CREATE TRIGGER trListDel BEFORE DELETE ON playlist FOR EACH ROW BEGIN DELETE FROM playlink WHERE listid = "
    "old.rowid; END",
    "CREATE TRIGGER trItemIns BEFORE INSERT ON playlink FOR EACH ROW WHEN CASE WHEN NOT EXISTS (SELECT 1 FROM playitem "
    "WHERE rowid = new.itemid) THEN RAISE(ABORT,'no item') ELSE 1 END BEGIN UPDATE playitem SET refcnt = refcnt + 1 "
    "WHERE rowid = new.itemid; END",
    "CREATE TRIGGER trItemDel AFTER DELETE ON playlink FOR EACH ROW BEGIN UPDATE playitem SET refcnt = refcnt - 1 "
    "WHERE rowid = old.itemid; END",
    "CREATE TRIGGER trItemDel2 AFTER UPDATE OF refcnt ON playitem FOR EACH ROW WHEN new.refcnt = 0 BEGIN DELETE FROM "
    "playitem WHERE rowid = new.rowid; END",
};

constexpr const char InsertQueueRow[] = "INSERT INTO playlist (rowid, name, pos) VALUES (1, ?, 1)";
constexpr const char LoadListHeaders[] = "SELECT rowid, name FROM playlist ORDER BY pos";
// Rows come in no particular order, with the position last: the store orders them by
// position itself. Ordering in SQL sorts whole rows with all their texts, which made
// reading a large list several times slower.
constexpr const char LoadListEntries[] =
    "SELECT i.rowid, i.track, i.duration, i.begin, i.end, i.path, i.name, i.album, i.artist, t.rowid, t.flags, t.pos, "
    "i.flags "
    "FROM playlink t INNER JOIN playitem i ON t.itemid = i.rowid WHERE t.listid = ?";
constexpr const char MaxPos[] = "SELECT max(pos) FROM playlink WHERE listid = ?";
constexpr const char InsertItem[] =
    "INSERT INTO playitem (track, duration, begin, end, path, name, album, artist) VALUES (?,?,?,?,?,?,?,?)";
constexpr const char InsertLink[] = "INSERT INTO playlink (flags, itemid, listid, pos) VALUES (?,?,?,?)";
constexpr const char MoveLink[] = "UPDATE playlink SET listid = ?, pos = ? WHERE rowid = ?";
// A link that stays in its list only changes its position: an update that sets listid
// rewrites that index's entry too, even to the same value, which made storing the
// order of a sorted large list about twice as slow.
constexpr const char SetLinkPos[] = "UPDATE playlink SET pos = ? WHERE rowid = ? AND listid = ?";
constexpr const char InsertListRowWithId[] = "INSERT INTO playlist (rowid, name, pos) VALUES (?, ?, 0)";
constexpr const char HasListRow[] = "SELECT 1 FROM playlist WHERE rowid = ?";
constexpr const char HasItemRow[] = "SELECT 1 FROM playitem WHERE rowid = ? AND path = ?";
constexpr const char DeleteListRow[] = "DELETE FROM playlist WHERE rowid = ?";
constexpr const char DeleteLink[] = "DELETE FROM playlink WHERE rowid = ?";
constexpr const char ClearLinks[] = "DELETE FROM playlink WHERE listid = ?";
constexpr const char RenameListRow[] = "UPDATE playlist SET name = ? WHERE rowid = ?";
constexpr const char RenameItemRow[] = "UPDATE playitem SET name = ? WHERE rowid = ?";
constexpr const char InsertListRow[] =
    "INSERT INTO playlist (name, pos) VALUES (?, (SELECT max(pos) + 1 FROM playlist))";
constexpr const char SetListPosition[] = "UPDATE playlist SET pos = ? WHERE rowid = ?";
constexpr const char SetItemDuration[] = "UPDATE playitem SET duration = ? WHERE rowid = ?";
constexpr const char SetItemInfo[] =
    "UPDATE playitem SET name = ?, album = ?, artist = ?, track = ?, duration = CASE WHEN duration > 0 THEN duration "
    "ELSE ? END WHERE rowid = ? AND path = ?";
// playitem.flags: bit 0 set when the last try to open the item failed, and then the
// HRESULT of that try in bits 32 to 63. Files written before hold 0 (no mark).
constexpr const char SetItemFlags[] = "UPDATE playitem SET flags = ? WHERE rowid = ? AND path = ?";
constexpr const char SetLinkFlags[] = "UPDATE playlink SET flags = ? WHERE rowid = ?";

// Where playback left off, one row at most. The table came after the others: a file
// made before it gets it at the first save, and a program that does not know it
// leaves it alone.
constexpr const char CreateResumeTable[] =
    "CREATE TABLE IF NOT EXISTS playstate (linkid INTEGER, position INTEGER, path TEXT)";
constexpr const char SaveResume[] =
    "INSERT OR REPLACE INTO playstate (rowid, linkid, position, path) VALUES (1, ?, ?, ?)";
constexpr const char ForgetResume[] = "DELETE FROM playstate";
constexpr const char LoadResume[] = "SELECT linkid, position, path FROM playstate WHERE rowid = 1";

constexpr const char Begin[] = "BEGIN";
constexpr const char Commit[] = "COMMIT";
constexpr const char Rollback[] = "ROLLBACK";

}  // namespace sql
