#!/usr/bin/env bash
# Soak: many item transitions in a row (short files, the tracks of a CUE sheet of one
# file and a short video, whose window opens and closes each time), with repeat and
# shuffle on. The program's handle count, GDI and USER object counts and private bytes,
# measured from outside (proccounts.exe) at every tenth of the run, must not grow
# steadily: from the second tenth to the end they grow by no more than what the
# platform itself keeps of every filter graph (measured first on the same files), and
# the program's windows and GDI and USER objects not at all, within a margin.
#   PLUMORA_SOAK_TRANSITIONS (default 100; by hand: 1000) sets the length of the run.
set -euo pipefail
source "$(dirname "$0")/lib.bash"
trap kill_prefix EXIT

total=${PLUMORA_SOAK_TRANSITIONS:-100}
step=$(( total / 10 > 0 ? total / 10 : 1 ))

files=()
for spec in a:330:0.2 b:370:0.3 c:415:0.4 d:466:0.5 e:523:0.25 f:587:0.35; do
    IFS=: read -r name freq length <<<"$spec"
    ff -f lavfi -i "sine=frequency=$freq:duration=$length" -ac 2 -c:a pcm_s16le "$media/$name.wav"
    files+=("$(winpath "$name.wav")")
done
ff -f lavfi -i "sine=frequency=440:duration=2" -ac 2 -c:a pcm_s16le "$media/album.wav"
{
    printf 'PERFORMER "Band"\r\nFILE "album.wav" WAVE\r\n'
    for t in 1 2 3 4 5; do
        printf '  TRACK %02d AUDIO\r\n    TITLE "Track %d"\r\n    INDEX 01 00:%02d:%02d\r\n' \
            "$t" "$t" $(( (t - 1) * 4 / 10 )) $(( (t - 1) * 4 % 10 * 75 / 10 ))
    done
} >"$media/album.cue"
files+=("$(winpath album.cue)")
ff -f lavfi -i "testsrc=size=160x120:rate=25:duration=0.5" -f lavfi -i "sine=frequency=660:duration=0.5" \
    -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$media/clip.mp4"
files+=("$(winpath clip.mp4)")

# Repeat the whole queue, shuffle, and VMR-9 (EVR fails when its graph runs under Wine).
for value in "Repeat 2" "Shuffle 1" "VidRenderer 1"; do
    set -- $value
    wine reg add 'HKCU\Software\Plumora' /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1
done

echo "== what the platform keeps of every graph it builds on these files"
wine "$PLUMORA_PROCCOUNTS" --baseline 12 "$(winpath a.wav)" "$(winpath album.wav)" "$(winpath clip.mp4)" \
    2>/dev/null | tr -d '\r' | tee "$media/baseline.txt"
kill_prefix
[ -s "$media/baseline.txt" ] || fail "no baseline figures"

echo "== $total transitions, figures every $step"
start=$SECONDS
# The program's own output, with the platform's error messages, is kept to be shown
# should it end badly.
export PLUMORA_E2E_LOG=$media/program.log
WINEDEBUG=-all,err+all start_player "${files[@]}"
wine "$PLUMORA_PROCCOUNTS" "$total" "$step" 2>/dev/null | while read -r line; do
    line=${line%$'\r'}
    # The Wine process as Linux sees it, for the record.
    rss=$(awk '/^VmRSS/ { print $2 * 1024 }' "/proc/$player_pid/status" 2>/dev/null || echo 0)
    fds=$(ls "/proc/$player_pid/fd" 2>/dev/null | wc -l)
    echo "$line rss $rss fds $fds seconds $((SECONDS - start))"
done | tee "$media/figures.txt"
lines=$(wc -l <"$media/figures.txt")
[ "$lines" -ge 10 ] || fail "only $lines of 10 measurements: the program ended or stopped moving on"
kill -0 "$player_pid" 2>/dev/null || fail "the program ended during the run"

python3 - "$media/figures.txt" "$media/baseline.txt" <<'PY'
import sys
def read(path):
    rows = []
    for line in open(path):
        words = line.split()[1:] if line.startswith("baseline") else line.split()
        rows.append({words[i]: int(words[i + 1]) for i in range(0, len(words) - 1, 2)})
    return rows
rows = read(sys.argv[1])
graph = read(sys.argv[2])[0]
base, last = rows[1], rows[-1]
steps = last["transitions"] - base["transitions"]
# A transition opens at most one graph, and under Wine 8 every graph leaves handles and
# memory behind in the platform itself (the baseline): the program may grow by that
# much per transition and a little more, never by more. Windows, GDI and USER objects
# are the program's own: a few come and go with the item that happens to play.
limits = {
    "handles": graph["handles"] * steps * 1.1 + 20,
    "private": max(graph["private"], 0) * steps * 1.25 + (8 << 20),
    "gdi": base["gdi"] * 0.1 + 10,
    "user": base["user"] * 0.1 + 10,
    "windows": 3,
}
bad = []
for key, limit in limits.items():
    growth = last[key] - base[key]
    print("  %s: %+d over %d transitions (limit %+d)" % (key, growth, steps, limit))
    if growth > limit:
        bad.append(key)
if bad:
    print("FAILED: steady growth of %s" % ", ".join(bad), file=sys.stderr)
    sys.exit(1)
print("  stable from transition %d to %d" % (base["transitions"], last["transitions"]))
PY
send_key_titled Escape || fail "no titled window to type Esc into at the end"
wait_exit 30 || fail "Esc did not end the program after the run"
rc=0
wait "$player_pid" || rc=$?
if [ "$rc" != 0 ]; then
    echo "== the end of the program's output" >&2
    tail -n 30 "$PLUMORA_E2E_LOG" >&2
    fail "the program ended with status $rc after the run"
fi
echo "end-to-end soak: all passed"
