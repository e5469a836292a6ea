#!/usr/bin/env bash
# Benchmark, run by hand: the CPU time Plumora spends per minute of playing an MP3 with
# the puck shown, next to mpv (--no-video --ao=null) on the same file, and the time from
# start to the puck shown. Needs a build (tools/build); installs mpv if missing.
#   bench/playback.sh [seconds]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
command -v mpv >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mpv >/dev/null

work=$(mktemp -d /tmp/plumora-bench.XXXXXX)
export PLUMORA_TEST_ROOT=$work
source "$src/tools/wine-env.sh"
trap 'plumora_stop_display; WINEPREFIX="$work/run/prefix" wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
plumora_ensure_display "$work"
plumora_template_prefix "$work"
mkdir -p "$work/run"
plumora_clone_prefix "$work" "$work/run"
export WINEPREFIX=$work/run/prefix HOME=$work/run/home

ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=440:duration=$((seconds + 30))" -ac 2 -b:a 192k "$work/song.mp3"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# Warm the prefix once so the first-run costs of Wine are not counted.
wine "$src/build/bin/plumora.exe" -regext >/dev/null 2>&1 || true

start=$(date +%s.%N)
wine "$src/build/bin/plumora.exe" "Z:${work//\//\\}\\song.mp3" >/dev/null 2>&1 &
until xdotool search --name '^song - Plumora$' >/dev/null 2>&1; do sleep 0.02; done
shown=$(date +%s.%N)
pid=$(pgrep -f 'plumora.exe' | head -1)
server=$(pgrep -f "wineserver" | head -1)
sleep 2
p0=$(cpu_ticks "$pid"); s0=$(cpu_ticks "$server")
sleep "$seconds"
p1=$(cpu_ticks "$pid"); s1=$(cpu_ticks "$server")
xdotool search --name '^song - Plumora$' | head -1 | xargs -I{} xdotool windowfocus {} key Escape || true

m0=$(date +%s.%N)
mpv --no-video --ao=null --really-quiet --length="$((seconds + 2))" "$work/song.mp3" &
mpvpid=$!
sleep 2; q0=$(cpu_ticks "$mpvpid"); sleep "$seconds"; q1=$(cpu_ticks "$mpvpid")
wait "$mpvpid" 2>/dev/null || true

awk -v a="$start" -v b="$shown" 'BEGIN { printf "start to puck shown:            %.2f s\n", b - a }'
awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v hz="$hz" -v t="$seconds" 'BEGIN {
    printf "Plumora CPU per minute played:  %.2f s (program) + %.2f s (wineserver)\n", p / hz * 60 / t, s / hz * 60 / t }'
awk -v q=$((q1 - q0)) -v hz="$hz" -v t="$seconds" 'BEGIN {
    printf "mpv CPU per minute played:      %.2f s\n", q / hz * 60 / t }'
