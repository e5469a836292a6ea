#!/usr/bin/env bash
# Writes the tag test media into $1: the corpus with its manifest, plus files for the
# media-information cases.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$1
python3 "$here/make_corpus.py" "$out"
cp "$out/plain.mp3" "$out/live.take.mp3"
cp "$out/ff_id3v24_world.mp3" "$out/Grüße – 東京.mp3"
printf 'not a media file\n' > "$out/notes.txt"
