#!/usr/bin/env python3
"""Writes files in formats the program does not know into the folder given: heads of
real formats followed by a little noise, headers cut short, and headers whose sizes
lead a parser round in circles. The end-to-end scripts queue them among good files."""
import struct, sys
out = sys.argv[1]
def put(name, data):
    open(out + "/" + name, "wb").write(data)
# Heads of real formats, each followed by a little noise.
noise = bytes((i * 73 + 5) % 251 for i in range(3000))
put("dsd.dsf", b"DSD " + struct.pack("<QQQ", 28, 1 << 20, 0) + b"fmt " + struct.pack("<QII", 52, 1, 0) + noise)
put("dsd.dff", b"FRM8" + struct.pack(">Q", 1 << 20) + b"DSD " + b"FVER" + struct.pack(">QI", 4, 0x01050000) + noise)
put("tracker.mod", bytes(20) + noise[:930] + bytes([4, 127]) + bytes(128) + b"M.K." + noise)
put("tracker.xm", b"Extended Module: " + b"song".ljust(20) + b"\x1a" + b"Tracker".ljust(20) + struct.pack("<HIHHHHHHH", 0x104, 276, 1, 0, 4, 1, 1, 6, 125) + noise)
put("tracker.it", b"IMPM" + b"song".ljust(26, b"\0") + struct.pack("<HHHHHHHH", 0x1004, 1, 0, 0, 0, 0x214, 0x200, 9) + noise)
put("musepack.mpc", b"MPCKSH" + bytes([10]) + noise)
put("old-musepack.mpc", b"MP+" + bytes([0x17]) + noise)
put("true-audio.tta", b"TTA1" + struct.pack("<HHHII", 1, 2, 16, 44100, 1 << 30) + noise)
put("wavpack.wv", b"wvpk" + struct.pack("<IHBBIIII", 1 << 20, 0x410, 0, 0, 1 << 30, 0, 4096, 0) + noise)
put("monkey.ape", b"MAC " + struct.pack("<HH", 3990, 0) + struct.pack("<I", 52) + noise)
put("old-monkey.ape", b"MAC " + struct.pack("<HH", 3950, 2000) + bytes(40) + bytes(4096))
# Headers cut short, and headers whose sizes lead a parser round in circles.
put("cut.wav", b"RIFF" + struct.pack("<I", 1 << 20) + b"WAVEfmt ")
put("cut.mp4", struct.pack(">I", 1 << 20) + b"ftypisom")
put("cut.flac", b"fLaC\x00\x00")
put("zero-chunk.wav", b"RIFF" + struct.pack("<I", 36) + b"WAVE" + (b"LIST" + struct.pack("<I", 0)) * 200)
put("zero-atom.mp4", struct.pack(">I", 16) + b"ftypisom" + bytes(4) + (struct.pack(">I", 0) + b"moov") * 2 + struct.pack(">I", 8) + b"free" * 1)
put("self-atom.m4a", struct.pack(">I", 16) + b"ftypM4A " + bytes(4) + struct.pack(">I", 1) + b"moov" + struct.pack(">Q", 8) + noise)
put("id3-loop.mp3", b"ID3\x04\x00\x00" + bytes([0x7f] * 4) + b"TIT2" + bytes([0x7f] * 4) + b"\x00\x00" + noise)
put("ogg-loop.ogg", (b"OggS\x00\x02" + bytes(8) + bytes(4) + bytes(4) + bytes(4) + b"\x01\x00") * 100)
put("mkv-loop.mkv", b"\x1a\x45\xdf\xa3\x01\x00\x00\x00\x00\x00\x00\x00" + b"\x18\x53\x80\x67\x01\xff\xff\xff\xff\xff\xff\xff" * 50)
put("garbage.mp3", noise * 3)
put("empty.wma", b"")
# The head of a DSD interchange file followed by zeros: building a graph for it never
# returns on some platforms.
put("short.dff", b"FRM8" + struct.pack(">Q", 4 + 16) + b"DSD " + b"FVER" + struct.pack(">QI", 4, 0x01050000)
    + b"PROP" + struct.pack(">Q", 4) + b"SND " + bytes(4096))
