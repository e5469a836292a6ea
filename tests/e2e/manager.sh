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
