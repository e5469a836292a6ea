#!/usr/bin/env bash
# Paths in Chinese, Arabic and emoji (characters beyond the basic plane) and paths
# longer than 260 characters, given on the command line, in a CUE sheet and dropped on
# the puck: each is stored with its exact path and played under its own title. The
# titles are read inside Wine (proccounts.exe --titles), which prints them as UTF-8.
set -euo pipefail
source "$(dirname "$0")/lib.bash"
trap kill_prefix EXIT

tone() { # folder name frequency seconds
    mkdir -p "$media/$1"
    ff -f lavfi -i "sine=frequency=$3:duration=$4" -ac 2 -c:a pcm_s16le "$media/$1/$2.wav"
}
# Windows path of a file under the media folder, given with forward slashes.
wp() { winpath "${1//\//\\}"; }

chinese="中文歌曲" arabic="موسيقى عربية" emoji="emoji 🎵 folder"
long="long-$(printf 'a%.0s' $(seq 100))/deeper-$(printf 'b%.0s' $(seq 100))/deepest-$(printf 'c%.0s' $(seq 60))"
tone "$chinese" "夜曲" 330 2
tone "$arabic" "أغنية" 370 2
tone "$emoji" "song 🎸" 415 2
tone "$long" "long one" 466 2
tone "$chinese" "末尾" 523 30
tone "$long" "long end" 587 30
[ "$(wp "$long/long one.wav" | wc -c)" -gt 261 ] || fail "the long path is not longer than 260 characters"

# Prints the titles the program shows, one a line, until $1 came or none for $2 s.
titles() { wine "$PLUMORA_PROCCOUNTS" --titles "$1" "$2" 2>/dev/null | tr -d '\r' || true; }

db=$(store_path)

echo "== from the command line"
given=("$(wp "$chinese/夜曲.wav")" "$(wp "$arabic/أغنية.wav")" "$(wp "$emoji/song 🎸.wav")" "$(wp "$long/long one.wav")"
    "$(wp "$chinese/末尾.wav")")
start_player "${given[@]}"
titles 5 20 >"$media/seen.txt"
cat "$media/seen.txt" | sed 's/^/  now: /'
[ "$(cat "$media/seen.txt")" = "$(printf '%s\n' "夜曲" "أغنية" "song 🎸" "long one" "末尾")" ] ||
    fail "titles played: $(paste -sd '|' "$media/seen.txt")"
[ "$(list_paths "$db" 1)" = "$(printf '%s\n' "${given[@]}")" ] || fail "queue: $(list_paths "$db" 1)"
kill_prefix
wait_exit 20 || fail "the program did not end"

echo "== from CUE sheets"
printf '\xef\xbb\xbfTITLE "专辑"\r\nFILE "%s" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE "第一首"\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    TITLE "الثانية 🎹"\r\n    INDEX 01 00:01:00\r\n' \
    "夜曲.wav" >"$media/$chinese/专辑 🎶.cue"
printf 'FILE "%s" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE "far away"\r\n    INDEX 01 00:00:00\r\n' \
    "long end.wav" >"$media/$long/album.cue"
start_player "$(wp "$chinese/专辑 🎶.cue")" "$(wp "$long/album.cue")"
titles 3 20 >"$media/seen.txt"
sed 's/^/  now: /' "$media/seen.txt"
[ "$(cat "$media/seen.txt")" = "$(printf '%s\n' "第一首" "الثانية 🎹" "far away")" ] ||
    fail "titles played: $(paste -sd '|' "$media/seen.txt")"
[ "$(list_paths "$db" 1)" = "$(printf '%s\n' "$(wp "$chinese/夜曲.wav")" "$(wp "$chinese/夜曲.wav")" "$(wp "$long/long end.wav")")" ] ||
    fail "queue: $(list_paths "$db" 1)"
kill_prefix
wait_exit 20 || fail "the program did not end"

echo "== dropped on the puck"
start_player "$(wp "$chinese/末尾.wav")"
puck=
for i in $(seq 300); do
    puck=$(xdotool search --name ' - Plumora$' 2>/dev/null | head -1) && [ -n "$puck" ] && break
    sleep 0.1
done
[ -n "$puck" ] || fail "no puck"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$puck")"
dropped=("$(wp "$arabic/أغنية.wav")" "$(wp "$emoji/song 🎸.wav")" "$(wp "$long/long one.wav")" "$(wp "$long/long end.wav")")
printf '%s\n' "${dropped[@]}" >"$media/dropped.txt"
rm -f "$media/drag.log"
titles 5 30 >"$media/seen.txt" &
watcher=$!
drag_files_to $((X + 54)) $((Y + 30)) "@$(winpath dropped.txt)"
wait "$watcher" || true
sed 's/^/  now: /' "$media/seen.txt"
[ "$(cat "$media/seen.txt")" = "$(printf '%s\n' "末尾" "أغنية" "song 🎸" "long one" "long end")" ] ||
    fail "titles played: $(paste -sd '|' "$media/seen.txt")"
[ "$(list_paths "$db" 1)" = "$(printf '%s\n' "${dropped[@]}")" ] || fail "queue: $(list_paths "$db" 1)"
send_key "long end - Plumora" Escape || fail "no puck to type into"
wait_exit 20 || fail "Esc did not end the program"
echo "end-to-end unicode paths: all passed"
