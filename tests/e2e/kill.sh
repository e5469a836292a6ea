#!/usr/bin/env bash
# The program killed (kill -9, or wineserver -k for the paste) while it writes the
# playlist database: during an append of 10,000 dropped files, a sort, a paste and a
# tab reorder. Each time the file passes
# SQLite's integrity check, holds every change another reader could see before the kill
# and no change in part, and the program starts on it again.
#
# What counts as committed: rows that a second connection read before the kill. An add
# of many files is stored in slices, each one transaction, so the list then holds a
# prefix of the dropped files, in order, at least as long as the last count read. A
# sort, a paste and a tab reorder are one transaction each: the list (or the tabs)
# afterwards are exactly as before or exactly as after, never a mix. The kills land the
# moment the program starts writing.
set -euo pipefail
source "$(dirname "$0")/lib.bash"
trap kill_prefix EXIT

count=${PLUMORA_E2E_KILL_ENTRIES:-10000}
mkdir -p "$media/many"
# Empty files are enough: the program reads what it can of each and titles it by its
# name. Dropped in falling order of names, so that sorting by title reverses the list.
python3 - "$media/many" "$count" "$PLUMORA_TEST_MEDIA\\many" >"$media/dropped.txt" <<'PY'
import os, sys
folder, n, win = sys.argv[1], int(sys.argv[2]), sys.argv[3]
for i in reversed(range(n)):
    open(os.path.join(folder, "f%05d.wav" % i), "wb").close()
    print(win + "\\f%05d.wav" % i)
PY
ff -f lavfi -i "sine=frequency=440:duration=30" -ac 2 -c:a pcm_s16le "$media/tone.wav"

# Checks a copy of the database and its log (so that the check itself recovers nothing
# in the program's file) and runs the Python check $1 on it with sqlite3 connection
# "db"; extra arguments are in "args".
check_copy() {
    local src dst
    src=$(store_path)
    dst=$(mktemp -d "$media/check.XXXXXX")
    cp "$src" "$dst/playlist.lsd"
    [ -f "$src-wal" ] && cp "$src-wal" "$dst/playlist.lsd-wal"
    python3 - "$dst/playlist.lsd" "$@" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
check, args = sys.argv[2], sys.argv[3:]
def fail(text):
    print("FAILED: " + text, file=sys.stderr)
    sys.exit(1)
(result,) = db.execute("PRAGMA integrity_check").fetchone()
if result != "ok":
    fail("integrity_check: " + result)
bad = db.execute("SELECT count(*) FROM playitem i WHERE refcnt <> "
                 "(SELECT count(*) FROM playlink t WHERE t.itemid = i.rowid)").fetchone()[0]
if bad:
    fail("%d items with a wrong reference count" % bad)
orphans = db.execute("SELECT count(*) FROM playlink WHERE listid NOT IN (SELECT rowid FROM playlist) "
                     "OR itemid NOT IN (SELECT rowid FROM playitem)").fetchone()[0]
if orphans:
    fail("%d links to no list or no item" % orphans)
def paths(name):
    rows = db.execute("SELECT t.pos, i.path FROM playlink t JOIN playitem i ON t.itemid = i.rowid "
                      "JOIN playlist l ON t.listid = l.rowid WHERE l.name = ? ORDER BY t.pos", (name,)).fetchall()
    if [p for p, _ in rows] != list(range(1, len(rows) + 1)):
        fail("positions of %s are not 1..%d" % (name, len(rows)))
    return [p for _, p in rows]
exec(check)
PY
    rm -rf "$dst"
}
dropped_py='dropped = [l.rstrip("\r\n") for l in open(args[0], encoding="utf-8") if l.strip()]'

# Kills the program; the prefix's other Wine processes end too, so nothing holds the
# file when it is checked.
after_kill() {
    wait_exit 20 || fail "the killed program still runs"
    kill_prefix
    sleep 0.5
}

echo "== killed while $count dropped files are added"
start_player
manager_id 30 >/dev/null || fail "no manager window"
db=$(store_path)
expect tabs_stored "Queue"
list_key ctrl+n
expect tabs_stored "Queue,Playlist1"
manager_origin
rm -f "$media/drag.log"
kill_at_count "$db" Playlist1 $((count / 2)) "$count" "$player_pid" 120 >"$media/seen.txt" &
watcher=$!
drag_files_to $((MX + 280)) $((MY + 300)) "@$(winpath dropped.txt)"
rc=0; wait "$watcher" || rc=$?
seen=$(cat "$media/seen.txt")
[ "$rc" = 0 ] || fail "no part-way count of the add to kill at (status $rc, count ${seen:-none})"
after_kill
echo "  killed with $seen entries committed"
check_copy "$dropped_py
got = paths('Playlist1')
if not $seen <= len(got) <= len(dropped):
    fail('%d entries stored, %d were committed before the kill' % (len(got), $seen))
if got != dropped[:len(got)]:
    fail('the stored entries are not the first %d dropped files in order' % len(got))
if db.execute('SELECT count(*) FROM playlink t JOIN playlist l ON t.listid = l.rowid WHERE l.name = \"Queue\"').fetchone()[0]:
    fail('the queue holds entries')
print('  stored: %d of %d, in order' % (len(got), len(dropped)))" "$media/dropped.txt"

# The list as stored now, the order every later step starts from.
python3 - "$(store_path)" >"$media/before.txt" <<'PY'
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
for (p,) in db.execute("SELECT i.path FROM playlink t JOIN playitem i ON t.itemid = i.rowid JOIN playlist l "
                       "ON t.listid = l.rowid WHERE l.name = 'Playlist1' ORDER BY t.pos"):
    print(p)
PY
stored=$(wc -l <"$media/before.txt")

# Starts the program on the database, shows tab $1 and waits until it has drawn.
start_on_tab() {
    start_player
    manager_id 30 >/dev/null || fail "no manager window after the restart"
    sleep 1
    [ "$(tab_centres | wc -l)" -ge 2 ] || fail "tabs drawn after the restart: $(tab_centres | wc -l)"
    click_at "$(tab_x "$1")" $tab_y
    sleep 1
}

echo "== killed while the list is sorted by title"
start_on_tab 1
db=$(store_path)
manager_origin
watch_writes "$db" "$player_pid" 30
click_at 200 72
wait "$watcher" || fail "sorting wrote nothing to the database"
after_kill
check_copy "$dropped_py
got = paths('Playlist1')
old = [l.rstrip('\r\n') for l in open(args[1], encoding='utf-8') if l.strip()]
new = sorted(old)
if got == old:
    print('  the sort was not stored')
elif got == new:
    print('  the sort was stored whole')
else:
    fail('the list is neither in its old nor in its sorted order')" "$media/dropped.txt" "$media/before.txt"
python3 - "$(store_path)" >"$media/before.txt" <<'PY'
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
for (p,) in db.execute("SELECT i.path FROM playlink t JOIN playitem i ON t.itemid = i.rowid JOIN playlist l "
                       "ON t.listid = l.rowid WHERE l.name = 'Playlist1' ORDER BY t.pos"):
    print(p)
PY

echo "== killed while the list's $stored rows are pasted into the queue"
start_on_tab 1
db=$(store_path)
list_key ctrl+a ctrl+c
sleep 1
click_at "$(tab_x 0)" $tab_y
sleep 1
watch_writes "$db" "$player_pid" 60 wineserver
list_key ctrl+v
wait "$watcher" || fail "pasting wrote nothing to the database"
after_kill
check_copy "
got = paths('Queue')
copied = [l.rstrip('\r\n') for l in open(args[0], encoding='utf-8') if l.strip()]
if got == []:
    print('  the paste was not stored')
elif got == copied:
    print('  the paste was stored whole')
else:
    fail('the queue holds %d of the %d pasted entries' % (len(got), len(copied)))
if paths('Playlist1') != copied:
    fail('the copied list changed')" "$media/before.txt"

echo "== killed while a tab is dragged in front of another"
start_on_tab 1
db=$(store_path)
list_key ctrl+n
expect tabs_stored "Queue,Playlist1,Playlist2"
sleep 1
[ "$(tab_centres | wc -l)" = 3 ] || fail "tabs drawn: $(tab_centres | wc -l)"
manager_origin
x2=$(tab_x 2) x1=$(tab_x 1)
watch_writes "$db" "$player_pid" 30
drag $((MX + x2)) $((MY + tab_y)) $((MX + x1)) $((MY + tab_y))
wait "$watcher" || fail "reordering the tabs wrote nothing to the database"
after_kill
check_copy "
rows = db.execute('SELECT name, pos FROM playlist ORDER BY pos').fetchall()
names = [n for n, _ in rows]
if sorted(p for _, p in rows) != list(range(1, len(rows) + 1)):
    fail('tab positions %s' % rows)
if names == ['Queue', 'Playlist1', 'Playlist2']:
    print('  the new order was not stored')
elif names == ['Queue', 'Playlist2', 'Playlist1']:
    print('  the new order was stored whole')
else:
    fail('tabs %s' % names)"

echo "== the program starts on the file and plays"
start_player "$(winpath tone.wav)"
wait_window "tone - Plumora" 30 >/dev/null || fail "no 'tone - Plumora' after the kills; titles: $(plumora_titles)"
send_key "tone - Plumora" Escape || fail "no puck to type into"
wait_exit 30 || fail "Esc did not end the program"
db=$(store_path)
[ "$(list_paths "$db" 1)" = "$(winpath tone.wav)" ] || fail "queue: $(list_paths "$db" 1 | head -3)"
[ "$(sql "SELECT count(*) FROM playlink t JOIN playlist l ON t.listid = l.rowid WHERE l.name = 'Playlist1'")" = "$stored" ] ||
    fail "Playlist1 lost entries"
[ "$(sql "PRAGMA integrity_check")" = ok ] || fail "integrity check after the restart"
echo "end-to-end kill: all passed"
