#!/usr/bin/env python3
"""Writes media files of every format whose duration the tag reader takes from the
headers, and the duration ffprobe gives each one.

    make_durations.py OUT [NAME...]    the test files, or only those named
    make_durations.py --seeds OUT      very short ones (up to 12000 bytes), as seeds for
                                       the fuzz target (tests/native/corpus/fuzz_tags,
                                       named dur_*)

Audio and video come from ffmpeg (a sine tone, a test picture); the tags around the
audio of some MP3 files and the WAVE chunk after the audio come from the small writers
below.

OUT/durations.tsv has one line per file, tab-separated:
    file  reference  tolerance  ffprobe  how
reference and ffprobe are seconds; tolerance is seconds, or a percentage of the
reference when it ends in "%". ffprobe is the container duration ffprobe reports. The
reference is that too, except for two kinds of MP3 files, whose reference is the length
ffprobe decodes (the sum of its decoded frames): those whose LAME tag gives the encoder
delay and padding, which ffprobe's container duration counts and the reader leaves
out; and variable-rate ones without a frame count, for which ffprobe's container
duration is an estimate from one frame's bit rate.
"""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

EXACT = "0.05"  # seconds
ESTIMATE = "1%"  # of the reference, for a duration from the bit rate of a constant-rate stream
VARIABLE_ESTIMATE = "2%"  # from the average bit rate of the first frames of a variable-rate stream


def probe(path, *args):
    out = subprocess.run(["ffprobe", "-v", "error", "-of", "json"] + list(args) + [path], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)


def container_duration(path):
    return float(probe(path, "-show_entries", "format=duration")["format"]["duration"])


def decoded_duration(path):
    """The length of the audio ffprobe decodes, encoder delay and padding dropped."""
    info = probe(path, "-select_streams", "a:0", "-show_entries", "frame=nb_samples:stream=sample_rate")
    rate = int(info["streams"][0]["sample_rate"])
    return sum(int(f["nb_samples"]) for f in info["frames"]) / rate


def has_lame_tag(data):
    """Whether the first frame of an MP3 holds a Xing or Info header with an encoder
    tag that gives delay and padding."""
    for marker in (b"Xing", b"Info"):
        at = data.find(marker, 0, 4096)
        if at >= 0:
            return any(data.find(v, at, at + 200) >= 0 for v in (b"LAME", b"Lavf", b"Lavc"))
    return False


# ---------------------------------------------------------------- tags around the audio

def synchsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def id3v2_with_picture(picture_size):
    def frame(fid, payload):
        return fid.encode() + struct.pack(">I", len(payload)) + b"\x00\x00" + payload
    body = frame("TIT2", b"\x00Around the audio") + frame("APIC", b"\x00image/png\x00\x03\x00" + b"p" * picture_size)
    return b"ID3\x03\x00\x00" + synchsafe(len(body)) + body


def ape_tag():
    item = struct.pack("<II", 5, 0) + b"Title\x00Tail!"
    size = len(item) + 32

    def block(is_header):
        return b"APETAGEX" + struct.pack("<IIII", 2000, size, 1, 0x80000000 | (0x20000000 if is_header else 0)) + \
            b"\x00" * 8
    return block(True) + item + block(False)


def id3v1():
    return b"TAG" + b"Tail title".ljust(30, b"\x00") + b"\x00" * 94 + b"\xff"


def wave_info_after_audio(data):
    """The WAVE file with a LIST INFO chunk after its data chunk."""
    value = b"After the audio\x00"
    info = b"INFO" + b"INAM" + struct.pack("<I", len(value)) + value
    chunk = b"LIST" + struct.pack("<I", len(info)) + info
    out = data + chunk
    return out[:4] + struct.pack("<I", len(out) - 8) + out[8:]


# ---------------------------------------------------------------- the cases

AUDIO = "sine=f=440:d=%g"
VIDEO = "testsrc=size=96x64:rate=%s:d=%g"

# name, seconds, inputs ("a" audio, "v:RATE" video), output arguments, wrapper.
CASES = [
    # MP3: an Info frame (CBR) or a Xing frame (VBR) with a LAME tag, or neither.
    ("mp3_cbr_44k_stereo_info.mp3", 3.3, "a", ["-ar", "44100", "-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"], None),
    ("mp3_vbr_22k_mono_xing.mp3", 4.1, "a", ["-ar", "22050", "-ac", "1", "-c:a", "libmp3lame", "-q:a", "4"], None),
    ("mp3_vbr_48k_stereo_xing_tags.mp3", 2.7, "a", ["-ar", "48000", "-ac", "2", "-c:a", "libmp3lame", "-q:a", "2", "-id3v2_version", "0"],
     "around"),
    ("mp3_vbr_24k_stereo_xing.mp3", 5.2, "a", ["-ar", "24000", "-ac", "2", "-c:a", "libmp3lame", "-q:a", "6"], None),
    ("mp3_cbr_8k_mono.mp3", 6.0, "a",
     ["-ar", "8000", "-ac", "1", "-c:a", "libmp3lame", "-b:a", "16k", "-write_xing", "0"], None),
    ("mp3_cbr_32k_stereo_tags.mp3", 4.4, "a",
     ["-ar", "32000", "-ac", "2", "-c:a", "libmp3lame", "-b:a", "96k", "-write_xing", "0", "-id3v2_version", "0"], "around"),
    ("mp3_vbr_44k_stereo.mp3", 3.9, "a",
     ["-ar", "44100", "-ac", "2", "-c:a", "libmp3lame", "-q:a", "5", "-write_xing", "0"], None),
    ("mp2_cbr_48k_stereo.mp2", 3.3, "a", ["-ar", "48000", "-ac", "2", "-c:a", "mp2", "-b:a", "192k"], None),
    # FLAC, and FLAC, Vorbis, Opus and Speex in Ogg.
    ("flac_44k_stereo.flac", 3.3, "a", ["-ar", "44100", "-ac", "2", "-c:a", "flac"], None),
    ("flac_96k_mono_24bit.flac", 2.2, "a", ["-ar", "96000", "-ac", "1", "-c:a", "flac", "-sample_fmt", "s32"], None),
    ("flac_8k_mono.flac", 5.5, "a", ["-ar", "8000", "-ac", "1", "-c:a", "flac"], None),
    ("vorbis_44k_stereo.ogg", 3.3, "a", ["-ar", "44100", "-ac", "2", "-c:a", "libvorbis", "-q:a", "3"], None),
    ("vorbis_22k_mono.ogg", 4.7, "a", ["-ar", "22050", "-ac", "1", "-c:a", "libvorbis", "-q:a", "0"], None),
    ("opus_48k_stereo.opus", 3.3, "a", ["-ar", "48000", "-ac", "2", "-c:a", "libopus", "-b:a", "64k"], None),
    ("opus_16k_mono.opus", 2.9, "a", ["-ar", "16000", "-ac", "1", "-c:a", "libopus", "-b:a", "16k"], None),
    ("flac_in_ogg_44k_stereo.oga", 3.3, "a", ["-ar", "44100", "-ac", "2", "-c:a", "flac", "-f", "ogg"], None),
    ("speex_16k_mono.spx", 3.1, "a", ["-ar", "16000", "-ac", "1", "-c:a", "libspeex"], None),
    # MP4 and QuickTime: the movie header after the media data, or before it.
    ("aac_44k_stereo.m4a", 3.3, "a", ["-ar", "44100", "-ac", "2", "-c:a", "aac", "-b:a", "96k"], None),
    ("aac_22k_mono_faststart.m4a", 4.2, "a",
     ["-ar", "22050", "-ac", "1", "-c:a", "aac", "-b:a", "32k", "-movflags", "+faststart"], None),
    ("h264_aac.m4v", 2.0, "av:25", ["-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-b:a", "48k", "-f", "ipod"],
     None),
    ("mpeg4_pcm.mov", 2.4, "av:30", ["-c:v", "mpeg4", "-c:a", "pcm_s16le", "-ar", "48000"], None),
    ("h264_only.mp4", 3.0, "v:24", ["-c:v", "libx264", "-preset", "ultrafast"], None),
    # ASF.
    ("wma_44k_stereo.wma", 3.3, "a", ["-ar", "44100", "-ac", "2", "-c:a", "wmav2", "-b:a", "64k"], None),
    ("wma_22k_mono.wma", 5.1, "a", ["-ar", "22050", "-ac", "1", "-c:a", "wmav1", "-b:a", "32k"], None),
    ("wmv_wma.wmv", 2.5, "av:25", ["-c:v", "wmv2", "-c:a", "wmav2", "-b:a", "64k"], None),
    # WAVE: plain PCM, WAVE_FORMAT_EXTENSIBLE (24 bits, six channels), float, RF64.
    ("pcm_44k_stereo.wav", 3.3, "a", ["-ar", "44100", "-ac", "2", "-c:a", "pcm_s16le"], None),
    ("pcm_8k_mono_u8.wav", 4.9, "a", ["-ar", "8000", "-ac", "1", "-c:a", "pcm_u8"], None),
    ("pcm_96k_stereo_24bit.wav", 2.1, "a", ["-ar", "96000", "-ac", "2", "-c:a", "pcm_s24le"], None),
    ("pcm_48k_6ch.wav", 2.6, "a", ["-ar", "48000", "-ac", "6", "-c:a", "pcm_s16le"], None),
    ("float_32k_mono.wav", 3.7, "a", ["-ar", "32000", "-ac", "1", "-c:a", "pcm_f32le"], None),
    ("pcm_22k_stereo_rf64.wav", 3.3, "a", ["-ar", "22050", "-ac", "2", "-c:a", "pcm_s16le", "-rf64", "always"], None),
    ("pcm_44k_mono_info_after.wav", 2.8, "a", ["-ar", "44100", "-ac", "1", "-c:a", "pcm_s16le"], "info_after"),
    # AIFF.
    ("pcm_44k_stereo.aiff", 3.3, "a", ["-ar", "44100", "-ac", "2", "-c:a", "pcm_s16be"], None),
    ("pcm_11k_mono.aiff", 4.0, "a", ["-ar", "11025", "-ac", "1", "-c:a", "pcm_s16be"], None),
    # AVI.
    ("mpeg4_mp3.avi", 3.0, "av:25", ["-c:v", "mpeg4", "-c:a", "libmp3lame", "-b:a", "64k", "-ar", "44100"], None),
    ("mjpeg_ntsc.avi", 2.0, "v:30000/1001", ["-c:v", "mjpeg", "-q:v", "8"], None),
    # Matroska and WebM.
    ("h264_vorbis.mkv", 3.3, "av:25", ["-c:v", "libx264", "-preset", "ultrafast", "-c:a", "libvorbis"], None),
    ("vp8_opus.webm", 2.2, "av:30", ["-c:v", "libvpx", "-b:v", "100k", "-c:a", "libopus", "-b:a", "32k"], None),
    ("flac_only.mka", 4.6, "a", ["-ar", "44100", "-ac", "2", "-c:a", "flac"], None),
]


def make(name, seconds, inputs, args, tmp):
    path = os.path.join(tmp, name)
    cmd = ["ffmpeg", "-v", "error", "-y"]
    kinds, _, rate = inputs.partition(":")
    if "v" in kinds:
        cmd += ["-f", "lavfi", "-i", VIDEO % (rate, seconds)]
    if "a" in kinds:
        cmd += ["-f", "lavfi", "-i", AUDIO % seconds]
    cmd += ["-fflags", "+bitexact", "-flags", "+bitexact", "-map_metadata", "-1"] + args
    subprocess.run(cmd + [path], check=True)
    return path


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("names", nargs="*", help="write only these cases")
    ap.add_argument("--seeds", action="store_true", help="write short files as fuzz seeds, without the manifest")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="durations-")
    rows = []
    try:
        for name, seconds, inputs, ffargs, wrap in CASES:
            if args.names and name not in args.names:
                continue
            path = make(name, 0.1 if args.seeds else seconds, inputs, ffargs, tmp)
            probed = container_duration(path)
            with open(path, "rb") as f:
                data = f.read()
            if name.endswith(".mp3") and has_lame_tag(data):
                reference, tolerance, how = decoded_duration(path), EXACT, "decoded"
            elif name.endswith(".mp3") and "-q:a" in ffargs:
                reference, tolerance, how = decoded_duration(path), VARIABLE_ESTIMATE, "decoded, variable rate"
            elif name.endswith((".mp3", ".mp2")):
                reference, tolerance, how = probed, ESTIMATE, "ffprobe, from the bit rate"
            else:
                reference, tolerance, how = probed, EXACT, "ffprobe"
            # The tags change the file, not the audio: the reference is the bare audio's.
            if wrap == "around":
                data = id3v2_with_picture(90000) + data + ape_tag() + id3v1()
            elif wrap == "info_after":
                data = wave_info_after_audio(data)
            with open(os.path.join(args.out, name), "wb") as f:
                f.write(data)
            rows.append((name, "%.6f" % reference, tolerance, "%.6f" % probed, how))
    finally:
        shutil.rmtree(tmp)
    if args.seeds:
        for name in os.listdir(args.out):
            if os.path.getsize(os.path.join(args.out, name)) > 12000:
                os.remove(os.path.join(args.out, name))
        return
    with open(os.path.join(args.out, "durations.tsv"), "w", newline="\n") as f:
        for row in rows:
            f.write("\t".join(row) + "\n")


if __name__ == "__main__":
    sys.exit(main())
