#!/usr/bin/env bash
# Generates the clips the video tests play: one picture of four coloured quadrants
# (red, blue / green, yellow) in H.264 MP4, MPEG-4 AVI and WMV at different sizes, with
# a tone, long enough to keep playing through a test; and a sound-only file.
set -euo pipefail
out=$1
ff() { ffmpeg -nostdin -loglevel error -y "$@"; }

quad() {  # quad WIDTH HEIGHT: the four quadrants, each half the size
    local w=$(($1 / 2)) h=$(($2 / 2)) d=30
    echo "color=c=red:s=${w}x${h}:r=25:d=$d[a];color=c=blue:s=${w}x${h}:r=25:d=$d[b];" \
         "color=c=lime:s=${w}x${h}:r=25:d=$d[c];color=c=yellow:s=${w}x${h}:r=25:d=$d[d];" \
         "[a][b]hstack[top];[c][d]hstack[bottom];[top][bottom]vstack"
}
tone="sine=frequency=440:sample_rate=44100:duration=30"

ff -f lavfi -i "$(quad 640 360)" -f lavfi -i "$tone" -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$out/quad.mp4"
ff -f lavfi -i "$(quad 320 240)" -f lavfi -i "$tone" -c:v mpeg4 -q:v 2 -c:a libmp3lame -shortest "$out/quad.avi"
ff -f lavfi -i "$(quad 480 272)" -f lavfi -i "$tone" -c:v wmv2 -q:v 2 -c:a wmav2 -shortest "$out/quad.wmv"
ff -f lavfi -i "$tone" -c:a pcm_s16le "$out/tone.wav"
