#!/usr/bin/env bash
set -euo pipefail
out=$1
ff() { ffmpeg -nostdin -loglevel error -y "$@"; }
# Silence keeps the files small; the length is what the tests look at.
ff -f lavfi -i "anullsrc=r=8000:cl=mono" -t 240 -c:a pcm_s16le "$out/four-minutes.wav"
ff -f lavfi -i "anullsrc=r=8000:cl=mono" -t 40 -c:a pcm_s16le "$out/forty.wav"
ff -f lavfi -i "anullsrc=r=8000:cl=mono" -t 1.5 -c:a pcm_s16le "$out/short.wav"
ff -f lavfi -i "anullsrc=r=8000:cl=mono" -t 40 -c:a pcm_s16le "$out/tracks.wav"
for i in $(seq 200); do echo "line $i of a text that no media filter can render"; done > "$out/notes.txt"
cat > "$out/tracks.cue" <<'CUE'
FILE "tracks.wav" WAVE
  TRACK 01 AUDIO
    TITLE "Short"
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    TITLE "Middle"
    INDEX 01 00:02:00
  TRACK 03 AUDIO
    TITLE "Last"
    INDEX 01 00:30:00
CUE
# A short clip with video, for what the video window passes to the player.
ffmpeg -nostdin -loglevel error -y -f lavfi -i "testsrc=size=160x120:rate=25:duration=20" \
    -f lavfi -i "sine=frequency=440:duration=20" -c:v mpeg4 -c:a libmp3lame -shortest "$out/clip.avi"
# Tagged, for what the system's media controls show.
ff -f lavfi -i "anullsrc=r=8000:cl=mono" -t 40 -metadata title="Night Drive" -metadata artist="The Testers" \
    -metadata album="Fixtures" -c:a pcm_s16le "$out/tagged.wav"
# With a cover picture, for the picture the system's media controls show.
ffmpeg -nostdin -loglevel error -y -f lavfi -i "testsrc=size=48x48:duration=1" -frames:v 1 "$out/cover.png"
ff -f lavfi -i "anullsrc=r=22050:cl=mono" -i "$out/cover.png" -map 0 -map 1 -t 40 -c:a libmp3lame -c:v copy \
    -disposition:v attached_pic -id3v2_version 3 -metadata title="Covered" "$out/cover.mp3"
# Half a second over whole seconds: counted from the exact position, the remaining
# time would change half a second after the elapsed time.
ff -f lavfi -i "anullsrc=r=8000:cl=mono" -t 40.5 -c:a pcm_s16le "$out/forty-and-a-half.wav"
