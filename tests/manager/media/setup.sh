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
# Files that are not Windows Media but may be handed to its reader: the head of a DSD
# interchange file and of an old Monkey's Audio file, each followed by zeros.
python3 - "$out" <<'PY'
import struct, sys
out = sys.argv[1]
dff = b"FRM8" + struct.pack(">Q", 4 + 16) + b"DSD " + b"FVER" + struct.pack(">QI", 4, 0x01050000)
dff += b"PROP" + struct.pack(">Q", 4) + b"SND "
open(out + "/fake.dff", "wb").write(dff + bytes(4096))
ape = b"MAC " + struct.pack("<HH", 3950, 2000) + bytes(40)
open(out + "/fake.ape", "wb").write(ape + bytes(4096))
PY
# A Windows Media file without any metadata: only the platform reader opens it.
ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=440:duration=1" -map_metadata -1 \
    -fflags +bitexact -c:a wmav2 "$out/bare.wma"
# Files whose durations the headers give, with ffprobe's figures (durations.tsv): one
# of each way a duration is read, so that every kind of read runs through Win32 files.
python3 "$here/../../native/make_durations.py" "$out/durations" mp3_vbr_48k_stereo_xing_tags.mp3 \
    mp3_cbr_32k_stereo_tags.mp3 vorbis_44k_stereo.ogg opus_16k_mono.opus flac_44k_stereo.flac aac_44k_stereo.m4a \
    wma_44k_stereo.wma pcm_22k_stereo_rf64.wav pcm_44k_mono_info_after.wav mjpeg_ntsc.avi h264_vorbis.mkv
