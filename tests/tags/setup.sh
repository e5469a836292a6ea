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
# Files whose durations the headers give, with ffprobe's figures (durations.tsv): one
# of each way a duration is read, so that every kind of read runs through Win32 files.
python3 "$here/../native/make_durations.py" "$out/durations" mp3_vbr_48k_stereo_xing_tags.mp3 \
    mp3_cbr_32k_stereo_tags.mp3 vorbis_44k_stereo.ogg opus_16k_mono.opus flac_44k_stereo.flac aac_44k_stereo.m4a \
    wma_44k_stereo.wma pcm_22k_stereo_rf64.wav pcm_44k_mono_info_after.wav mjpeg_ntsc.avi h264_vorbis.mkv
