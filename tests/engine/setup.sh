#!/usr/bin/env bash
# Generates the media the engine tests open: the same three-second tone in several
# audio formats, copies under names that test the extension rule, a clip with video
# and a file that no filter can render.
set -euo pipefail
out=$1
ff() { ffmpeg -nostdin -loglevel error -y "$@"; }

ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=3" -ac 2 -c:a pcm_s16le "$out/tone.wav"
ff -i "$out/tone.wav" -c:a libmp3lame -b:a 128k "$out/tone.mp3"
ff -i "$out/tone.wav" -c:a libvorbis "$out/tone.ogg"
ff -i "$out/tone.wav" -c:a flac "$out/tone.flac"
ff -i "$out/tone.wav" -c:a aac "$out/tone.m4a"
ff -i "$out/tone.wav" -c:a wmav2 "$out/tone.wma"
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=0.5" -c:a pcm_s16le "$out/short.wav"

cp "$out/tone.mp3" "$out/song.MP3"
cp "$out/tone.wav" "$out/song.mp3.wav"
cp "$out/tone.wav" "$out/wavesong"

ff -f lavfi -i "testsrc=size=320x240:rate=25:duration=3" \
   -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=3" \
   -c:v mpeg4 -c:a libmp3lame -shortest "$out/clip.avi"
ff -f lavfi -i "testsrc=size=320x240:rate=25:duration=3" -c:v mpeg4 "$out/silent.avi"

# Text: no parser or decoder takes it.
for i in $(seq 200); do echo "line $i of a text that no media filter can render"; done > "$out/notes.txt"
head -c 65536 /dev/urandom > "$out/noise.bin"
