// The cover picture reader on files built here byte by byte, one of each shape the
// formats allow (and the damaged ones), each read in the usual blocks and in blocks of a
// few bytes and compared with what TagLib finds in the same bytes; and on files that
// ffmpeg writes with an attached picture (MP3, FLAC, MP4; its ASF muxer writes the
// picture as a stream, not as an attribute), where it is installed.
#include "manager/media/CoverPicture.h"
#include "manager/media/TagMemoryBytes.h"

#include "tags_io.h"

#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/vorbisfile.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

using Bytes = std::string;

// ---------------------------------------------------------------- byte writers

Bytes Be32(uint32_t v)
{
    // High byte first: 5000 is 0x1388 and comes out as 00 00 13 88. Writers of 24-bit sizes drop
    // the first byte with substr(1).
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// Low byte first: 312 is 0x0138 and gives 38 01. The parameter has 16 bits, so a larger size is
// cut down before it gets here.
Bytes Le16(uint16_t v)
{
    return {char(v), char(v >> 8)};
}

Bytes Le32(uint32_t v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// The low half goes first, which together with Le32 gives eight bytes in little-endian order.
Bytes Le64(uint64_t v)
{
    return Le32(uint32_t(v)) + Le32(uint32_t(v >> 32));
}

// Seven bits go in each byte and the top bit stays clear, so no byte of a size can be 0xFF. 300 is
// 2 * 128 + 44 and gives 00 00 02 2C. Values have to stay below 2^28, as higher bits are dropped.
Bytes Synchsafe(uint32_t v)
{
    return {char((v >> 21) & 0x7F), char((v >> 14) & 0x7F), char((v >> 7) & 0x7F), char(v & 0x7F)};
}

// Picture bytes that say what they are in their first bytes, with a body of n bytes
// that holds the byte pairs unsynchronisation changes (0xFF 0x00, 0xFF 0xE0).
Bytes Jpeg(const Bytes& tag, size_t n = 300)
{
    // The s suffix keeps the zero byte, at which a plain literal would end. With the four bytes
    // around the tag the body is never empty, so the doubling below comes to an end even for an
    // empty tag.
    Bytes body = "\xFF\x00"s + tag + "\xFF\xE7"s;
    while (body.size() < n)
        body += body;
    // Doubling overshoots: a six-letter tag gives 10, 20, 40 and so on up to 320 bytes, cut here
    // to 300. The start and end markers then add six, so a picture has n + 6 bytes, which the
    // tests of the cap count on.
    body.resize(n);
    return "\xFF\xD8\xFF\xE0"s + body + "\xFF\xD9";
}

// Eight signature bytes, the tag and 200 filler bytes: a six-letter tag gives 214 bytes. Just the
// signature is real, enough for a reader that judges the type by the first bytes.
Bytes Png(const Bytes& tag)
{
    return "\x89PNG\r\n\x1A\n"s + tag + Bytes(200, '\x17');
}

// ID3v2: a frame (its size synchsafe in version 2.4, or plain with plainSize), a tag.
Bytes Id3Frame(int version, const Bytes& id, const Bytes& data, uint16_t flags = 0, bool plainSize = false)
{
    // Version 2.2 has three-letter ids, a three-byte size and no flags, so the flags argument has
    // no effect here. The size must fit in 24 bits.
    if (version == 2) return id + Be32(uint32_t(data.size())).substr(1) + data;
    const uint32_t n = uint32_t(data.size());
    // The two size forms agree below 128 and part above it. The APIC data around a 306-byte JPEG
    // has 320 bytes: plain that is 00 00 01 40, which read as synchsafe would mean 192 and end the
    // frame inside the picture.
    return id + (version == 4 && !plainSize ? Synchsafe(n) : Be32(n)) + char(flags >> 8) + char(flags) + data;
}

// The size in the header counts the frames alone, without the ten header bytes. An extended header
// is passed in as part of frames and so is counted.
Bytes Id3Tag(int version, const Bytes& frames, uint8_t flags = 0)
{
    return "ID3"s + char(version) + '\0' + char(flags) + Synchsafe(uint32_t(frames.size())) + frames;
}

// The data of an APIC frame; encoding 1 writes the description in UTF-16 with a mark.
Bytes Apic(uint8_t type, const Bytes& mime, const Bytes& picture, uint8_t encoding = 0, const Bytes& description = "")
{
    // Encodings 1 and 2 take two bytes for a character and end the description with two zero
    // bytes; 0 and 3 take the description as it is and end it with one. The widening sets the
    // other byte to zero, so descriptions have to be ASCII.
    const bool wide = encoding == 1 || encoding == 2;
    Bytes text;
    if (wide) {
        if (encoding == 1) text = "\xFF\xFE"s;
        for (char c : description)
            text += encoding == 1 ? Bytes{c, '\0'} : Bytes{'\0', c};
    } else {
        text = description;
    }
    // The MIME type is narrow and ends in one zero whatever the encoding. With encoding 1 the
    // description "AB" gives 41 00 42 00 00 00 after the mark: the first two zeros in a row start
    // at the odd offset 3, the real end at 4, so a reader has to search in steps of two.
    return char(encoding) + mime + '\0' + char(type) + text + (wide ? "\0\0"s : "\0"s) + picture;
}

// The 2.2 form has a three-letter format with no zero behind it in place of the MIME type. The
// encoding byte is 0 and the description is empty, so a single zero separates the type from the
// picture.
Bytes Pic22(uint8_t type, const Bytes& format, const Bytes& picture)
{
    return "\0"s + format + char(type) + "\0"s + picture;
}

// A text frame starts with an encoding byte, here 0 for Latin-1.
Bytes Text(const Bytes& text)
{
    return "\0"s + text;
}

// Puts a zero behind each 0xFF that is followed by 0xE0 or more, by zero, or by nothing. The start
// of a JPEG from above, FF D8 FF E0 FF 00, becomes FF D8 FF 00 E0 FF 00 00: the first FF stays as
// it is because D8 is below E0.
Bytes Unsynchronise(const Bytes& data)
{
    Bytes out;
    for (size_t i = 0; i < data.size(); ++i) {
        out += data[i];
        const uint8_t next = i + 1 < data.size() ? uint8_t(data[i + 1]) : 0;
        // A 0xFF at the very end gets a zero too, as the byte that comes to stand behind the data
        // is not known here. A zero after 0xFF must be doubled, or a reader would remove one that
        // belongs to the data.
        if (uint8_t(data[i]) == 0xFF && (i + 1 == data.size() || next >= 0xE0 || next == 0)) out += '\0';
    }
    return out;
}

Bytes MpegAudio()
{
    // Two MPEG-1 layer III frames of 417 bytes (128 kbit/s, 44.1 kHz) of silence.
    Bytes frame = "\xFF\xFB\x90\x64"s + Bytes(413, '\0');
    // Each frame has 4 header bytes and 413 zeros, which fits 144 * 128000 / 44100 = 417 rounded
    // down. The second frame thus starts just where the header of the first says it does.
    return frame + frame;
}

// FLAC: a picture block's body, a metadata block, a stream.
Bytes FlacPicture(uint32_t type, const Bytes& mime, const Bytes& picture, const Bytes& description = "front")
{
    // All numbers are big-endian, and the strings have a length in front instead of a zero behind.
    // For "image/jpeg" and the description "front" the picture starts at byte 47: 4 + 4 + 10 + 4 +
    // 5 + 16 + 4.
    return Be32(type) + Be32(uint32_t(mime.size())) + mime + Be32(uint32_t(description.size())) + description +
           Be32(16) + Be32(16) + Be32(24) + Be32(0) + Be32(uint32_t(picture.size())) + picture;
}

// The top bit of the type byte marks the last metadata block; the length has 24 bits and leaves
// out these four header bytes.
Bytes FlacBlock(uint8_t type, const Bytes& body, bool last = false)
{
    return char(type | (last ? 0x80 : 0)) + Be32(uint32_t(body.size())).substr(1) + body;
}

// Puts STREAMINFO in front and marks the last block itself, so callers hand over their blocks in
// file order without the last flag.
Bytes Flac(const std::vector<Bytes>& blocks)
{
    // STREAMINFO: 4096-sample blocks, 44.1 kHz, two channels of 16 bits, 44100 samples.
    const Bytes info = "\x10\x00\x10\x00\x00\x00\x00\x00\x00\x00\x0A\xC4\x42\xF0\x00\x00\xAC\x44"s + Bytes(16, '\0');
    // With no blocks to follow, STREAMINFO is the last one and has to carry the mark. Its body has
    // the fixed 34 bytes: 18 written out and 16 zeros for the checksum.
    Bytes out = "fLaC" + FlacBlock(0, info, blocks.empty());
    for (size_t i = 0; i < blocks.size(); ++i) {
        Bytes b = blocks[i];
        // Done on a copy, since the list is const. Without this bit a reader would take the audio
        // bytes after the blocks for another block header.
        if (i + 1 == blocks.size()) b[0] = char(b[0] | 0x80);
        out += b;
    }
    // A frame sync and zeros follow the metadata; it is no decodable audio, and the tests read
    // just what comes before it.
    return out + "\xFF\xF8"s + Bytes(64, '\0');
}

// Ogg: the packets laid out on pages of at most 255 segments, with their checksums.
uint32_t OggCrc(const Bytes& page)
{
    // Ogg's checksum starts at zero, takes the high bit first and is not inverted at the end,
    // unlike the CRC-32 of zip, so a zlib routine would give other values.
    uint32_t crc = 0;
    for (char c : page) {
        crc ^= uint32_t(uint8_t(c)) << 24;
        for (int k = 0; k < 8; ++k)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// Cuts each packet into segments of up to 255 bytes and collects them in lacing and data until
// flush writes them out as a page. A packet may run over several pages; sequence and continued
// carry the state from one page to the next.
Bytes OggStream(const std::vector<Bytes>& packets)
{
    std::vector<uint8_t> lacing;
    Bytes data, out;
    uint32_t sequence = 0;
    bool continued = false;
    auto flush = [&](bool last) {
        // Bit 1 says that the page goes on with a packet from the page before, bit 2 marks the
        // first page of the stream and bit 4 the last one.
        const char flags = char((continued ? 1 : 0) | (sequence == 0 ? 2 : 0) | (last ? 4 : 0));
        Bytes page = "OggS"s + '\0' + flags + Le64(last ? 48000 : 0) + Le32(0x1234) + Le32(sequence) + Le32(0) +
                     char(lacing.size());
        ++sequence;
        page.append(lacing.begin(), lacing.end());
        page += data;
        const uint32_t crc = OggCrc(page);
        // The checksum is taken over the page with zeros in its own field and is then put in at
        // offset 22: 4 + 1 + 1 + 8 + 4 + 4. Writing it before OggCrc runs would make the page
        // invalid.
        page.replace(22, 4, Le32(crc));
        out += page;
        // A last segment of 255 bytes means that its packet goes on, so the next page must carry
        // the continued flag. This has to be read before lacing is cleared.
        continued = !lacing.empty() && lacing.back() == 255;
        lacing.clear();
        data.clear();
    };
    for (size_t p = 0; p < packets.size(); ++p) {
        const Bytes& packet = packets[p];
        // A segment shorter than 255 ends the packet: 600 bytes give 255, 255 and 90. A packet of
        // 510 bytes needs 255, 255 and an empty segment, so the loop ends on the short segment and
        // not on reaching the size.
        for (size_t at = 0;; at += 255) {
            const size_t n = std::min<size_t>(255, packet.size() - at);
            lacing.push_back(uint8_t(n));
            data += packet.substr(at, n);
            // The segment count is one byte in the page header, so a page is written once it holds
            // 255 segments, even in the middle of a packet.
            if (lacing.size() == 255) flush(false);
            if (n < 255) break;
        }
        // The identification header has a page of its own.
        if (p == 0) flush(false);
    }
    // What is left of the header packets is written first, so the empty audio packet below gets a
    // page to itself.
    if (!lacing.empty()) flush(false);
    // An empty audio packet ends the stream: readers look for a page after the headers.
    lacing.push_back(0);
    flush(true);
    return out;
}

// Three bytes make 24 bits and four digits. One byte left over gives two digits and "==": "T" is
// 0x54, so v is 0x540000, the digits are 21 and 0, and the text is "VA==". Two left over give
// three digits and "=".
Bytes Base64(const Bytes& data)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    Bytes out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (size_t i = 0; i < data.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(data[i])) << 16;
        if (i + 1 < data.size()) v |= uint32_t(uint8_t(data[i + 1])) << 8;
        if (i + 2 < data.size()) v |= uint8_t(data[i + 2]);
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < data.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < data.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

// The 7 is the length of the text behind it and has to change with it. Lengths are little-endian,
// even where the comment goes into a FLAC block. The closing bit that Vorbis asks for is not added
// here, since FLAC and Opus have none.
Bytes Comment(const std::vector<Bytes>& fields)
{
    Bytes out = Le32(7) + "plumora" + Le32(uint32_t(fields.size()));
    for (const Bytes& f : fields)
        out += Le32(uint32_t(f.size())) + f;
    return out;
}

// The value is a whole FLAC picture block body in base64, with type, MIME type and lengths, and
// not the bare image.
Bytes PictureField(const Bytes& block)
{
    return "METADATA_BLOCK_PICTURE=" + Base64(block);
}

Bytes Vorbis(const std::vector<Bytes>& fields)
{
    const Bytes id =
        "\x01vorbis"s + Le32(0) + '\x01' + Le32(44100) + Le32(0) + Le32(128000) + Le32(0) + '\xB8' + '\x01';
    // The setup packet has its marker and zeros but no real codebooks; nothing here decodes audio.
    const Bytes setup = "\x05vorbis"s + Bytes(20, '\0');
    // The '\x01' is the framing bit that closes a Vorbis comment. The three packets go in this
    // order, with the identification header on the first page.
    return OggStream({id, "\x03vorbis" + Comment(fields) + '\x01', setup});
}

Bytes Opus(const std::vector<Bytes>& fields)
{
    const Bytes head = "OpusHead"s + '\x01' + '\x02' + Le16(312) + Le32(48000) + Le16(0) + '\0';
    // An Opus comment follows its marker directly and has no closing bit, so Comment goes in as it
    // is.
    return OggStream({head, "OpusTags" + Comment(fields)});
}

// MP4: atoms, and a file whose covr item holds data atoms of the given types.
Bytes Atom(const Bytes& type, const Bytes& body)
{
    // The size counts its own eight header bytes: a body of 64 bytes gives 72. A parent atom
    // therefore has to be built from finished children.
    return Be32(uint32_t(8 + body.size())) + type + body;
}

// Four bytes of type and four zeros of locale come before the picture, so a PNG of 214 bytes makes
// a data atom of 230. In the table type 13 goes with JPEG and 14 with PNG.
Bytes CoverData(uint32_t type, const Bytes& picture)
{
    return Atom("data", Be32(type) + Be32(0) + picture);
}

Bytes Mp4(const Bytes& covrBody)
{
    // The body has the 100 bytes of a version 0 mvhd: 12 + 4 + 4 + 80. A time scale of 1000 and a
    // duration of 1000 make one second.
    const Bytes mvhd = Atom("mvhd", Bytes(12, '\0') + Be32(1000) + Be32(1000) + Bytes(80, '\0'));
    const Bytes hdlr = Atom("hdlr", Bytes(8, '\0') + "mdirappl" + Bytes(9, '\0'));
    // A title item comes before covr, so a reader has to step over an item to reach the cover.
    const Bytes ilst =
        Atom("ilst", Atom("\251nam", Atom("data", Be32(1) + Be32(0) + "Title")) + Atom("covr", covrBody));
    // The four zero bytes are version and flags, which meta has ahead of its children. A reader
    // that took them for the start of an atom would miss hdlr and ilst.
    const Bytes meta = Atom("meta", Bytes(4, '\0') + hdlr + ilst);
    return Atom("ftyp", "M4A "s + Be32(0) + "M4A mp42isom") + Atom("moov", mvhd + Atom("udta", meta)) +
           Atom("mdat", Bytes(64, '\0'));
}

// ASF: the header object around the given objects, and the attribute values.
const Bytes kAsfHeader = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"s;
// Several of these ids hold zero bytes, so the s suffix is needed to keep all 16; a string made
// from a plain literal would end at the first zero.
const Bytes kAsfExtendedContent = "\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50"s;
const Bytes kAsfHeaderExtension = "\xB5\x03\xBF\x5F\x2E\xA9\xCF\x11\x8E\xE3\x00\xC0\x0C\x20\x53\x65"s;
const Bytes kAsfMetadataLibrary = "\x94\x1C\x23\x44\x98\x94\xD1\x49\xA1\x41\x1D\x13\x4E\x45\x70\x54"s;
const Bytes kAsfReserved1 = "\x11\xD2\xD3\xAB\xBA\xA9\xCF\x11\x8E\xE6\x00\xC0\x0C\x20\x53\x65"s;
const Bytes kAsfData = "\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"s;

// The 24 is the id of 16 bytes and the length field of 8, both counted in the length.
Bytes AsfObject(const Bytes& guid, const Bytes& body)
{
    return guid + Le64(24 + body.size()) + body;
}

// UTF-16LE with two zero bytes at the end, for ASCII text only. "WM/Picture" has 10 characters and
// gives 22 bytes; the name lengths below count the closing zeros too.
Bytes Wide(const Bytes& text)
{
    Bytes out;
    for (char c : text)
        out += Bytes{c, '\0'};
    return out + "\0\0"s;
}

// The picture's length comes before the two strings, not next to the picture. For a PNG of 214
// bytes the picture starts at byte 1 + 4 + 20 + 12 = 37, so the value cut to 60 bytes has 23 of
// them left.
Bytes WmPicture(uint8_t type, const Bytes& mime, const Bytes& picture)
{
    return char(type) + Le32(uint32_t(picture.size())) + Wide(mime) + Wide("cover") + picture;
}

// count has to be the number of top-level objects in objects. The metadata library sits inside the
// header extension, so that case also counts as one.
Bytes Asf(const Bytes& objects, uint32_t count)
{
    const Bytes header = AsfObject(kAsfHeader, Le32(count) + "\x01\x02"s + objects);
    return header + AsfObject(kAsfData, Bytes(26, '\0'));
}

// The value's length has 16 bits here, so the picture with its fields has to stay below 65536
// bytes or the cast cuts the length.
Bytes AsfExtendedPicture(const Bytes& value)
{
    const Bytes name = Wide("WM/Picture");
    return AsfObject(kAsfExtendedContent,
                     Le16(1) + Le16(uint16_t(name.size())) + name + Le16(1) + Le16(uint16_t(value.size())) + value);
}

// Here the value's length has 32 bits, and both lengths stand before the name. The library object
// is wrapped in a header extension, whose body has 16 + 2 + 4 = 22 bytes ahead of it.
Bytes AsfLibraryPicture(const Bytes& value)
{
    const Bytes name = Wide("WM/Picture");
    const Bytes library = AsfObject(kAsfMetadataLibrary, Le16(1) + Le16(0) + Le16(0) + Le16(uint16_t(name.size())) +
                                                             Le16(1) + Le32(uint32_t(value.size())) + name + value);
    return AsfObject(kAsfHeaderExtension, kAsfReserved1 + Le16(6) + Le32(uint32_t(library.size())) + library);
}

// ---------------------------------------------------------------- TagLib

enum class Kind { Mpeg, Flac, Vorbis, Opus, Mp4, Asf };

// The result of either reader in one form, so that ours and TagLib's can be compared field by
// field.
struct Found {
    bool any = false;
    Bytes bytes;
    std::string mime;
};

// TagLib's pictures, chosen as ours are: the first front cover, else the first.
struct Candidate {
    int type;
    Bytes bytes;
    std::string mime;
};

// Types 4, 0, 3, 3 first take the 4, then replace it with the first 3 and stop there. An empty
// list leaves any false with no bytes and no MIME type.
Found Choose(const std::vector<Candidate>& all)
{
    Found f;
    for (const Candidate& c : all) {
        if (c.type == 3 || !f.any) f = {true, c.bytes, c.mime};
        if (c.type == 3) break;
    }
    return f;
}

// Copies by length, since pictures hold zero bytes.
Bytes Of(const TagLib::ByteVector& v)
{
    return Bytes(v.data(), v.size());
}

// The pictures belong to the TagLib file or tag that lists them, so their bytes are copied while
// that object is still alive.
std::vector<Candidate> FlacPictures(const TagLib::List<TagLib::FLAC::Picture*>& list)
{
    std::vector<Candidate> all;
    for (TagLib::FLAC::Picture* p : list)
        all.push_back({int(p->type()), Of(p->data()), p->mimeType().to8Bit()});
    return all;
}

// Collects TagLib's pictures of one format in file order and leaves the choice to Choose. A tag or
// key that is not there leaves the list empty, which means no picture. The false given to each
// constructor turns off reading of audio properties, which the made-up audio here could not
// supply.
Found ReadWithTaglib(Kind kind, const Bytes& file)
{
    // TagLib does not take over the stream, so it is declared outside the switch and outlives each
    // file object that reads from it.
    TagLib::ByteVectorStream stream(TagLib::ByteVector(file.data(), static_cast<unsigned>(file.size())));
    std::vector<Candidate> all;
    switch (kind) {
        case Kind::Mpeg: {
            TagLib::MPEG::File f(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
            if (!f.hasID3v2Tag()) break;
            for (TagLib::ID3v2::Frame* frame : f.ID3v2Tag()->frameList("APIC")) {
                // The list holds base class pointers; a frame with this id that TagLib did not
                // parse as a picture fails the cast and is left out.
                auto* p = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
                if (p) all.push_back({int(p->type()), Of(p->picture()), p->mimeType().to8Bit()});
            }
            break;
        }
        case Kind::Flac: {
            TagLib::FLAC::File f(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
            all = FlacPictures(f.pictureList());
            break;
        }
        case Kind::Vorbis: {
            TagLib::Ogg::Vorbis::File f(&stream, false);
            if (f.tag()) all = FlacPictures(f.tag()->pictureList());
            break;
        }
        case Kind::Opus: {
            TagLib::Ogg::Opus::File f(&stream, false);
            if (f.tag()) all = FlacPictures(f.tag()->pictureList());
            break;
        }
        case Kind::Mp4: {
            TagLib::MP4::File f(&stream, false);
            if (!f.tag() || !f.tag()->contains("covr")) break;
            for (const TagLib::MP4::CoverArt& art : f.tag()->item("covr").toCoverArtList()) {
                const auto format = art.format();
                // MP4 covers have no picture type. Giving each one 3 makes Choose take the first.
                all.push_back({3, Of(art.data()),
                               format == TagLib::MP4::CoverArt::JPEG  ? "image/jpeg"
                               : format == TagLib::MP4::CoverArt::PNG ? "image/png"
                                                                      : ""});
            }
            break;
        }
        case Kind::Asf: {
            TagLib::ASF::File f(&stream, false);
            if (!f.tag()) break;
            const TagLib::ASF::AttributeListMap& map = f.tag()->attributeListMap();
            // Asked first, so that [] is used on the const map only with a key that is there.
            if (!map.contains("WM/Picture")) break;
            for (const TagLib::ASF::Attribute& a : map["WM/Picture"]) {
                const TagLib::ASF::Picture p = a.toPicture();
                if (p.isValid()) all.push_back({int(p.type()), Of(p.picture()), p.mimeType().to8Bit()});
            }
            break;
        }
    }
    return Choose(all);
}

// ---------------------------------------------------------------- ours

Found ReadOurs(const Bytes& file, size_t blockSize = TagSource::kBlockSize)
{
    TagMemoryBytes bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    TagSource source(bytes, blockSize);
    CoverPicture picture;
    Found f;
    f.any = ReadCoverPicture(source, picture);
    // Copied whether or not a picture was found: a failed read that left bytes behind would then
    // differ from TagLib's empty result.
    f.bytes.assign(picture.bytes.begin(), picture.bytes.end());
    f.mime = picture.mime;
    return f;
}

// The first 16 bytes are enough to tell the pictures apart: the tag ends at byte 12 in a JPEG made
// here with a six-letter tag, and at byte 14 in such a PNG.
std::string Describe(const Found& f)
{
    if (!f.any) return "none";
    return f.mime + ", " + std::to_string(f.bytes.size()) + " bytes: " + f.bytes.substr(0, 16);
}

// One file and what has to come out of it. For a case without a picture, mime is not looked at. A
// taglibDiffers text turns the comparison round: the test then fails if TagLib agrees.
struct Case {
    const char* name;
    Bytes file;
    std::optional<Bytes> picture;  // none: no picture is found
    std::string mime;
    Kind kind;
    const char* taglibDiffers = nullptr;  // why TagLib finds something else, when it does
};

std::vector<Case> Cases()
{
    // The three JPEG and PNG kinds of content differ in their tags; front and back have the same
    // 306 bytes of length, so a wrong choice shows in the bytes and not in the size.
    const Bytes front = Jpeg("front!"), back = Jpeg("back!!"), other = Png("other!"), png = Png("png!!!");
    // The damaged cases claim more than they hold. The FLAC block cut to 100 bytes has 53 picture
    // bytes where its length says 306, and the MP4 data atom says 5000 in an item of 322 bytes. In
    // the 2.4 unsynchronised frame the data length, 320, is the size before the zeros were put in,
    // and it stays outside the unsynchronised part.
    std::vector<Case> cases = {
        // ID3v2 before MPEG audio.
        {"2.3 front cover",
         Id3Tag(3, Id3Frame(3, "TIT2", Text("T")) + Id3Frame(3, "APIC", Apic(3, "image/jpeg", front))) + MpegAudio(),
         front, "image/jpeg", Kind::Mpeg},
        {"2.3 the front cover after a back cover",
         Id3Tag(3,
                Id3Frame(3, "APIC", Apic(4, "image/jpeg", back)) + Id3Frame(3, "APIC", Apic(3, "image/jpeg", front))) +
             MpegAudio(),
         front, "image/jpeg", Kind::Mpeg},
        {"2.3 without a front cover: the first",
         Id3Tag(3,
                Id3Frame(3, "APIC", Apic(0, "image/png", other)) + Id3Frame(3, "APIC", Apic(4, "image/jpeg", back))) +
             MpegAudio(),
         other, "image/png", Kind::Mpeg},
        {"2.4 UTF-16 description with zero bytes in its characters",
         Id3Tag(4, Id3Frame(4, "APIC", Apic(3, "image/jpeg", front, 1, "AB"))) + MpegAudio(), front, "image/jpeg",
         Kind::Mpeg},
        {"2.4 UTF-16BE description", Id3Tag(4, Id3Frame(4, "APIC", Apic(3, "image/png", png, 2, "x"))) + MpegAudio(),
         png, "image/png", Kind::Mpeg},
        {"2.4 UTF-8 description", Id3Tag(4, Id3Frame(4, "APIC", Apic(3, "image/png", png, 3, "Vorderseite"))), png,
         "image/png", Kind::Mpeg},
        {"2.2 PIC", Id3Tag(2, Id3Frame(2, "TT2", Text("T")) + Id3Frame(2, "PIC", Pic22(3, "PNG", png))) + MpegAudio(),
         png, "image/png", Kind::Mpeg},
        {"2.3 unsynchronised tag", Id3Tag(3, Unsynchronise(Id3Frame(3, "APIC", Apic(3, "image/jpeg", front))), 0x80),
         front, "image/jpeg", Kind::Mpeg},
        {"2.4 unsynchronised frame with a data length indicator",
         Id3Tag(4, Id3Frame(4, "APIC",
                            Synchsafe(uint32_t(Apic(3, "image/jpeg", front).size())) +
                                Unsynchronise(Apic(3, "image/jpeg", front)),
                            0x0003)),
         front, "image/jpeg", Kind::Mpeg},
        {"2.4 with a plain frame size",
         Id3Tag(4,
                Id3Frame(4, "APIC", Apic(3, "image/jpeg", front), 0, true) + Id3Frame(4, "TIT2", Text("T"), 0, true)),
         front, "image/jpeg", Kind::Mpeg},
        {"2.3 extended header",
         Id3Tag(3, Be32(6) + Bytes(6, '\0') + Id3Frame(3, "APIC", Apic(3, "image/jpeg", front)), 0x40), front,
         "image/jpeg", Kind::Mpeg, "measures a 2.3 extended header the 2.4 way, and no frame follows"},
        {"MIME type left out: the bytes say", Id3Tag(3, Id3Frame(3, "APIC", Apic(3, "", front))), front, "image/jpeg",
         Kind::Mpeg, "keeps the empty MIME type"},
        {"a link is no picture", Id3Tag(3, Id3Frame(3, "APIC", Apic(3, "-->", "http://example.com/a.jpg"))),
         std::nullopt, "", Kind::Mpeg, "gives the link as the picture"},
        {"a compressed frame is passed over",
         Id3Tag(3, Id3Frame(3, "APIC", Le32(4000) + "x\x9C garbage", 0x0080) +
                       Id3Frame(3, "APIC", Apic(4, "image/jpeg", back))),
         back, "image/jpeg", Kind::Mpeg, "gives a frame it cannot inflate as an empty picture"},
        {"a description without its end", Id3Tag(3, Id3Frame(3, "APIC", "\x01image/png\0\x03\xFF\xFE\x41\x00"s)),
         std::nullopt, "", Kind::Mpeg, "takes the bytes after the picture type as a description and nothing after"},
        {"a frame that runs past the tag",
         Id3Tag(3, "APIC" + Be32(5000) + "\0\0"s + Apic(3, "image/jpeg", front)) + MpegAudio(), std::nullopt, "",
         Kind::Mpeg},
        {"no tag", MpegAudio(), std::nullopt, "", Kind::Mpeg},

        // FLAC.
        {"FLAC front cover after a back cover",
         Flac({FlacBlock(6, FlacPicture(4, "image/jpeg", back)), FlacBlock(6, FlacPicture(3, "image/png", png))}), png,
         "image/png", Kind::Flac},
        {"FLAC other picture",
         Flac({FlacBlock(4, Comment({"TITLE=T"})), FlacBlock(6, FlacPicture(0, "image/jpeg", back))}), back,
         "image/jpeg", Kind::Flac},
        {"FLAC picture length past its block", Flac({FlacBlock(6, FlacPicture(3, "image/jpeg", front).substr(0, 100))}),
         std::nullopt, "", Kind::Flac},
        {"FLAC MIME type length past its block", Flac({FlacBlock(6, Be32(3) + Be32(0x7FFFFFFF) + "image/png")}),
         std::nullopt, "", Kind::Flac},
        {"FLAC behind an ID3v2 tag",
         Id3Tag(3, Id3Frame(3, "TIT2", Text("T"))) + Flac({FlacBlock(6, FlacPicture(3, "image/jpeg", front))}), front,
         "image/jpeg", Kind::Flac},
        {"FLAC without pictures", Flac({FlacBlock(4, Comment({"TITLE=T"}))}), std::nullopt, "", Kind::Flac},

        // Ogg.
        {"Vorbis picture in the comment",
         Vorbis({"TITLE=T", PictureField(FlacPicture(4, "image/jpeg", back)),
                 PictureField(FlacPicture(3, "image/jpeg", front))}),
         front, "image/jpeg", Kind::Vorbis},
        {"Vorbis comment over many pages",
         Vorbis({"TITLE=T", PictureField(FlacPicture(3, "image/jpeg", Jpeg("large", 150000)))}), Jpeg("large", 150000),
         "image/jpeg", Kind::Vorbis},
        {"Opus picture", Opus({PictureField(FlacPicture(0, "image/png", png))}), png, "image/png", Kind::Opus},
        {"broken base64", Opus({"METADATA_BLOCK_PICTURE=AAAAAw*=" + Base64(FlacPicture(3, "image/png", png))}),
         std::nullopt, "", Kind::Opus},

        // MP4.
        {"MP4 PNG cover", Mp4(CoverData(14, png)), png, "image/png", Kind::Mp4},
        {"MP4 two covers: the first", Mp4(CoverData(13, front) + CoverData(14, png)), front, "image/jpeg", Kind::Mp4},
        {"MP4 cover of no known type: the bytes say", Mp4(CoverData(0, front)), front, "image/jpeg", Kind::Mp4,
         "drops data of no known type"},
        {"MP4 data atom past its item", Mp4(Be32(5000) + "data" + Be32(13) + Be32(0) + front), std::nullopt, "",
         Kind::Mp4, "reads a data atom on past its item"},

        // ASF.
        {"ASF picture in the extended content", Asf(AsfExtendedPicture(WmPicture(3, "image/jpeg", front)), 1), front,
         "image/jpeg", Kind::Asf},
        {"ASF picture in the metadata library", Asf(AsfLibraryPicture(WmPicture(3, "image/png", png)), 1), png,
         "image/png", Kind::Asf},
        {"ASF picture length past its value", Asf(AsfExtendedPicture(WmPicture(3, "image/png", png).substr(0, 60)), 1),
         std::nullopt, "", Kind::Asf},
    };
    return cases;
}

TEST(CoverPicture, EveryShapeGivesItsPictureInAnyBlocksAndAsTaglibFindsIt)
{
    // The trace names the case in each failure. An ASSERT leaves the whole test, so the cases
    // behind a failed one are not run; an EXPECT goes on.
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Found ours = ReadOurs(c.file);
        ASSERT_EQ(ours.any, c.picture.has_value()) << Describe(ours);
        if (c.picture) {
            // Compared inside EXPECT_TRUE, so a failure prints the short text from Describe and
            // not a picture of up to 150000 bytes.
            EXPECT_TRUE(ours.bytes == *c.picture) << Describe(ours);
            EXPECT_EQ(ours.mime, c.mime);
        }
        // Blocks of 1 to 7 bytes, depending on the file's length: 500 bytes leave 3 and are read
        // in blocks of 4. Headers and lengths then fall across block borders, which must not
        // change the result.
        const Found pieces = ReadOurs(c.file, 1 + c.file.size() % 7);
        EXPECT_EQ(pieces.any, ours.any);
        EXPECT_TRUE(pieces.bytes == ours.bytes && pieces.mime == ours.mime) << "in small blocks";

        const Found theirs = ReadWithTaglib(c.kind, c.file);
        if (c.taglibDiffers) {
            // Kept in view: should TagLib change, the table must change with it.
            EXPECT_FALSE(theirs.any == ours.any && theirs.bytes == ours.bytes && theirs.mime == ours.mime)
                << "TagLib now agrees, though it " << c.taglibDiffers;
        } else {
            EXPECT_EQ(theirs.any, ours.any) << "TagLib: " << Describe(theirs);
            EXPECT_TRUE(theirs.bytes == ours.bytes) << "TagLib: " << Describe(theirs);
            if (theirs.any) EXPECT_EQ(theirs.mime, ours.mime) << "TagLib";
        }
    }
}

TEST(CoverPicture, APictureOverTheCapIsPassedOver)
{
    // The body alone has kMaxBytes and Jpeg adds six, so this picture is over the cap by six
    // bytes.
    const Bytes huge = Jpeg("huge", CoverChoice::kMaxBytes);
    const Bytes small = Jpeg("small");
    // Over the cap it is not taken, whatever its type; the next one is.
    const Found ogg = ReadOurs(
        Opus({PictureField(FlacPicture(3, "image/jpeg", huge)), PictureField(FlacPicture(4, "image/jpeg", small))}));
    // The picture over the cap is the front cover and the small one a back cover, so this fails if
    // the passed-over front cover ends the search or keeps its place.
    ASSERT_TRUE(ogg.any);
    EXPECT_TRUE(ogg.bytes == small);
    const Found mp4 = ReadOurs(Mp4(CoverData(13, huge) + CoverData(13, small)));
    ASSERT_TRUE(mp4.any);
    EXPECT_TRUE(mp4.bytes == small);
    const Found id3 = ReadOurs(Id3Tag(3, Id3Frame(3, "APIC", Apic(3, "image/jpeg", huge))));
    // With nothing else in the tag the answer is no picture, not a shortened one.
    EXPECT_FALSE(id3.any);
    // Just under it, it is.
    const Bytes largest = Jpeg("max", CoverChoice::kMaxBytes - 6);
    // Jpeg adds the six bytes taken off the body, so this picture has exactly kMaxBytes, and the
    // cap itself is still allowed.
    const Found largestFound = ReadOurs(Mp4(CoverData(13, largest)));
    ASSERT_TRUE(largestFound.any);
    EXPECT_EQ(largestFound.bytes.size(), CoverChoice::kMaxBytes);
}

TEST(CoverPicture, AFrontCoverEndsTheReadAndOtherPicturesAreNotFetched)
{
    // A front cover first: the large back cover behind it is not read.
    const Bytes file = Flac({FlacBlock(6, FlacPicture(3, "image/png", Png("front"))),
                             FlacBlock(6, FlacPicture(4, "image/jpeg", Jpeg("back", 4 << 20)))});
    // The front cover ends at byte 305: 42 bytes of marker and STREAMINFO, 4 of block header, 46
    // of picture fields and 213 of PNG. The back cover behind it has over 4 MiB.
    TagMemoryBytes bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    TagSource source(bytes);
    CoverPicture picture;
    ASSERT_TRUE(ReadCoverPicture(source, picture));
    EXPECT_EQ(picture.mime, "image/png");
    // One read took in the whole front cover; going on to the back cover's bytes would have raised
    // the count.
    EXPECT_EQ(bytes.reads(), 1);
}

// ---------------------------------------------------------------- ffmpeg

bool HaveFfmpeg()
{
    // The shell returns a status other than 0 when it cannot find the program, so no separate
    // search of the path is needed.
    return std::system("ffmpeg -version >/dev/null 2>&1") == 0;
}

Bytes FileBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty string and no error, so a caller has to check
    // the size.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CoverPicture, FilesFfmpegWritesGiveTheirAttachedPicture)
{
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    // mkdtemp writes the name it made over the X characters, so this has to be an array and not a
    // pointer to a literal.
    char dirTemplate[] = "/tmp/plumora-cover-XXXXXX";
    ASSERT_TRUE(mkdtemp(dirTemplate));
    const std::string dir = dirTemplate;
    const std::string png = dir + "/cover.png";
    ASSERT_EQ(
        std::system(("ffmpeg -v error -y -f lavfi -i testsrc=size=32x32:duration=1 -frames:v 1 '" + png + "'").c_str()),
        0);
    const Bytes picture = FileBytes(png);
    // More than the eight bytes of a PNG signature, so an empty or cut file does not pass as the
    // expected picture.
    ASSERT_GT(picture.size(), 8u);
    struct Output {
        const char* name;
        const char* codec;
        Kind kind;
    } outputs[] = {
        {"v23.mp3", "-c:a libmp3lame -id3v2_version 3", Kind::Mpeg},
        {"v24.mp3", "-c:a libmp3lame -id3v2_version 4", Kind::Mpeg},
        {"a.flac", "-c:a flac", Kind::Flac},
        {"a.m4a", "-c:a aac", Kind::Mp4},
    };
    for (const Output& o : outputs) {
        SCOPED_TRACE(o.name);
        const std::string path = dir + "/" + o.name;
        // The tone is input 0 and the picture input 1. "-c:v copy" puts the PNG bytes in
        // unchanged, which allows the comparison with the file on disk, and the comment "Cover
        // (front)" is how ffmpeg is told the picture type.
        const std::string command =
            "ffmpeg -v error -y -f lavfi -i sine=duration=1 -i '" + png + "' -map 0 -map 1 " + o.codec +
            " -c:v copy -disposition:v attached_pic -metadata:s:v comment='Cover (front)' '" + path + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // Here our reader goes through a file on disk, where the cases above read from memory.
        PosixTagFile file(path);
        ASSERT_TRUE(file.ok());
        TagSource source(file);
        CoverPicture ours;
        ASSERT_TRUE(ReadCoverPicture(source, ours));
        EXPECT_TRUE(Bytes(ours.bytes.begin(), ours.bytes.end()) == picture);
        EXPECT_EQ(ours.mime, "image/png");
        const Found theirs = ReadWithTaglib(o.kind, FileBytes(path));
        EXPECT_TRUE(theirs.any && theirs.bytes == picture);
        std::remove(path.c_str());
    }
    // rmdir removes only an empty directory, so the picture goes first; the outputs were removed
    // in the loop.
    std::remove(png.c_str());
    rmdir(dir.c_str());
}

}  // namespace
