#!/usr/bin/env bash
# The program plays files and CUE tracks in order to the end, and the keys typed into
# the puck do what they say.
set -euo pipefail
source "$(dirname "$0")/lib.bash"

ff -f lavfi -i "sine=frequency=440:duration=2" -ac 2 "$media/first.mp3"
ff -f lavfi -i "sine=frequency=550:duration=2" -ac 2 -c:a pcm_s16le "$media/second.wav"
ff -f lavfi -i "sine=frequency=660:duration=2" -ac 2 "$media/third.ogg"
ff -f lavfi -i "sine=frequency=330:duration=4" -ac 2 -c:a pcm_s16le "$media/album.wav"
printf 'PERFORMER "Band"\r\nFILE "album.wav" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE "Opening"\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    TITLE "Closing"\r\n    INDEX 01 00:02:00\r\n' > "$media/album.cue"
ff -f lavfi -i "sine=frequency=440:duration=60" -ac 1 "$media/long-one.mp3"
ff -f lavfi -i "sine=frequency=550:duration=60" -ac 1 "$media/long-two.mp3"

echo "== plays everything in order to the end"
start_player "$(winpath first.mp3)" "$(winpath second.wav)" "$(winpath third.ogg)" "$(winpath album.cue)"
seen=()
# Under load the files take longer than their 10 s; the limit only ends a run that
# never gets there.
end=$((SECONDS + 180))
while [ $SECONDS -lt $end ] && kill -0 "$player_pid" 2>/dev/null; do
    title=$(xdotool search --name ' - Plumora$' getwindowname 2>/dev/null | head -1 || true)
    if [ -n "$title" ] && { [ ${#seen[@]} -eq 0 ] || [ "${seen[-1]}" != "$title" ]; }; then
        seen+=("$title")
        echo "  now: $title"
    fi
    [ "$title" = "Closing - Plumora" ] && break
    sleep 0.1
done
expected=("first - Plumora" "second - Plumora" "third - Plumora" "Opening - Plumora" "Closing - Plumora")
[ "${seen[*]}" = "${expected[*]}" ] || fail "titles: ${seen[*]}"
puck=$(wait_window "Closing - Plumora")
# After the last track the player stops: the picture stands still.
wait_still "$puck" 60 || fail "still moving after the end"
xdotool windowfocus --sync "$puck" key Escape
wait_exit 20 || fail "Esc did not end the program"

echo "== keys"
start_player "$(winpath long-one.mp3)" "$(winpath long-two.mp3)"
puck=$(wait_window "long-one - Plumora") || fail "no puck"
xdotool windowfocus --sync "$puck"
wait_moving "$puck" 60 || fail "not playing"

xdotool key space
wait_still "$puck" 60 || fail "Space did not pause"

xdotool key space
wait_moving "$puck" 60 || fail "Space did not resume"

xdotool key alt+Right
wait_window "long-two - Plumora" 10 >/dev/null || fail "Alt+Right did not go to the next file"
puck=$(wait_window "long-two - Plumora")
xdotool windowfocus --sync "$puck" key alt+Left
wait_window "long-one - Plumora" 10 >/dev/null || fail "Alt+Left did not go back"
puck=$(wait_window "long-one - Plumora")

xdotool windowfocus --sync "$puck" key End
wait_still "$puck" 60 stopped || fail "End did not stop"
cp "$media/stopped-b.png" "${PLUMORA_E2E_SHOTS:-$media}/puck-stopped.png" 2>/dev/null || true

xdotool windowfocus --sync "$puck" key Escape
wait_exit 20 || fail "Esc did not end the program"
echo "end-to-end puck: all passed"
