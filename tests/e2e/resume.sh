#!/usr/bin/env bash
# Where the last run left off: the place of the playing entry is stored while it plays
# and at the end; a start without files shows that entry paused at that place (the
# place stays where it was however long it is shown), and a start with files plays
# them as before.
set -euo pipefail
source "$(dirname "$0")/lib.bash"
trap kill_prefix EXIT

tone() { ff -f lavfi -i "sine=frequency=$2:duration=$3" -ac 2 -c:a pcm_s16le "$media/$1.wav"; }
tone one 330 60
tone two 370 60
tone three 415 60

# The program has ended (waited for before) with status 0.
ended_cleanly() {
    local rc=0
    wait "$player_pid" || rc=$?
    [ "$rc" = 0 ] || fail "the program ended with status $rc"
}

db=
# The stored place as "title|position", or nothing.
place() {
    sql_ro "$db" "SELECT i.name, p.position FROM playstate p JOIN playlink t ON t.rowid = p.linkid
                  JOIN playitem i ON i.rowid = t.itemid WHERE t.listid = 1" 2>/dev/null | tr '\n' ' ' | sed 's/ $//' || true
}
# Waits until the stored place is in entry $1, past the first second.
wait_place() {
    local i got=
    for i in $(seq 150); do
        got=$(place)
        if [ "${got%%|*}" = "$1" ] && [ "${got##*|}" -gt 10000000 ]; then return 0; fi
        sleep 0.2
    done
    fail "no place stored in \"$1\" (got \"$got\")"
}

echo "== played, and the place stored while it plays"
start_player "$(winpath one.wav)" "$(winpath two.wav)"
wait_window "one - Plumora" >/dev/null || fail "no puck"
db=$(store_path)
wait_place one
send_key "one - Plumora" alt+Right || fail "no puck to type into"
wait_window "two - Plumora" >/dev/null || fail "Next did not reach the second file"
wait_place two
send_key "two - Plumora" Escape || fail "no puck to type Esc into"
wait_exit 20 || fail "Esc did not end the program"
ended_cleanly
left=$(place)
echo "   left at $left"

echo "== a start without files shows that entry, paused at that place"
start_player
wait_window "two - Plumora" 30 >/dev/null || fail "the entry left off at is not shown: $(plumora_titles | tr '\n' ',')"
manager_id 30 >/dev/null || fail "no manager window after starting without files"
# Shown for a while without playing: the place it reports at the end is the same.
sleep 3
list_key Escape
wait_exit 30 || fail "Esc in the manager did not end the program"
ended_cleanly
[ "$(place)" = "$left" ] || fail "the place moved while the entry was shown paused: $(place), not $left"

echo "== a start with files plays them, and the place follows"
start_player "$(winpath three.wav)"
wait_window "three - Plumora" >/dev/null || fail "no puck for the file given"
wait_place three
send_key "three - Plumora" Escape || fail "no puck to type Esc into"
wait_exit 20 || fail "Esc did not end the program"
ended_cleanly
echo "end-to-end resume: all passed"
