#!/usr/bin/env python3
"""Adds to a corpus that tests/manager/media/make_corpus.py wrote the files of the
layouts TagLib reads beyond the common ones, and their lines to its manifest:

    make_tag_cases.py OUT

- tracker modules (MOD, S3M, XM, IT), whose title is their only tag;
- an ID3v2 tag behind bytes that belong to no tag, before MPEG audio;
- an ID3v2 tag whose frame runs past the end of the cut file, which is dropped.
"""
import os
import shutil
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "manager", "media"))
import make_corpus  # noqa: E402

LATIN1_TITLE = "Grüße aus Köln"


def field(text, n):
    return text.encode("latin-1")[:n].ljust(n, b"\x00")


def mod(title, signature):
    """ProTracker layout: title, 31 sample headers, song length, restart byte, order
    table, signature, then one pattern of 64 rows of 4 channels."""
    samples = b"".join(field("sample %d" % i, 22) + struct.pack(">HBBHH", 0, 0, 64, 0, 1) for i in range(31))
    return field(title, 20) + samples + bytes([1, 127]) + bytes(128) + signature + bytes(64 * 4 * 4)


def s3m(title):
    """Scream Tracker 3: the title, its end mark and type, counts of nothing, the
    signature, volumes and tempo, channel settings."""
    head = field(title, 28) + b"\x1a\x10\x00\x00" + struct.pack("<HHHHHH", 0, 0, 0, 0, 0x1320, 2)
    head += b"SCRM" + bytes([64, 6, 125, 0xB0, 0, 0]) + bytes(10)
    return head + bytes(range(8)) + b"\xff" * 24


def xm(title):
    """FastTracker 2: the text, the title, the tracker's name, version 1.04 and a header
    of 276 bytes without patterns or instruments."""
    header = struct.pack("<HHHHHHHH", 1, 0, 4, 0, 0, 1, 6, 125) + bytes(256)
    return (b"Extended Module: " + field(title, 20) + b"\x1a" + field("FastTracker v2.00", 20) +
            struct.pack("<HI", 0x0104, 4 + len(header)) + header)


def it(title):
    """Impulse Tracker: the signature, the title, counts of nothing, volumes and tempo,
    channel pannings and volumes."""
    head = b"IMPM" + field(title, 26) + b"\x04\x10" + struct.pack("<HHHHHHHH", 0, 0, 0, 0, 0x0214, 0x0200, 1, 0)
    head += bytes([128, 48, 6, 125, 128, 0]) + bytes(2) + bytes(8)
    return head + bytes([32] * 64) + bytes([64] * 64)


def main():
    out = sys.argv[1]
    rows = []

    def add(name, data, tagged, title="", artist="", album="", track=0):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        rows.append((name, "1" if tagged else "0", title, artist, album, str(track)))

    add("tracker_mod.mod", mod(LATIN1_TITLE, b"M.K."), True, LATIN1_TITLE)
    add("tracker_mod_8chn.mod", mod("Eight Channels", b"8CHN"), True, "Eight Channels")
    add("tracker_s3m.s3m", s3m("Scream Tracker Song"), True, "Scream Tracker Song")
    add("tracker_xm.xm", xm("FastTracker Song"), True, "FastTracker Song")
    add("tracker_it.it", it("Impulse Tracker Song"), True, "Impulse Tracker Song")

    corpus = make_corpus.Corpus(out, 1)
    mp3 = corpus.plain("mp3")
    title, artist, album = make_corpus.ASCII
    tag = make_corpus.id3v2(3, make_corpus.text_frames(3, title, artist, album, "5", 0))
    add("id3v23_behind_text.mp3", b"This is no tag.\r\n" * 40 + tag + mp3, True, title, artist, album, 5)

    # The tag claims a megabyte; the file ends inside its title frame.
    frames = (make_corpus.id3_frame(3, "TPE1", make_corpus.encode_text(artist, 0) + b"\x00") +
              b"TIT2" + struct.pack(">IH", 500000, 0) + b"\x01\xff\xfeT\x00i\x00t")
    add("id3v23_frame_past_end.mp3", b"ID3\x03\x00\x00" + make_corpus.synchsafe(1000000) + frames, True, "", artist)
    shutil.rmtree(corpus.tmp)

    with open(os.path.join(out, "manifest.tsv"), "a", encoding="utf-8", newline="\n") as f:
        for row in rows:
            f.write("\t".join(row) + "\n")


if __name__ == "__main__":
    sys.exit(main())
