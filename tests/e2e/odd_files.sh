#!/usr/bin/env bash
# Files that are not Windows Media, among good ones on the command line, freeze
# nothing: every path is stored, the first file plays, and the program ends when asked.
# So does a folder of files in formats the program does not know, broken or with
# headers that lead in circles. Queued files deleted, renamed, cut off, empty, or
# folders named like media files, are skipped when their turn comes. Past the odd
# files the program goes on to the next good one and still ends when asked.
set -euo pipefail
source "$(dirname "$0")/lib.bash"
trap kill_prefix EXIT

ff -f lavfi -i "sine=frequency=440:duration=30" -ac 2 -c:a pcm_s16le "$media/before.wav"
ff -f lavfi -i "sine=frequency=440:duration=2" -ac 2 -c:a pcm_s16le "$media/intro.wav"
ff -f lavfi -i "sine=frequency=550:duration=20" -ac 2 -c:a pcm_s16le "$media/after.wav"
# The head of a DSD interchange file and of an old Monkey's Audio file, each followed
# by zeros: the platform's Windows Media reader spins forever on both.
python3 - "$media" <<'PY'
import struct, sys
out = sys.argv[1]
dff = b"FRM8" + struct.pack(">Q", 4 + 16) + b"DSD " + b"FVER" + struct.pack(">QI", 4, 0x01050000)
dff += b"PROP" + struct.pack(">Q", 4) + b"SND "
open(out + "/odd.dff", "wb").write(dff + bytes(4096))
ape = b"MAC " + struct.pack("<HH", 3950, 2000) + bytes(40)
open(out + "/odd.ape", "wb").write(ape + bytes(4096))
PY
files=("$(winpath before.wav)" "$(winpath odd.dff)" "$(winpath odd.ape)" "$(winpath after.wav)")
titles_now() { plumora_titles | paste -sd '|' -; }

echo "== the first file plays; Esc while it plays ends the program"
start=$SECONDS
start_player "${files[@]}"
wait_window "before - Plumora" 30 >/dev/null ||
    fail "no 'before - Plumora' within 30 s (adding the files hangs?); titles: $(titles_now)"
echo "  playing after $((SECONDS - start)) s"
send_key "before - Plumora" Escape || fail "no window 'before - Plumora' to type into; titles: $(titles_now)"
wait_exit 20 || fail "Esc did not end the program within 20 s"

db=$(store_path)
stored=$(list_paths "$db" 1)
expected=$(printf '%s\n' "${files[@]}")
[ "$stored" = "$expected" ] || fail "queue holds:
$stored
expected:
$expected"

echo "== a folder of files in formats the program does not know, broken and looping ones among them"
mkdir -p "$media/odd"
python3 "$(dirname "$0")/make_odd_files.py" "$media/odd"
odd=("$(winpath intro.wav)")
for f in "$media"/odd/*; do odd+=("$(winpath "odd\\$(basename "$f")")"); done
start=$SECONDS
start_player "${odd[@]}"
wait_window "intro - Plumora" 30 >/dev/null ||
    fail "no 'intro - Plumora' within 30 s (adding the odd files hangs?); titles: $(titles_now)"
echo "  playing after $((SECONDS - start)) s"
send_key "intro - Plumora" Escape || fail "no window 'intro - Plumora' to type into; titles: $(titles_now)"
wait_exit 20 || fail "Esc did not end the program within 20 s"
stored=$(list_paths "$db" 1)
expected=$(printf '%s\n' "${odd[@]}")
[ "$stored" = "$expected" ] || fail "queue holds:
$stored
expected:
$expected"

echo "== queued files deleted, renamed or broken before their turn are skipped"
ff -f lavfi -i "sine=frequency=440:duration=1" -ac 2 -c:a pcm_s16le "$media/one.wav"
for f in gone moved; do ff -f lavfi -i "sine=frequency=500:duration=1" -ac 2 -c:a pcm_s16le "$media/$f.wav"; done
# An MP3 that stops decoding half-way: its second half is noise.
ff -f lavfi -i "sine=frequency=600:duration=2" -ac 2 "$media/cut-off.mp3"
python3 - "$media/cut-off.mp3" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
half = len(data) // 2
data[half:] = bytes((i * 131 + 7) % 256 for i in range(len(data) - half))
open(path, "wb").write(data)
PY
: >"$media/zero.mp3"
mkdir -p "$media/folder.mp3"
ff -f lavfi -i "sine=frequency=700:duration=1" -ac 2 -c:a pcm_s16le "$media/two.wav"
ff -f lavfi -i "sine=frequency=800:duration=30" -ac 2 -c:a pcm_s16le "$media/end.wav"
queued=()
for f in one.wav gone.wav moved.wav cut-off.mp3 zero.mp3 folder.mp3 two.wav end.wav; do queued+=("$(winpath "$f")"); done
start_player "${queued[@]}"
wait_window "one - Plumora" 30 >/dev/null || fail "no 'one - Plumora'; titles: $(titles_now)"
rm "$media/gone.wav"
mv "$media/moved.wav" "$media/moved-away.wav"
seen=()
for i in $(seq 300); do
    title=$(titles_now)
    if [ -n "$title" ] && { [ ${#seen[@]} -eq 0 ] || [ "${seen[-1]}" != "$title" ]; }; then
        seen+=("$title")
        echo "  now: $title"
    fi
    [ "$title" = "end - Plumora" ] && break
    sleep 0.1
done
[ "$title" = "end - Plumora" ] || fail "the queue did not reach 'end'; titles seen: ${seen[*]}"
case " ${seen[*]} " in *" two - Plumora "*) ;; *) fail "'two' was not played; titles seen: ${seen[*]}" ;; esac
send_key "end - Plumora" Escape || fail "no puck to type into"
wait_exit 20 || fail "Esc did not end the program within 20 s"
[ "$(list_paths "$db" 1)" = "$(printf '%s\n' "${queued[@]}")" ] || fail "queue: $(list_paths "$db" 1 | paste -sd ' ' -)"

echo "== past the odd files, Esc still ends the program"
files[0]=$(winpath intro.wav)
start_player "${files[@]}"
wait_window "intro - Plumora" 30 >/dev/null || fail "no 'intro - Plumora' on the second start; titles: $(titles_now)"
# The first file lasts 2 s; the DSD file's open never comes back and is given up on
# after the open limit (8 s), the old Monkey's Audio file fails at once.
seen=()
for i in $(seq 600); do
    title=$(titles_now)
    if [ ${#seen[@]} -eq 0 ] || [ "${seen[-1]}" != "$title" ]; then
        seen+=("$title")
        echo "  now: ${title:-(no title)}"
    fi
    [ "$title" = "after - Plumora" ] && break
    sleep 0.1
done
kill -0 "$player_pid" 2>/dev/null || fail "the program ended by itself; titles seen: ${seen[*]}"
[ "$title" = "after - Plumora" ] || fail "the queue did not get past the odd files; titles seen: ${seen[*]}"
title=$(titles_now)
[ -n "$title" ] || fail "no titled window to close; titles seen: ${seen[*]}; windows: $(xdotool search --name Plumora getwindowname %@ 2>/dev/null | paste -sd '|' -)"
send_key "$title" Escape || fail "no window '$title' to type into; titles seen: ${seen[*]}"
wait_exit 20 || fail "Esc did not end the program within 20 s after the odd files; titles seen: ${seen[*]}"
expected=$(printf '%s\n' "${files[@]}")
[ "$(list_paths "$db" 1)" = "$expected" ] || fail "queue after the second start: $(list_paths "$db" 1 | paste -sd ' ' -)"
echo "end-to-end odd files: all passed"
