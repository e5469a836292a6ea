#!/usr/bin/env bash
# Two processes on one playlist database: the first owns it for its whole run, the
# second plays its own files from memory, and nothing of the second reaches the file.
set -euo pipefail
source "$(dirname "$0")/lib.bash"
trap kill_prefix EXIT

tone() { ff -f lavfi -i "sine=frequency=$2:duration=$3" -ac 2 -c:a pcm_s16le "$media/$1.wav"; }
tone seed 330 2
tone kept-one 350 2
tone kept-two 370 2
tone one 440 30
tone two 494 30
tone three 523 30
tone four 587 30

titles_now() { plumora_titles | sort | paste -sd '|' -; }

echo "== a first run makes the database; a named list is added to it"
start_player "$(winpath seed.wav)"
wait_window "seed - Plumora" 30 >/dev/null || fail "the first run shows no 'seed - Plumora'; titles: $(titles_now)"
send_key "seed - Plumora" Escape || fail "no window 'seed - Plumora' to type into"
wait_exit 20 || fail "Esc did not end the first run"
db=$(store_path)
[ -f "$db" ] || fail "no database at $db"
python3 - "$db" "$(winpath kept-one.wav)" "$(winpath kept-two.wav)" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
list_id = db.execute("INSERT INTO playlist (name, pos) VALUES ('Kept', (SELECT max(pos) + 1 FROM playlist))").lastrowid
for pos, path in enumerate(sys.argv[2:], 1):
    item = db.execute("INSERT INTO playitem (track, duration, begin, end, path, name) VALUES (0, 20000000, 0, 0, ?, ?)",
                      (path, path.rsplit("\\", 1)[-1][:-4])).lastrowid
    db.execute("INSERT INTO playlink (itemid, listid, pos) VALUES (?, ?, ?)", (item, list_id, pos))
db.commit()
PY
before_kept=$(list_paths "$db" 2)

echo "== the first process plays and owns the database"
start_player "$(winpath one.wav)" "$(winpath two.wav)"
first_pid=$player_pid
wait_window "one - Plumora" 30 >/dev/null || fail "the first process shows no 'one - Plumora'; titles: $(titles_now)"

echo "== a second process on two other files plays too"
start_player "$(winpath three.wav)" "$(winpath four.wav)"
second_pid=$player_pid
wait_window "three - Plumora" 30 >/dev/null || fail "the second process shows no 'three - Plumora'; titles: $(titles_now)"
kill -0 "$first_pid" 2>/dev/null || fail "the first process ended when the second started"
[ "$(titles_now)" = "one - Plumora|three - Plumora" ] || fail "titles while both run: $(titles_now)"
sleep 2
[ "$(titles_now)" = "one - Plumora|three - Plumora" ] || fail "titles 2 s later: $(titles_now)"

echo "== the first ends first, then the second"
send_key "one - Plumora" Escape || fail "no window 'one - Plumora' to type into; titles: $(titles_now)"
wait_pid_exit "$first_pid" 20 || fail "Esc did not end the first process"
kill -0 "$second_pid" 2>/dev/null || fail "the second process ended with the first"
send_key "three - Plumora" Escape || fail "no window 'three - Plumora' to type into; titles: $(titles_now)"
wait_pid_exit "$second_pid" 20 || fail "Esc did not end the second process"

echo "== the database holds the first process's lists, nothing of the second's"
python3 - "$db" "$(winpath one.wav)" "$(winpath two.wav)" "$(winpath three.wav)" "$(winpath four.wav)" <<'PY'
import sqlite3, sys
db_path, one, two, three, four = sys.argv[1:]
db = sqlite3.connect(db_path)
problems = []
check = db.execute("PRAGMA integrity_check").fetchall()
if check != [("ok",)]:
    problems.append(f"integrity_check: {check}")
def paths(list_id):
    return [p for (p,) in db.execute("SELECT i.path FROM playlink t JOIN playitem i ON t.itemid = i.rowid "
                                     "WHERE t.listid = ? ORDER BY t.pos", (list_id,))]
lists = db.execute("SELECT rowid, name, pos FROM playlist ORDER BY pos").fetchall()
print("  lists:", lists)
for list_id, name, _ in lists:
    print(f"  list {list_id} {name!r}: {paths(list_id)}")
if paths(1) != [one, two]:
    problems.append(f"queue holds {paths(1)}, expected {[one, two]}")
if [name for _, name, _ in lists][1:] != ["Kept"]:
    problems.append(f"lists after the queue: {lists[1:]}")
strays = db.execute("SELECT rowid, path FROM playitem WHERE path IN (?, ?)", (three, four)).fetchall()
if strays:
    problems.append(f"items of the second process stored: {strays}")
counts = db.execute("SELECT i.rowid, i.refcnt, (SELECT count(*) FROM playlink t WHERE t.itemid = i.rowid) "
                    "FROM playitem i").fetchall()
bad = [c for c in counts if c[1] != c[2]]
if bad:
    problems.append(f"items whose refcnt differs from their links (id, refcnt, links): {bad}")
orphans = db.execute("SELECT rowid, listid FROM playlink WHERE listid NOT IN (SELECT rowid FROM playlist) "
                     "OR itemid NOT IN (SELECT rowid FROM playitem)").fetchall()
if orphans:
    problems.append(f"links without list or item: {orphans}")
for p in problems:
    print("FAILED:", p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
[ "$(list_paths "$db" 2)" = "$before_kept" ] || fail "the named list changed: $(list_paths "$db" 2 | paste -sd ' ' -)"
echo "end-to-end two instances: all passed"
