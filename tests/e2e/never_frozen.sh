#!/usr/bin/env bash
# The player never freezes: a video that has looped under Repeat ends at Esc within
# five seconds; a queue of broken media, with Next pressed every second, plays through
# to its last entry while the program's windows answer within a second all along.
set -euo pipefail
source "$(dirname "$0")/lib.bash"
trap kill_prefix EXIT

wine reg add 'HKCU\Software\Plumora' /v VidRenderer /t REG_DWORD /d 1 /f >/dev/null 2>&1

# Seconds, with tenths, since the epoch.
now() { date +%s.%N | cut -c1-14; }
# Waits for the program to end, at most $1 seconds; prints how long it took.
timed_exit() {
    local t0 i
    t0=$(now)
    for i in $(seq $(( $1 * 20 ))); do
        if ! kill -0 "$player_pid" 2>/dev/null; then
            echo "$(now) - $t0" | bc
            return 0
        fi
        sleep 0.05
    done
    return 1
}

echo "== a short video looped under Repeat, then Esc"
# Half a second each of red, green and blue: red again after another colour means the
# video has come back to its start.
ff -f lavfi -i "color=red:size=320x240:rate=25:duration=0.5" -f lavfi -i "color=lime:size=320x240:rate=25:duration=0.5" \
    -f lavfi -i "color=blue:size=320x240:rate=25:duration=0.5" -f lavfi -i "sine=frequency=440:duration=1.5" \
    -filter_complex "[0:v][1:v][2:v]concat=n=3:v=1:a=0[v]" -map "[v]" -map 3:a -c:v mpeg4 -c:a libmp3lame "$media/loop.avi"
for mode in 1 2; do
    wine reg add 'HKCU\Software\Plumora' /v Repeat /t REG_DWORD /d "$mode" /f >/dev/null 2>&1
    start_player "$(winpath loop.avi)"
    # The puck carries the same name: the video window is the larger one.
    video=
    for i in $(seq 300); do
        video=$(largest_window "loop - Plumora")
        [ -n "$video" ] && [ "$(window_width "$video")" -gt 200 ] && break
        video=
        sleep 0.1
    done
    [ -n "$video" ] || fail "repeat $mode: no video window"
    seen=
    looped=
    for i in $(seq 300); do
        c=$(centre_colour "$video")
        case "$seen:$c" in
            :red) seen=red ;;
            red:green | red:blue) seen=other ;;
            other:red) looped=1; break ;;
        esac
        sleep 0.05
    done
    [ -n "$looped" ] || fail "repeat $mode: the video did not come back to its start (seen: ${seen:-nothing})"
    sleep 1
    send_key "loop - Plumora" Escape || fail "repeat $mode: no window to type Esc into"
    took=$(timed_exit 5) || fail "repeat $mode: the program did not end within 5 s of Esc"
    wait "$player_pid" && status=0 || status=$?
    [ "$status" = 0 ] || fail "repeat $mode: the program ended with status $status"
    echo "  repeat $mode: ended $took s after Esc"
done
wine reg add 'HKCU\Software\Plumora' /v Repeat /t REG_DWORD /d 0 /f >/dev/null 2>&1

echo "== broken media, Next every second"
mkdir -p "$media/broken"
python3 "$(dirname "$0")/make_odd_files.py" "$media/broken"
ff -f lavfi -i "sine=frequency=440:duration=2" -ac 2 -c:a pcm_s16le "$media/first.wav"
ff -f lavfi -i "sine=frequency=550:duration=30" -ac 2 -c:a pcm_s16le "$media/last.wav"
queue=("$(winpath first.wav)")
for f in "$media"/broken/*; do queue+=("$(winpath "broken\\$(basename "$f")")"); done
queue+=("$(winpath last.wav)")
echo "  ${#queue[@]} entries"
rm -f "$media/stop-ping"
start_player "${queue[@]}"
wait_window "first - Plumora" 30 >/dev/null || fail "no 'first - Plumora'"
wine "$PLUMORA_PING" 300 "$PLUMORA_TEST_MEDIA\\stop-ping" >"$media/ping.txt" 2>/dev/null &
ping_pid=$!
reached=
seen=()
for second in $(seq 240); do
    title=$(xdotool search --name '^(Plumora|.* - Plumora)$' getwindowname %@ 2>/dev/null | head -1 || true)
    if [ ${#seen[@]} -eq 0 ] || [ "${seen[-1]}" != "$title" ]; then seen+=("$title"); fi
    if [ "$title" = "last - Plumora" ]; then reached=1; break; fi
    id=$(xdotool search --onlyvisible --name '^(Plumora|.* - Plumora)$' 2>/dev/null | head -1 || true)
    [ -n "$id" ] && key_into_window "$id" Next || true
    sleep 1
done
touch "$media/stop-ping"
wait "$ping_pid" && ping_status=0 || ping_status=$?
echo "  $(tr -d '\r' <"$media/ping.txt" | tail -1)"
[ -n "$reached" ] || fail "the queue did not reach its last entry; titles seen: ${seen[*]}"
[ "$ping_status" = 0 ] || fail "a window did not answer within a second: $(tr -d '\r' <"$media/ping.txt" | head -5)"
echo "  reached the last entry after ${#seen[@]} titles"
send_key "last - Plumora" Escape || fail "no puck to type Esc into"
took=$(timed_exit 5) || fail "the program did not end within 5 s of Esc after the broken media"
echo "  ended $took s after Esc"
echo "end-to-end never frozen: all passed"
