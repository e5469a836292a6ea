#!/usr/bin/env python3
"""Writes a corpus of tagged media files and a manifest of what each one holds.

    make_corpus.py OUT                 the test corpus
    make_corpus.py --bench N OUT       N files for the benchmarks, cycling through the
                                       test cases with longer audio
    make_corpus.py --seeds OUT         the small files of the test corpus, with very
                                       short audio, as seeds for the fuzz target

Audio comes from ffmpeg (a sine tone). Tags come from ffmpeg's own muxers and, for what
ffmpeg cannot write (ID3v2.2, unsynchronisation, extended headers, UTF-16 without a
byte-order mark, APEv2, comments spanning Ogg pages, ...), from the small writers below.

OUT/manifest.tsv has one line per file, UTF-8, tab-separated:
    file  tagged(0/1)  title  artist  album  track
"""
import argparse
import base64
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

# Values used across the cases: ASCII, Latin-1, other scripts and a character outside
# the Basic Multilingual Plane (a surrogate pair in UTF-16).
ASCII = ("Plain Title", "Some Artist", "An Album")
LATIN1 = ("Grüße aus Köln", "Café Müller", "Ça ira, à bientôt")
WORLD = ("Привет, мир", "東京事変", "Ελληνικά 🎵")
# Unsynchronisation must change these: 0xFF followed by a byte of 0xE0 or more, and
# 0xFF followed by 0x00 (ÿ in UTF-16LE).
UNSYNC = ("ÿàÿÿ title", "ÿÿ artist", "album ÿ")


# ---------------------------------------------------------------- ID3v2 and ID3v1

def synchsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def unsynchronise(data):
    out = bytearray()
    for i, b in enumerate(data):
        out.append(b)
        if b == 0xFF and (i + 1 == len(data) or data[i + 1] >= 0xE0 or data[i + 1] == 0):
            out.append(0)
    return bytes(out)


def encode_text(text, encoding, order="le"):
    """Text frame payload: encoding byte and text. encoding 1 takes order 'le', 'be',
    'le-nobom' or 'be-nobom'."""
    if encoding == 0:
        return b"\x00" + text.encode("latin-1")
    if encoding == 1:
        body = text.encode("utf-16-le" if order.startswith("le") else "utf-16-be")
        bom = b"" if order.endswith("nobom") else (b"\xff\xfe" if order.startswith("le") else b"\xfe\xff")
        return b"\x01" + bom + body
    if encoding == 2:
        return b"\x02" + text.encode("utf-16-be")
    return b"\x03" + text.encode("utf-8")


def id3_frame(version, fid, payload, flags=0):
    if version == 2:
        return fid.encode() + struct.pack(">I", len(payload))[1:] + payload
    size = synchsafe(len(payload)) if version == 4 else struct.pack(">I", len(payload))
    return fid.encode() + size + struct.pack(">H", flags) + payload


def id3v2(version, frames, flags=0, extended=None, padding=32, unsync=False, footer=False):
    body = b"".join(frames)
    if extended is not None:
        body = extended + body
    if unsync and version < 4:
        body = unsynchronise(body)
        flags |= 0x80
    body += b"\x00" * padding
    if footer:
        flags |= 0x10
    head = b"ID3" + bytes([version, 0, flags]) + synchsafe(len(body))
    tag = head + body
    if footer:
        tag += b"3DI" + bytes([version, 0, flags]) + synchsafe(len(body))
    return tag


def text_frames(version, title, artist, album, track, encoding, order="le"):
    ids = ("TT2", "TP1", "TAL", "TRK") if version == 2 else ("TIT2", "TPE1", "TALB", "TRCK")
    frames = []
    for fid, value in zip(ids, (title, artist, album, track)):
        if value:
            frames.append(id3_frame(version, fid, encode_text(value, encoding, order) + terminator(encoding)))
    return frames


def terminator(encoding):
    return b"\x00\x00" if encoding in (1, 2) else b"\x00"


def id3v1(title, artist, album, track=0):
    def field(text, n):
        return text.encode("latin-1")[:n].ljust(n, b"\x00")
    comment = field("comment", 28) + (b"\x00" + bytes([track]) if track else b"\x00\x00")
    return b"TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + b"2024" + comment + b"\x0c"


# ---------------------------------------------------------------- APEv2

def ape_tag(items, with_header=True):
    body = b""
    for key, value, flags in items:
        data = value.encode("utf-8") if isinstance(value, str) else value
        body += struct.pack("<II", len(data), flags) + key.encode("ascii") + b"\x00" + data
    size = len(body) + 32

    def block(is_header):
        flags = 0x80000000 | (0x20000000 if is_header else 0)
        return b"APETAGEX" + struct.pack("<IIII", 2000, size, len(items), flags) + b"\x00" * 8

    return (block(True) if with_header else b"") + body + block(False)


# ---------------------------------------------------------------- Vorbis comments, FLAC, Ogg

def vorbis_comment(fields, vendor="plumora corpus"):
    out = struct.pack("<I", len(vendor.encode())) + vendor.encode() + struct.pack("<I", len(fields))
    for f in fields:
        b = f.encode("utf-8")
        out += struct.pack("<I", len(b)) + b
    return out


def png_image(size):
    """A valid PNG of about size bytes (stored, not compressed), so that players that
    show cover art can decode it."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    side = max(1, int((size / 3) ** 0.5))
    rows = b"".join(b"\x00" + bytes((x * 31 + y * 17) & 0xFF for x in range(side * 3)) for y in range(side))
    ihdr = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(rows, 0)) + chunk(b"IEND", b"")


def picture_block(size):
    mime = b"image/png"
    data = png_image(size)
    return (struct.pack(">II", 3, len(mime)) + mime + struct.pack(">I", 0) + struct.pack(">IIIII", 1, 1, 24, 0, len(data))
            + data)


def flac_blocks(data):
    """Splits a FLAC file into its metadata blocks and its audio."""
    assert data[:4] == b"fLaC"
    pos, blocks = 4, []
    while True:
        h = data[pos]
        n = int.from_bytes(data[pos + 1:pos + 4], "big")
        blocks.append((h & 0x7F, data[pos + 4:pos + 4 + n]))
        pos += 4 + n
        if h & 0x80:
            return blocks, data[pos:]


def flac_join(blocks, audio):
    out = b"fLaC"
    for i, (t, body) in enumerate(blocks):
        out += bytes([t | (0x80 if i == len(blocks) - 1 else 0)]) + len(body).to_bytes(3, "big") + body
    return out + audio


def _crc_table():
    table = []
    for i in range(256):
        crc = i << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if crc & 0x80000000 else (crc << 1) & 0xFFFFFFFF
        table.append(crc)
    return table


CRC_TABLE = _crc_table()


def ogg_crc(data):
    crc = 0
    for b in data:
        crc = ((crc << 8) & 0xFFFFFFFF) ^ CRC_TABLE[(crc >> 24) ^ b]
    return crc


def ogg_pages(data):
    """The pages of an Ogg file: (serial, granule, lacing values, body)."""
    pos, pages = 0, []
    while pos < len(data):
        assert data[pos:pos + 4] == b"OggS"
        granule, serial = struct.unpack_from("<qI", data, pos + 6)
        nseg = data[pos + 26]
        lacing = list(data[pos + 27:pos + 27 + nseg])
        body = data[pos + 27 + nseg:pos + 27 + nseg + sum(lacing)]
        pages.append((serial, granule, lacing, body))
        pos += 27 + nseg + sum(lacing)
    return pages


def ogg_page(serial, seq, granule, lacing, body, flags):
    head = b"OggS" + bytes([0, flags]) + struct.pack("<qII", granule, serial, seq) + b"\x00\x00\x00\x00"
    page = bytearray(head + bytes([len(lacing)]) + bytes(lacing) + body)
    struct.pack_into("<I", page, 22, ogg_crc(bytes(page)))
    return bytes(page)


def ogg_replace_comment(data, header_count, comment):
    """The Ogg file with its second header packet replaced by comment: the first page
    stays, the other header packets are paged anew, the audio pages are kept."""
    pages = ogg_pages(data)
    serial = pages[0][0]
    # Collect the header packets after the first page.
    packets, partial, i = [], b"", 1
    while len(packets) < header_count - 1:
        _, _, lacing, body = pages[i]
        p = 0
        for lace in lacing:
            partial += body[p:p + lace]
            p += lace
            if lace < 255:
                packets.append(partial)
                partial = b""
        i += 1
    packets[0] = comment
    out = ogg_page(serial, 0, 0, pages[0][2], pages[0][3], 0x02)
    lacing, body = [], b""
    for packet in packets:
        lacing += [255] * (len(packet) // 255) + [len(packet) % 255]
        body += packet
    seq, continued = 1, False
    while lacing:
        take, lacing = lacing[:255], lacing[255:]
        n = sum(take)
        out += ogg_page(serial, seq, 0 if not lacing else -1, take, body[:n], 0x01 if continued else 0)
        body = body[n:]
        continued = take[-1] == 255
        seq += 1
    for j, (_, granule, lacing, body) in enumerate(pages[i:]):
        out += ogg_page(serial, seq, granule, lacing, body, 0x04 if i + j == len(pages) - 1 else 0)
        seq += 1
    return out


# ---------------------------------------------------------------- WAVE and AIFF

def riff_chunk(cid, data, big_endian=False):
    size = struct.pack(">I" if big_endian else "<I", len(data))
    return cid.encode() + size + data + (b"\x00" if len(data) & 1 else b"")


def info_list(title, artist, album, track):
    body = b"INFO"
    for cid, value in (("INAM", title), ("IART", artist), ("IPRD", album), ("IPRT", track)):
        if value:
            body += riff_chunk(cid, value.encode("utf-8") + b"\x00")
    return riff_chunk("LIST", body)


def wave_with(base, extra_chunks):
    assert base[:4] == b"RIFF" and base[8:12] == b"WAVE"
    pos, chunks = 12, []
    while pos + 8 <= len(base):
        cid = base[pos:pos + 4]
        n = struct.unpack_from("<I", base, pos + 4)[0]
        if cid in (b"fmt ", b"data"):
            chunks.append(base[pos:pos + 8 + n + (n & 1)])
        pos += 8 + n + (n & 1)
    body = b"WAVE" + b"".join(chunks) + b"".join(extra_chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


# ---------------------------------------------------------------- MP4 and ASF

def mp4_atom(kind, body):
    return struct.pack(">I", 8 + len(body)) + kind + body


def mp4_data(type_code, payload):
    return mp4_atom(b"data", struct.pack(">II", type_code, 0) + payload)


def mp4_replace_ilst(data, ilst_body):
    """The MP4 file with the body of moov/udta/meta/ilst replaced; moov must follow the
    media data, so that no chunk offset moves."""
    path = [b"moov", b"udta", b"meta", b"ilst"]
    starts = []  # header offsets of the atoms on the path
    pos, end, depth = 0, len(data), 0
    while depth < len(path):
        size, kind = struct.unpack_from(">I4s", data, pos)
        if kind == path[depth]:
            starts.append(pos)
            body = pos + 8 + (4 if kind == b"meta" else 0)
            end, pos, depth = pos + size, body, depth + 1
        else:
            pos += size
            assert pos < end
    ilst = starts[-1]
    old_size = struct.unpack_from(">I", data, ilst)[0]
    assert starts[0] > data.find(b"mdat")
    out = bytearray(data[:ilst] + mp4_atom(b"ilst", ilst_body) + data[ilst + old_size:])
    grow = 8 + len(ilst_body) - old_size
    for s in starts[:-1]:
        struct.pack_into(">I", out, s, struct.unpack_from(">I", out, s)[0] + grow)
    return bytes(out)


ASF_CDO = bytes.fromhex("3326B2758E66CF11A6D900AA0062CE6C")
ASF_ECDO = bytes.fromhex("40A4D0D207E3D21197F000A0C95EA850")


def asf_string(text):
    return (text + "\x00").encode("utf-16-le")


def asf_replace_descriptions(data, title, author, attributes):
    """The ASF file with its content description objects replaced. attributes: (name,
    type, value bytes)."""
    header_size, count = struct.unpack_from("<QI", data, 16)
    pos, children = 30, []
    for _ in range(count):
        guid = data[pos:pos + 16]
        size = struct.unpack_from("<Q", data, pos + 16)[0]
        if guid not in (ASF_CDO, ASF_ECDO):
            children.append(data[pos:pos + size])
        pos += size
    t, a = asf_string(title), asf_string(author)
    cdo = struct.pack("<HHHHH", len(t), len(a), 0, 0, 0) + t + a
    ecdo = struct.pack("<H", len(attributes))
    for name, kind, value in attributes:
        n = asf_string(name)
        ecdo += struct.pack("<H", len(n)) + n + struct.pack("<HH", kind, len(value)) + value
    for guid, body in ((ASF_CDO, cdo), (ASF_ECDO, ecdo)):
        children.append(guid + struct.pack("<Q", 24 + len(body)) + body)
    body = b"".join(children)
    return data[:16] + struct.pack("<QI", 30 + len(body), len(children)) + data[28:30] + body + data[header_size:]


# ---------------------------------------------------------------- the cases

class Corpus:
    def __init__(self, out, seconds):
        self.out = out
        self.seconds = seconds
        self.tmp = tempfile.mkdtemp(prefix="tagcorpus-")
        self.base = {}
        self.rows = []

    def ffmpeg(self, name, args, metadata=None):
        path = os.path.join(self.tmp, name)
        cmd = ["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=f=440:d=%g" % self.seconds, "-ac", "1",
               "-ar", "22050", "-fflags", "+bitexact", "-flags:a", "+bitexact", "-map_metadata", "-1"]
        for key, value in (metadata or {}).items():
            cmd += ["-metadata", "%s=%s" % (key, value)]
        subprocess.run(cmd + args + [path], check=True)
        with open(path, "rb") as f:
            return f.read()

    def plain(self, kind):
        """The audio of one kind without any tag."""
        if kind not in self.base:
            self.base[kind] = self.ffmpeg("base." + kind, PLAIN_ARGS[kind])
        return self.base[kind]

    def add(self, name, data, expect):
        """expect: (title, artist, album, track) or None for a file without tags."""
        with open(os.path.join(self.out, name), "wb") as f:
            f.write(data)
        if expect is None:
            self.rows.append((name, "0", "", "", "", "0"))
        else:
            title, artist, album, track = expect
            self.rows.append((name, "1", title, artist, album, str(track)))

    def finish(self):
        with open(os.path.join(self.out, "manifest.tsv"), "w", encoding="utf-8", newline="\n") as f:
            for row in self.rows:
                f.write("\t".join(row) + "\n")
        shutil.rmtree(self.tmp)


MP3_ARGS = ["-c:a", "libmp3lame", "-b:a", "32k", "-write_xing", "0"]
PLAIN_ARGS = {
    "mp3": MP3_ARGS + ["-id3v2_version", "0"],
    "flac": ["-c:a", "flac"],
    "ogg": ["-c:a", "libvorbis", "-q:a", "0"],
    "opus": ["-c:a", "libopus", "-b:a", "24k", "-ar", "24000"],
    "m4a": ["-c:a", "aac", "-b:a", "32k"],
    "wma": ["-c:a", "wmav2", "-b:a", "32k"],
    "wav": ["-c:a", "pcm_s16le"],
}


def ffmpeg_cases(c):
    """Files whose tags ffmpeg's muxers write."""
    for label, (title, artist, album) in (("ascii", ASCII), ("latin1", LATIN1), ("world", WORLD)):
        meta = {"title": title, "artist": artist, "album": album, "track": "7/12"}
        for version in (3, 4):
            c.add("ff_id3v2%d_%s.mp3" % (version, label),
                  c.ffmpeg("a.mp3", MP3_ARGS + ["-id3v2_version", str(version)], meta), (title, artist, album, 7))
        for kind in ("flac", "ogg", "opus", "m4a", "wma", "wav"):
            c.add("ff_%s.%s" % (label, kind), c.ffmpeg("a." + kind, PLAIN_ARGS[kind], meta), (title, artist, album, 7))
    meta = {"title": ASCII[0], "artist": ASCII[1], "album": ASCII[2], "track": "3"}
    c.add("ff_faststart.m4a", c.ffmpeg("a.m4a", PLAIN_ARGS["m4a"] + ["-movflags", "+faststart"], meta), ASCII + (3,))
    c.add("ff_id3.aiff", c.ffmpeg("a.aiff", ["-c:a", "pcm_s16be", "-write_id3v2", "1"], meta), ASCII + (3,))
    c.add("ff_notitle.mp3", c.ffmpeg("a.mp3", MP3_ARGS + ["-id3v2_version", "4"],
                                     {"artist": "Only Artist", "album": "Only Album", "track": "5"}),
          ("", "Only Artist", "Only Album", 5))
    for kind in ("mp3", "wav"):
        c.add("plain.%s" % kind, c.plain(kind), None)


def id3_cases(c):
    mp3 = c.plain("mp3")

    def add(name, tag, expect, tail=b""):
        c.add(name, tag + mp3 + tail, expect)

    # Every version and text encoding.
    for version in (2, 3, 4):
        for encoding, label, values in ((0, "latin1", LATIN1), (1, "utf16", WORLD), (2, "utf16be", WORLD),
                                        (3, "utf8", WORLD)):
            if version < 4 and encoding > 1:
                continue
            frames = text_frames(version, *values, "7/12", encoding)
            add("id3v2%d_%s.mp3" % (version, label), id3v2(version, frames), values + (7,))
    for order in ("be", "le-nobom", "be-nobom"):
        frames = text_frames(3, *WORLD, "7/12", 1, order)
        add("id3v23_utf16_%s.mp3" % order, id3v2(3, frames), WORLD + (7,))

    # Unsynchronisation: of the whole tag (2.3), of frames (2.4), and the 2.4 tag flag.
    frames = text_frames(3, *UNSYNC, "3", 0)
    add("id3v23_unsync_latin1.mp3", id3v2(3, frames, unsync=True), UNSYNC + (3,))
    frames = text_frames(3, *UNSYNC, "3", 1)
    add("id3v23_unsync_utf16.mp3", id3v2(3, frames, unsync=True), UNSYNC + (3,))
    frames = [id3_frame(4, fid, unsynchronise(encode_text(v, 0) + b"\x00"), 0x0002)
              for fid, v in zip(("TIT2", "TPE1", "TALB", "TRCK"), UNSYNC + ("4",))]
    add("id3v24_unsync_frames.mp3", id3v2(4, frames, flags=0x80), UNSYNC + (4,))

    # Extended headers, a data length indicator and a footer.
    frames = text_frames(3, *ASCII, "9/10", 0)
    add("id3v23_exthdr.mp3", id3v2(3, frames, flags=0x40, extended=struct.pack(">IHI", 6, 0, 0)), ASCII + (9,))
    add("id3v23_exthdr_crc.mp3", id3v2(3, frames, flags=0x40, extended=struct.pack(">IHII", 10, 0x8000, 0, 0x12345678)),
        ASCII + (9,))
    frames = text_frames(4, *ASCII, "9/10", 3)
    add("id3v24_exthdr.mp3", id3v2(4, frames, flags=0x40, extended=synchsafe(6) + b"\x01\x00"), ASCII + (9,))
    frames = [id3_frame(4, fid, synchsafe(len(v.encode()) + 2) + encode_text(v, 3) + b"\x00", 0x0001)
              for fid, v in zip(("TIT2", "TPE1", "TALB", "TRCK"), ASCII + ("2",))]
    add("id3v24_datalength_footer.mp3", id3v2(4, frames, footer=True, padding=0), ASCII + (2,))

    # A large picture before the text frames: the reader has to look past it.
    pic = id3_frame(3, "APIC", b"\x00image/png\x00\x03\x00" + png_image(100000))
    frames = [pic] + text_frames(3, *LATIN1, "11", 0)
    add("id3v23_bigpicture.mp3", id3v2(3, frames), LATIN1 + (11,))

    # Several values in one frame (2.4), and track texts.
    frames = [id3_frame(4, "TIT2", encode_text("One\x00Two", 3) + b"\x00"),
              id3_frame(4, "TPE1", encode_text("A\x00B", 1) + b"\x00\x00"),
              id3_frame(4, "TRCK", encode_text("07", 0) + b"\x00")]
    add("id3v24_multivalue.mp3", id3v2(4, frames), ("One Two", "A B", "", 7))

    # ID3v2 at the start and ID3v1 at the end: each field from the first that has it.
    frames = text_frames(3, "Title From V2", "", "", "", 0)
    add("id3v23_and_v1.mp3", id3v2(3, frames), ("Title From V2", "V1 Artist", "V1 Album", 4),
        id3v1("V1 Title", "V1 Artist", "V1 Album", 4))
    add("id3v1_only.mp3", b"", ("Grüße", "Müller", "Album One", 12), id3v1("Grüße", "Müller", "Album One", 12))
    add("id3v10_only.mp3", b"", ("Old Title", "Old Artist", "", 0), id3v1("Old Title", "Old Artist", "", 0))

    # APEv2, alone and before an ID3v1 tag.
    items = [("Title", LATIN1[0], 0), ("Artist", WORLD[1], 0), ("Album", WORLD[2], 0), ("Track", "7/12", 0)]
    add("ape_only.mp3", b"", LATIN1[:1] + WORLD[1:] + (7,), ape_tag(items))
    items = [("Title", "Ape Title", 0), ("Artist", "One\x00Two", 0), ("Cover Art (Front)", b"x" * 5000, 2),
             ("Track", "8", 0)]
    add("ape_and_v1.mp3", b"", ("Ape Title", "One Two", "V1 Album", 8),
        ape_tag(items, with_header=False) + id3v1("V1 Title", "V1 Artist", "V1 Album", 3))


def xiph_cases(c):
    # FLAC with a picture block before the comment.
    blocks, audio = flac_blocks(c.plain("flac"))
    streaminfo = [b for b in blocks if b[0] == 0]
    comment = vorbis_comment(["TITLE=" + WORLD[0], "ARTIST=" + WORLD[1], "ALBUM=" + WORLD[2], "TRACKNUMBER=7/12"])
    c.add("flac_picture_first.flac", flac_join(streaminfo + [(6, picture_block(90000)), (4, comment)], audio),
          WORLD + (7,))
    comment = vorbis_comment(["title=lower case", "Artist=First", "ARTIST=Second", "tracknumber=5"])
    c.add("flac_fields.flac", flac_join(streaminfo + [(4, comment)], audio), ("lower case", "First Second", "", 5))

    # Ogg Vorbis and Opus with a comment packet that spans several pages.
    big = "METADATA_BLOCK_PICTURE=" + base64.b64encode(picture_block(150000)).decode()
    for kind, prefix, headers in (("ogg", b"\x03vorbis", 3), ("opus", b"OpusTags", 2)):
        fields = ["TITLE=" + LATIN1[0], big, "ARTIST=" + LATIN1[1], "ALBUM=" + LATIN1[2], "TRACKNUMBER=07"]
        comment = prefix + vorbis_comment(fields) + (b"\x01" if kind == "ogg" else b"")
        c.add("xiph_bigcomment.%s" % kind, ogg_replace_comment(c.plain(kind), headers, comment), LATIN1 + (7,))


def container_cases(c):
    # MP4 items written by hand: two values in one item, and a UTF-8 text with a track.
    ilst = (mp4_atom(b"\xa9nam", mp4_data(1, WORLD[0].encode())) +
            mp4_atom(b"\xa9ART", mp4_data(1, b"First") + mp4_data(1, b"Second")) +
            mp4_atom(b"\xa9alb", mp4_data(1, LATIN1[2].encode())) +
            mp4_atom(b"trkn", mp4_data(0, struct.pack(">HHHH", 0, 11, 12, 0))))
    c.add("mp4_multivalue.m4a", mp4_replace_ilst(c.plain("m4a"), ilst), (WORLD[0], "First, Second", LATIN1[2], 11))

    # ASF with the track as a number (DWORD) instead of text.
    attributes = [("WM/AlbumTitle", 0, asf_string(WORLD[2])), ("WM/TrackNumber", 3, struct.pack("<I", 14))]
    c.add("asf_dword_track.wma", asf_replace_descriptions(c.plain("wma"), LATIN1[0], WORLD[1], attributes),
          (LATIN1[0], WORLD[1], WORLD[2], 14))


def riff_cases(c):
    wav = c.plain("wav")
    c.add("wav_info.wav", wave_with(wav, [info_list(*LATIN1, "6/9")]), LATIN1 + (6,))
    tag = id3v2(3, text_frames(3, "Id3 Title", "Id3 Artist", "", "", 1))
    c.add("wav_id3_and_info.wav", wave_with(wav, [info_list("Info Title", "", "Info Album", "2"), riff_chunk("id3 ", tag)]),
          ("Id3 Title", "Id3 Artist", "Info Album", 2))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--bench", type=int, default=0, help="write this many files for the benchmarks")
    ap.add_argument("--seeds", action="store_true", help="write fuzz seeds")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    if args.bench:
        make_bench(args.out, args.bench)
        return
    c = Corpus(args.out, 0.05 if args.seeds else 1)
    ffmpeg_cases(c)
    id3_cases(c)
    xiph_cases(c)
    container_cases(c)
    riff_cases(c)
    c.finish()
    if args.seeds:
        os.remove(os.path.join(args.out, "manifest.tsv"))
        for name in os.listdir(args.out):
            if os.path.getsize(os.path.join(args.out, name)) > 12000:
                os.remove(os.path.join(args.out, name))


def make_bench(out, count):
    """count files cycling through the test cases, with 20 s of audio so that the tags at
    the end of a file lie outside its first block."""
    scratch = tempfile.mkdtemp(prefix="tagbench-")
    c = Corpus(scratch, 20)
    ffmpeg_cases(c)
    id3_cases(c)
    xiph_cases(c)
    container_cases(c)
    riff_cases(c)
    rows = [r for r in c.rows if r[1] == "1"]
    c.rows = []
    with open(os.path.join(out, "manifest.tsv"), "w", encoding="utf-8", newline="\n") as f:
        for i in range(count):
            row = rows[i % len(rows)]
            name = "%05d_%s" % (i, row[0])
            shutil.copyfile(os.path.join(scratch, row[0]), os.path.join(out, name))
            f.write("\t".join((name,) + tuple(row[1:])) + "\n")
    shutil.rmtree(c.tmp, ignore_errors=True)
    shutil.rmtree(scratch)


if __name__ == "__main__":
    sys.exit(main())
