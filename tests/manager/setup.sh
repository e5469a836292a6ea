#!/usr/bin/env bash
# Long enough that nothing ends by itself while a test steps through the queue.
set -euo pipefail
out=$1
ff() { ffmpeg -nostdin -loglevel error -y "$@"; }
for name in first second third live.take; do
    ff -f lavfi -i "anullsrc=r=8000:cl=mono" -t 40 -c:a pcm_s16le "$out/$name.wav"
done
# Sun audio: a file whose headers give the media reader no duration, so the player measures it.
ff -f lavfi -i "anullsrc=r=8000:cl=mono" -t 40 -c:a pcm_s16be "$out/measure.au"
ff -f lavfi -i "anullsrc=r=8000:cl=mono" -t 90 -c:a pcm_s16le "$out/album.wav"
for i in $(seq 0 9); do cp "$out/first.wav" "$out/song$i.wav"; done
cat > "$out/album.cue" <<'CUE'
FILE "album.wav" WAVE
  TRACK 01 AUDIO
    TITLE "One"
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    TITLE "Two"
    INDEX 01 01:00:00
CUE
# A tagged file, and a folder with a link that leads back up to it.
ff -f lavfi -i "anullsrc=r=44100:cl=mono" -t 3 -metadata title="Tagged Title" -metadata artist="Tag Artist" \
    -c:a flac "$out/tagged.flac"
mkdir -p "$out/loop/sub"
cp "$out/song0.wav" "$out/loop/a.wav"
cp "$out/song0.wav" "$out/loop/sub/b.wav"
ln -s .. "$out/loop/sub/up"
