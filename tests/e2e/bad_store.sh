#!/usr/bin/env bash
# The program given a playlist database it cannot use: not a database, a damaged page,
# cut short, read-only, locked by another program; and with the documents folder
# missing. Each time it plays the file it is given (its lists live in memory) and ends
# when asked, and the database file is byte for byte as it was.
set -euo pipefail
source "$(dirname "$0")/lib.bash"
trap kill_prefix EXIT

ff -f lavfi -i "sine=frequency=440:duration=30" -ac 2 -c:a pcm_s16le "$media/tone.wav"
ff -f lavfi -i "sine=frequency=550:duration=30" -ac 2 -c:a pcm_s16le "$media/other.wav"

# Plays $1 (a name in the media folder) and ends the program with Esc on the puck.
play_and_end() {
    local title=$1
    start_player "$(winpath "$title.wav")"
    wait_window "$title - Plumora" 40 >/dev/null || fail "$case: no '$title - Plumora'; titles: $(plumora_titles)"
    send_key "$title - Plumora" Escape || fail "$case: no puck to type into"
    wait_exit 30 || fail "$case: Esc did not end the program"
}

echo "== a sound database, made by the program"
case=setup
db=$(store_path)
play_and_end tone
[ -f "$db" ] || fail "no database at $db"
[ "$(list_paths "$db" 1)" = "$(winpath tone.wav)" ] || fail "queue: $(list_paths "$db" 1)"
good=$media/good.lsd
cp "$db" "$good"
rm -f "$db-wal" "$db-shm"

# Puts a damaged copy of the good database in place ($1: how) and prints nothing.
damage() {
    cp "$good" "$db"
    python3 - "$db" "$1" <<'PY'
import sys
path, how = sys.argv[1], sys.argv[2]
data = bytearray(open(path, "rb").read())
page = int.from_bytes(data[16:18], "big") or 65536
if how == "not-a-database":
    data[0:100] = bytes((i * 37 + 11) % 256 for i in range(100))
elif how == "damaged-page":
    # The header of every page after the first two: the rows of the lists and items.
    for start in range(2 * page, len(data), page):
        data[start:start + 8] = b"\xff" * 8
elif how == "cut-short":
    del data[len(data) // 2:]
open(path, "wb").write(data)
PY
}

for case in not-a-database damaged-page cut-short; do
    echo "== $case"
    damage "$case"
    before=$(md5sum <"$db")
    play_and_end other
    [ "$(md5sum <"$db")" = "$before" ] || fail "$case: the file changed"
done

echo "== read-only"
case=read-only
cp "$good" "$db"
chmod 444 "$db"
before=$(md5sum <"$db")
play_and_end other
[ "$(md5sum <"$db")" = "$before" ] || fail "$case: the file changed"
chmod 644 "$db"

echo "== locked by another program"
case=locked
cp "$good" "$db"
before=$(md5sum <"$db")
rm -f "$media/locked" "$media/release"
python3 - "$db" "$media/locked" "$media/release" <<'PY' &
import os, sqlite3, sys, time
db, locked, release = sys.argv[1:]
con = sqlite3.connect(db, isolation_level=None)
con.execute("PRAGMA locking_mode = EXCLUSIVE")
con.execute("BEGIN EXCLUSIVE")
con.execute("SELECT count(*) FROM playlist").fetchone()
open(locked, "w").close()
for _ in range(1200):
    if os.path.exists(release):
        break
    time.sleep(0.1)
con.execute("ROLLBACK")
con.close()
PY
holder=$!
for i in $(seq 100); do [ -e "$media/locked" ] && break; sleep 0.1; done
[ -e "$media/locked" ] || fail "the other program did not lock the file"
play_and_end other
touch "$media/release"
wait "$holder" || fail "the other program failed"
[ "$(md5sum <"$db")" = "$before" ] || fail "$case: the file changed"

echo "== the documents folder missing"
case=no-documents
docs=$(dirname "$(dirname "$db")")
rm -rf "$docs"
play_and_end other
kill_prefix

echo "== the documents folder pointed at a place that does not exist"
case=documents-elsewhere
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
    /v Personal /t REG_EXPAND_SZ /d 'Q:\nowhere\Documents' /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' \
    /v Personal /t REG_SZ /d 'Q:\nowhere\Documents' /f >/dev/null 2>&1
play_and_end tone
echo "end-to-end bad store: all passed"
