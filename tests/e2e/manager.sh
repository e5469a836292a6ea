#!/usr/bin/env bash
# The playlist manager driven by mouse and keyboard alone: two playlists built from
# files (the Open dialog and a drag from a folder window), renamed and reordered, rows
# copied between them, queued and played; after a restart everything is as it was
# left. Files dragged onto the puck replace the queue and play.
set -euo pipefail
source "$(dirname "$0")/lib.bash"
trap kill_prefix EXIT
shots=${PLUMORA_E2E_SHOTS:-$media/shots}
mkdir -p "$shots"

tone() { ff -f lavfi -i "sine=frequency=$2:duration=$3" -ac 2 -c:a pcm_s16le "$media/$1.wav"; }
tone alpha 330 30
tone beta 370 30
tone gamma 415 30
tone delta 466 30

# The manager window: the one named "Plumora" that is 560 pixels wide.
manager_id() {
    local i id
    for i in $(seq $(( ${1:-20} * 10 ))); do
        for id in $(xdotool search --onlyvisible --name '^Plumora$' 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
            if [ "${WIDTH:-0}" = 560 ]; then echo "$id"; return 0; fi
        done
        sleep 0.1
    done
    return 1
}

# The manager's top-left corner on the screen, as MX and MY.
manager_origin() {
    local id
    id=$(manager_id) || fail "no manager window"
    eval "$(xdotool getwindowgeometry --shell "$id")"
    MX=$X MY=$Y
}

# Clicks at a point of the manager (window coordinates) and then types keys there.
click_at() {
    manager_origin
    xdotool mousemove $((MX + $1)) $((MY + $2)) sleep 0.2 click "${3:-1}" sleep 0.3
}
# Keys to the item list: an empty part of it is clicked first, which takes the focus
# (and leaves no row selected).
list_key() {
    click_at 280 480
    xdotool key "$@"
    sleep 0.5
}

# The centres of the tabs, in window coordinates along the strip (x), one a line: the
# tab borders are found on a row of the strip below the texts.
tab_centres() {
    manager_origin
    import -window root -crop 520x1+$MX+$((MY + 58)) -depth 8 txt:- | python3 -c '
import re, sys
dark = []
for line in sys.stdin:
    m = re.match(r"(\d+),\d+: \((\d+),(\d+),(\d+)", line)
    if m and sum(map(int, m.groups()[1:])) < 700:
        dark.append(int(m.group(1)))
runs = []
for x in dark:
    if x < 3:
        continue
    if runs and x - runs[-1][1] <= 1:
        runs[-1][1] = x
    else:
        runs.append([x, x])
for (a0, a1), (b0, b1) in zip(runs, runs[1:]):
    print((a1 + b0) // 2)
'
}
tab_x() { tab_centres | sed -n "$(($1 + 1))p"; }
tab_y=51

# Drags with the left button from one screen point to another in small steps, as a
# hand does; extra keys (ctrl) are held during the drag.
drag() {
    local x0=$1 y0=$2 x1=$3 y1=$4 hold=${5:-} i
    xdotool mousemove "$x0" "$y0" sleep 0.2
    [ -n "$hold" ] && xdotool keydown "$hold"
    xdotool mousedown 1 sleep 0.3
    for i in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $((x0 + (x1 - x0) * i / 10)) $((y0 + (y1 - y0) * i / 10)) sleep 0.1
    done
    xdotool sleep 0.3 mouseup 1 sleep 0.3
    [ -n "$hold" ] && xdotool keyup "$hold"
    sleep 0.5
}

# Files dragged from a folder window (the drag source at the screen's top-left corner)
# to a screen point.
drag_files_to() {
    local x=$1 y=$2; shift 2
    local files=() f
    for f in "$@"; do files+=("$(winpath "$f")"); done
    wine "$PLUMORA_DRAGSOURCE" "$(winpath drag.log)" "${files[@]}" >/dev/null 2>&1 &
    local source_pid=$!
    wait_window "Drag Source" 20 >/dev/null || fail "no drag source window"
    sleep 0.5
    drag 40 30 "$x" "$y"
    kill "$source_pid" 2>/dev/null || true
    wait "$source_pid" 2>/dev/null || true
}

db=
sql() { python3 -c 'import sqlite3, sys; [print("|".join(map(str, r))) for r in sqlite3.connect(sys.argv[1]).execute(sys.argv[2])]' "$db" "$1"; }
tabs_stored() { sql "SELECT name FROM playlist ORDER BY pos" | paste -sd ',' -; }
names_of() {
    sql "SELECT i.name FROM playlink t JOIN playitem i ON t.itemid = i.rowid JOIN playlist l ON t.listid = l.rowid
         WHERE l.name = '$1' ORDER BY t.pos" | paste -sd ',' -
}
# Waits until $1 (a command) prints $2.
expect() {
    local i got=
    for i in $(seq 100); do
        got=$(eval "$1" 2>/dev/null || true)
        [ "$got" = "$2" ] && return 0
        sleep 0.2
    done
    fail "$1: expected '$2', got '$got'"
}

echo "== started without files, the manager opens with one tab"
start_player
manager_id 30 >/dev/null || fail "no manager window after starting without files"
sleep 1
db=$(store_path)
expect tabs_stored "Queue"
[ "$(tab_centres | wc -l)" = 1 ] || fail "tabs drawn: $(tab_centres | wc -l)"

echo "== Ctrl+N makes Playlist1; Add Files puts two files in it"
list_key ctrl+n
expect tabs_stored "Queue,Playlist1"
list_key ctrl+o
wait_window "Open" 20 >/dev/null || fail "Ctrl+O shows no Open dialog"
sleep 1
xdotool type --delay 20 "$PLUMORA_TEST_MEDIA\\"
xdotool key Return sleep 1
xdotool type --delay 20 '"alpha.wav" "beta.wav"'
xdotool key Return
expect "names_of Playlist1" "alpha,beta"

echo "== Ctrl+N makes Playlist2; files dragged onto its list are added"
list_key ctrl+n
expect tabs_stored "Queue,Playlist1,Playlist2"
manager_origin
rm -f "$media/drag.log"
drag_files_to $((MX + 280)) $((MY + 300)) gamma.wav delta.wav
expect "names_of Playlist2" "gamma,delta"
# Under Wine a drop description set on another process's data object does not reach
# it (the drop target's descriptions are tested in the program's own tests).
echo "drag source saw: $(paste -sd ';' "$media/drag.log")"

echo "== Playlist1 renamed in place"
[ "$(tab_centres | wc -l)" = 3 ] || fail "tabs drawn: $(tab_centres | wc -l)"
x=$(tab_x 1)
click_at "$x" $tab_y
sleep 0.5
xdotool click --repeat 2 --delay 80 1
sleep 1
xdotool type --delay 30 "  Morning  "
xdotool key Return
expect tabs_stored "Queue,Morning,Playlist2"

echo "== Playlist2 dragged in front of Morning"
manager_origin
drag $((MX + $(tab_x 2))) $((MY + tab_y)) $((MX + $(tab_x 1))) $((MY + tab_y))
expect tabs_stored "Queue,Playlist2,Morning"
import -window "$(manager_id)" "$shots/manager-tabs.png"

echo "== Morning's rows copied and pasted into Playlist2"
click_at "$(tab_x 2)" $tab_y
list_key ctrl+a ctrl+c
click_at "$(tab_x 1)" $tab_y
list_key ctrl+v
expect "names_of Playlist2" "gamma,delta,alpha,beta"
expect "names_of Morning" "alpha,beta"

echo "== a click on Title sorts Playlist2; Space queues it and it plays"
click_at 200 72
expect "names_of Playlist2" "alpha,beta,delta,gamma"
import -window "$(manager_id)" "$shots/manager-sorted.png"
list_key ctrl+a space
expect "names_of Queue" "alpha,beta,delta,gamma"
wait_window "alpha - Plumora" 30 >/dev/null || fail "the queue does not play alpha; titles: $(plumora_titles)"

echo "== Esc closes the manager and ends the program"
list_key Escape
wait_exit 30 || fail "Esc in the manager did not end the program"

echo "== after a restart everything is as it was left"
start_player
manager_id 30 >/dev/null || fail "no manager window after the restart"
sleep 2
[ "$(tab_centres | wc -l)" = 3 ] || fail "tabs drawn after the restart: $(tab_centres | wc -l)"
expect tabs_stored "Queue,Playlist2,Morning"
expect "names_of Playlist2" "alpha,beta,delta,gamma"
expect "names_of Morning" "alpha,beta"
expect "names_of Queue" "alpha,beta,delta,gamma"
import -window "$(manager_id)" "$shots/manager-restarted.png"
list_key Escape
wait_exit 30 || fail "Esc in the manager did not end the restarted program"

echo "== files dragged onto the puck replace the queue and play"
start_player "$(winpath beta.wav)"
wait_window "beta - Plumora" 30 >/dev/null || fail "no 'beta - Plumora'; titles: $(plumora_titles)"
puck=$(wait_window "beta - Plumora" 5)
eval "$(xdotool getwindowgeometry --shell "$puck")"
rm -f "$media/drag.log"
drag_files_to $((X + 54)) $((Y + 30)) gamma.wav delta.wav
wait_window "gamma - Plumora" 30 >/dev/null || fail "the dropped files do not play; titles: $(plumora_titles)"
expect "names_of Queue" "gamma,delta"
send_key "gamma - Plumora" Escape || fail "no puck to type into"
wait_exit 30 || fail "Esc on the puck did not end the program"
echo "ok"
