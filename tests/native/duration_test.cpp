// Durations from media headers: real files of every format, written by ffmpeg and
// measured against ffprobe (make_durations.py), and headers built here byte by byte
// that lie or end too soon.
#include "manager/media/TagDuration.h"
#include "manager/media/TagMemoryBytes.h"
#include "manager/media/TagReader.h"

#include "tags_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

using Bytes = std::string;

// The helpers build headers in a std::string, so a zero byte in a literal survives only with the s
// suffix; a plain literal would end at its first zero. The top byte comes first here: 0x0102 gives
// 01 02.
Bytes Be16(uint16_t v)
{
    return {char(v >> 8), char(v)};
}

Bytes Be32(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

Bytes Be64(uint64_t v)
{
    // The cast to 32 bits drops the upper half, which the first call has already written.
    return Be32(uint32_t(v >> 32)) + Be32(uint32_t(v));
}

Bytes Le16(uint16_t v)
{
    return {char(v), char(v >> 8)};
}

Bytes Le32(uint32_t v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

Bytes Le64(uint64_t v)
{
    return Le32(uint32_t(v)) + Le32(uint32_t(v >> 32));
}

// What one parse gave: the result of ReadTags, the duration in kUnitsPerSecond units, and how
// often the source asked the bytes for data.
struct Read {
    bool found = false;
    int64_t duration = 0;
    int reads = 0;
};

// Parses a file held in memory. The block size is a parameter so that a test can force fields to
// straddle block edges; the result must not depend on it. The bytes are not copied here, so file
// has to outlive the call.
Read ReadBytes(const Bytes& file, size_t blockSize = TagSource::kBlockSize)
{
    TagMemoryBytes bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    TagSource source(bytes, blockSize);
    TagInfo info;
    Read r;
    r.found = ReadTags(source, info);
    r.duration = info.duration;
    r.reads = bytes.reads();
    return r;
}

int64_t Duration(const Bytes& file)
{
    return ReadBytes(file).duration;
}

// The ASF cases below fix this at 10,000,000, that is units of 100 ns: their play time is in those
// units and is expected back unchanged.
constexpr int64_t kSecond = kUnitsPerSecond;

// ---------------------------------------------------------------- real files

struct CorpusRow {
    // Path below the corpus directory, as both corpus tests join it to that directory.
    std::string file;
    double reference = 0;
    double tolerance = 0;  // seconds
    bool relative = false;
    // Only printed beside the result; the check itself uses reference and tolerance.
    double ffprobe = 0;
    // Where the reference comes from. The value "ffprobe" also switches on the stricter check of
    // the truncation test.
    std::string how;
};

// Reads durations.tsv, whose columns are file, reference, tolerance, ffprobe's value and the
// origin of the reference.
std::vector<CorpusRow> ReadDurations(const std::string& dir)
{
    std::vector<CorpusRow> rows;
    for (const std::vector<std::string>& cols : ReadTsv(dir + "/durations.tsv")) {
        // Column 4 is read below, so a row with fewer than five columns has to be skipped.
        if (cols.size() < 5) continue;
        CorpusRow row;
        row.file = cols[0];
        row.reference = std::atof(cols[1].c_str());
        // The test for an empty column must come first, since back() needs at least one character.
        row.relative = !cols[2].empty() && cols[2].back() == '%';
        // atof stops at the percent sign, so "2%" reads as 2. With a reference of 10 s that
        // becomes 2 * 10 / 100 = 0.2 s; without the sign the number is already in seconds.
        row.tolerance = std::atof(cols[2].c_str()) * (row.relative ? row.reference / 100 : 1);
        row.ffprobe = std::atof(cols[3].c_str());
        row.how = cols[4];
        rows.push_back(row);
    }
    return rows;
}

// An unset variable becomes an empty string, because a std::string must not be built from a null
// pointer. The corpus tests then fail on it rather than pass without having checked a file.
std::string CorpusDir()
{
    const char* dir = std::getenv("PLUMORA_DURATION_CORPUS");
    return dir ? dir : "";
}

TEST(DurationCorpus, EveryFormatAgreesWithFfprobe)
{
    const std::string dir = CorpusDir();
    ASSERT_FALSE(dir.empty()) << "PLUMORA_DURATION_CORPUS is not set";
    std::vector<CorpusRow> rows = ReadDurations(dir);
    ASSERT_FALSE(rows.empty());
    std::printf("%-34s %10s %10s %9s %10s %9s %s\n", "file", "read s", "reference", "off ms", "ffprobe", "off ms",
                "reference is");
    for (const CorpusRow& row : rows) {
        SCOPED_TRACE(row.file);
        TagInfo info;
        int reads = 0;
        // Goes through the file reader, unlike the other tests, so the number of reads from a real
        // file is counted too.
        ReadFileTags(dir + "/" + row.file, info, &reads);
        const double seconds = double(info.duration) / kSecond;
        std::printf("%-34s %10.4f %10.4f %+9.1f %10.4f %+9.1f %s\n", row.file.c_str(), seconds, row.reference,
                    (seconds - row.reference) * 1000, row.ffprobe, (seconds - row.ffprobe) * 1000, row.how.c_str());
        // Checked apart from the tolerance, which could be wide enough to let a 0 through for a
        // very short file.
        EXPECT_GT(info.duration, 0);
        EXPECT_NEAR(seconds, row.reference, row.tolerance);
        // The head block, the tail block and at most one more.
        EXPECT_LE(reads, 3);
    }
}

// A file cut anywhere gives its duration, 0 or a duration below the limit; never a
// crash (the sanitizers watch).
TEST(DurationCorpus, TruncatedFilesGiveZeroOrABoundedDuration)
{
    const std::string dir = CorpusDir();
    ASSERT_FALSE(dir.empty()) << "PLUMORA_DURATION_CORPUS is not set";
    for (const CorpusRow& row : ReadDurations(dir)) {
        std::ifstream in(dir + "/" + row.file, std::ios::binary);
        const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The uncut file is read the same way as the cut ones, so its duration is a fair upper
        // bound for theirs.
        const int64_t whole = Duration(file);
        for (size_t cut : {size_t(0), size_t(4), size_t(40), size_t(400), size_t(4000), file.size() / 3,
                           file.size() / 2, file.size() - 1}) {
            // A small file has no byte 4000, and cutting there would only test the whole file
            // again. For an empty file size() - 1 wraps to the largest size_t, which is skipped
            // here as well.
            if (cut > file.size()) continue;
            const int64_t d = Duration(file.substr(0, cut));
            EXPECT_GE(d, 0) << row.file << " cut at " << cut;
            EXPECT_LE(d, kMaxMediaDuration) << row.file << " cut at " << cut;
            // Headers that survive the cut may still claim the whole length; nothing
            // claims more than the whole file gives, apart from a bit-rate estimate.
            if (whole > 0 && row.how == "ffprobe") EXPECT_LE(d, whole) << row.file << " cut at " << cut;
        }
    }
}

// ---------------------------------------------------------------- MPEG audio

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz, joint stereo: 417-byte frames of 1152 samples.
const Bytes kMp3Header = "\xFF\xFB\x90\x40"s;
// 144 * 128000 / 44100 = 417.9, cut to 417 because the header's padding bit is not set. It has to
// match kMp3Header, or the next frame would not start where the header says.
const size_t kMp3FrameSize = 417;

// Puts afterHeader right behind the four header bytes and fills up with zeros, so the frame keeps
// the size its header implies. Anything beyond 417 bytes would be cut off.
Bytes Mp3Frame(const Bytes& afterHeader = "")
{
    Bytes frame = kMp3Header + afterHeader;
    frame.resize(kMp3FrameSize, '\0');
    return frame;
}

Bytes Mp3Frames(size_t n)
{
    Bytes out;
    for (size_t i = 0; i < n; ++i)
        out += Mp3Frame();
    return out;
}

// A Xing or Info header after the 32 bytes of side information; lame, when given,
// is the 9-byte encoder version followed by delay and padding.
Bytes XingFrame(const char* kind, uint32_t frames, const Bytes& lame = "", int delay = 0, int padding = 0)
{
    // The flags 0x0F announce all four optional fields, in this order: frame count, byte count, a
    // 100-byte seek table and a quality value. The byte count stays 0, so only the frame count can
    // give a length.
    Bytes tag = Bytes(32, '\0') + kind + Be32(0x0F) + Be32(frames) + Be32(0) + Bytes(100, '\0') + Be32(0);
    if (!lame.empty()) {
        // The twelve zero bytes fill the gap between the version and the delay field, which starts
        // 21 bytes into the encoder's part.
        tag += lame + Bytes(12, '\0');
        // Delay and padding are 12 bits each, packed into three bytes. A delay of 576 (0x240) and
        // a padding of 1000 (0x3E8) become 24 03 E8. The largest value either can hold is 4095.
        tag += char(delay >> 4);
        tag += char((delay & 0xF) << 4 | padding >> 8);
        tag += char(padding & 0xFF);
    }
    return Mp3Frame(tag);
}

Bytes VbriFrame(uint32_t frames)
{
    // The frame count follows version, delay, quality and byte count, which puts it 50 bytes into
    // the frame: 4 of header, 32 of zeros, 4 of "VBRI" and 10 of fields.
    return Mp3Frame(Bytes(32, '\0') + "VBRI" + Be16(1) + Be16(0) + Be16(0) + Be32(0) + Be32(frames));
}

int64_t Samples(int64_t n, int rate)
{
    // Multiplies before dividing, so only the final result is rounded down. The expected values
    // rely on this, as they are compared exactly.
    return n * kSecond / rate;
}

// n frames of the kind above, counted by their size.
int64_t ConstantRate(int64_t n)
{
    return Samples(n * 1152, 44100);
}

// Each file is either a frame count to be believed, a count to be refused in favour of the bit
// rate, or bytes that must not pass for MPEG audio. Trimming shows the rule: 100 frames less 576 +
// 1000 samples leave 113624, but 4095 + 4095 exceed the 1152 samples of a single frame, so there
// the whole frame counts.
TEST(MpegDuration, FrameCountsAndBitRates)
{
    // The last byte of the tag header, 0x20, is the size of the body: the 32 zero bytes that
    // follow.
    const Bytes id3 = "ID3\3\0\0\0\0\0\x20"s + Bytes(32, '\0');
    const Bytes v1 = "TAG" + Bytes(125, 'x');
    // A 32-byte block that serves as header and as footer. Its size field, 72, covers 40 bytes of
    // items and the footer but not the header; the top flag bit says that a header exists. A
    // reader that ignored that bit would count 32 bytes too many as audio.
    const Bytes ape = "APETAGEX" + Le32(2000) + Le32(32 + 40) + Le32(0) + Le32(0x80000000) + Bytes(8, '\0');
    const Bytes apeWithHeader = ape + Bytes(40, 'i') + ape;
    struct Case {
        const char* name;
        Bytes file;
        int64_t duration;
    } cases[] = {
        // 30 frames hold 12510 bytes: room for at most 131 of the smallest frames.
        {"Xing count", XingFrame("Xing", 100) + Mp3Frames(30), Samples(100 * 1152, 44100)},
        {"Info count after an ID3v2 tag", id3 + XingFrame("Info", 100) + Mp3Frames(30), Samples(100 * 1152, 44100)},
        {"LAME delay and padding", XingFrame("Info", 100, "LAME3.100", 576, 1000) + Mp3Frames(30),
         Samples(100 * 1152 - 1576, 44100)},
        {"delay and padding of another writer stay", XingFrame("Info", 100, "Other 1.0", 576, 1000) + Mp3Frames(30),
         Samples(100 * 1152, 44100)},
        {"delay and padding longer than the audio", XingFrame("Info", 1, "LAME3.100", 4095, 4095) + Mp3Frames(2),
         Samples(1152, 44100)},
        {"VBRI count", VbriFrame(50) + Mp3Frames(30), Samples(50 * 1152, 44100)},
        {"bit rate", Mp3Frames(100), ConstantRate(100)},
        {"bit rate between tags", id3 + Mp3Frames(100) + apeWithHeader + v1, ConstantRate(100)},
        {"bit rate after junk", Bytes(1000, '\0') + Mp3Frames(100), ConstantRate(100)},
        {"a single frame", Mp3Frame(), ConstantRate(1)},
        // A count the file cannot hold: the bit rate of the frame after the header.
        {"count of 2^32-1", XingFrame("Xing", 0xFFFFFFFF) + Mp3Frames(30), ConstantRate(30)},
        {"count of 132", XingFrame("Xing", 132) + Mp3Frames(30), ConstantRate(30)},
        {"count of 0", XingFrame("Xing", 0) + Mp3Frames(30), ConstantRate(30)},
        {"VBRI count of 2^32-1", VbriFrame(0xFFFFFFFF) + Mp3Frames(30), ConstantRate(30)},
        {"no second frame after the first", Mp3Frame() + Bytes(500, 'z'), 0},
        {"other bytes before the frames", "junk" + Mp3Frames(100), 0},
        // Frames of MPEG audio inside another format (here a program stream's pack).
        {"frames after an MPEG pack header", "\0\0\1\xBA"s + Bytes(10, '\x44') + Mp3Frames(10), 0},
        {"sync bytes that are no header", Bytes(2000, '\xFF'), 0},
        {"reserved sample rate", "\xFF\xFB\x9C\x40"s + Bytes(2000, '\0'), 0},
        {"free format", "\xFF\xFB\x00\x40"s + Bytes(2000, '\0'), 0},
        {"ADTS", "\xFF\xF1\x50\x80"s + Bytes(2000, '\0'), 0},
    };
    // Blocks of one byte put every multi-byte field across a block edge, 100 puts some there, and
    // 4096 lets one block hold several frames. All have to agree with the default size.
    for (const Case& c : cases) {
        EXPECT_EQ(Duration(c.file), c.duration) << c.name;
        for (size_t block : {1, 100, 4096})
            EXPECT_EQ(ReadBytes(c.file, block).duration, c.duration) << c.name << " in blocks of " << block;
    }
}

// Without a frame count, the frames in the first 16 KiB stand for all: a first frame
// at another bit rate (a variable-rate encoder's first) does not decide alone.
TEST(MpegDuration, AverageOfTheFirstFrames)
{
    // 192 kbit/s: 626 bytes.
    Bytes big = "\xFF\xFB\xB0\x40"s + Bytes(622, '\0');
    // 32 kbit/s: 104 bytes.
    Bytes small = "\xFF\xFB\x10\x40"s + Bytes(100, '\0');
    // 626 + 1000 * 104 = 104626 bytes in 1001 frames.
    Bytes file = big;
    for (int i = 0; i < 1000; ++i)
        file += small;
    // 16384 bytes hold the big frame and 151 small ones: 152 frames in 16330 bytes.
    const int64_t expected = Samples(int64_t(file.size()) * 152 * 1152 / 16330, 44100);
    // Exact, so the test also fixes which frames are averaged: one frame more or less in the
    // sample changes the result.
    EXPECT_EQ(Duration(file), expected);
    // Within 3 % of the length; the first frame's rate alone gives a sixth of it.
    const double length = double(Samples(1001 * 1152, 44100));
    // The estimate comes to 104626 * 152 / 16330 = 973.9 frames against 1001 real ones, 2.7 %
    // short, because the big frame weighs more in the sample than in the file.
    EXPECT_NEAR(double(Duration(file)), length, 0.03 * length);
}

TEST(MpegDuration, VersionsAndLayers)
{
    struct Case {
        const char* name;
        Bytes header;
        size_t frameSize;
        int samples, rate;
    } cases[] = {
        {"MPEG-1 layer II 192 kbit/s 48 kHz", "\xFF\xFD\xA4\x00"s, 576, 1152, 48000},
        {"MPEG-1 layer I 384 kbit/s 32 kHz", "\xFF\xFF\xC8\x00"s, 576, 384, 32000},
        {"MPEG-2 layer III 64 kbit/s 24 kHz", "\xFF\xF3\x84\xC0"s, 192, 576, 24000},
        {"MPEG-2.5 layer III 8 kbit/s 8 kHz", "\xFF\xE3\x18\xC0"s, 72, 576, 8000},
    };
    for (const Case& c : cases) {
        Bytes frame = c.header;
        frame.resize(c.frameSize, '\0');
        Bytes file;
        for (int i = 0; i < 50; ++i)
            file += frame;
        EXPECT_EQ(Duration(file), Samples(50 * c.samples, c.rate)) << c.name;
    }
}

// ---------------------------------------------------------------- FLAC and Ogg

Bytes StreamInfo(uint32_t rate, uint64_t samples)
{
    // Block and frame sizes, left at zero; the sample rate starts at byte 10.
    Bytes s = Bytes(10, '\0');
    // The rate takes 20 bits and shares its third byte with the channel count. 44100 is 0xAC44,
    // which gives 0A C4 and then 4 in the upper half of the next byte.
    s += char(rate >> 12);
    s += char(rate >> 4);
    s += char((rate & 0xF) << 4 | 0x02);      // two channels
    s += char(0xF0 | (samples >> 32 & 0xF));  // 16 bits a sample
    s += Be32(uint32_t(samples));
    return s + Bytes(16, 'm');
}

Bytes Flac(uint32_t rate, uint64_t samples)
{
    // 0x80 marks the stream info as the last metadata block, and 0x22 is its length: 34 bytes.
    return "fLaC\x80\0\0\x22"s + StreamInfo(rate, samples) + Bytes(100, 'a');
}

// The total of 36 bits can claim absurd lengths at a low rate, and zero stands for unknown; both
// must give 0 rather than a made-up time. The cut at 20 bytes falls inside the sample rate, which
// starts at byte 18.
TEST(FlacDuration, StreamInfo)
{
    EXPECT_EQ(Duration(Flac(44100, 44100 * 3 + 22050)), 35 * kSecond / 10);
    EXPECT_EQ(Duration(Flac(655350, 655350)), kSecond);        // the largest rate
    EXPECT_EQ(Duration(Flac(0, 44100)), 0);                    // a zero sample rate
    EXPECT_EQ(Duration(Flac(44100, 0)), 0);                    // total samples unknown
    EXPECT_EQ(Duration(Flac(1, (uint64_t(1) << 36) - 1)), 0);  // over two thousand years
    EXPECT_EQ(Duration("ID3\3\0\0\0\0\0\0"s + Flac(8000, 4000)), kSecond / 2);
    EXPECT_EQ(Duration(Flac(8000, 4000).substr(0, 20)), 0);
}

// Ogg's checksum takes the highest bit first, starts at 0 and inverts nothing at the end, so the
// usual zlib crc32 would give other values.
uint32_t OggCrc(const Bytes& page)
{
    uint32_t crc = 0;
    for (unsigned char b : page) {
        crc ^= uint32_t(b) << 24;
        for (int i = 0; i < 8; ++i)
            crc = crc & 0x80000000 ? (crc << 1) ^ 0x04C11DB7 : crc << 1;
    }
    return crc;
}

Bytes OggPage(uint32_t serial, uint64_t granule, const Bytes& body, uint8_t flags = 0)
{
    // A packet ends at the first lacing value below 255, so 400 bytes become 255, 145. A body that
    // is a multiple of 255 still gets a final 0, without which its packet would run on into the
    // next page.
    Bytes lacing = Bytes(body.size() / 255, '\xFF') + char(body.size() % 255);
    Bytes page = "OggS\0"s + char(flags) + Le64(granule) + Le32(serial) + Le32(0) + Le32(0) + char(lacing.size()) +
                 lacing + body;
    // The checksum is taken over the whole page while its own field, at byte 22, is still zero.
    // Computing it after the field is filled would give a page that does not verify.
    page.replace(22, 4, Le32(OggCrc(page)));
    return page;
}

Bytes VorbisHead(uint32_t rate)
{
    return "\x01vorbis"s + Le32(0) + char(2) + Le32(rate) + Bytes(13, '\0');
}

// The 44100 is the rate of the original input. Opus granules count at 48 kHz whatever it says, so
// it must not affect the duration.
Bytes OpusHead(uint16_t preSkip)
{
    return "OpusHead\x01\x02"s + Le16(preSkip) + Le32(44100) + Bytes(3, '\0');
}

// The identification page, a comment page and audio pages, the last of them with
// lastGranule.
Bytes OggFile(const Bytes& head, const Bytes& comment, uint64_t lastGranule, const Bytes& tail = "")
{
    // Flag 2 marks the first page of a stream and 4 the last. The page at granule 1000 is the one
    // to fall back on: at a rate of 1000 it gives exactly one second, which is how the cases tell
    // that it was used.
    return OggPage(7, 0, head, 2) + OggPage(7, 0, comment) + OggPage(7, 1000, Bytes(3000, 'a')) +
           OggPage(7, lastGranule, Bytes(400, 'a'), 4) + tail;
}

// The duration is the last usable granule of the first stream divided by its rate, less the
// pre-skip for Opus: (48312 - 312) / 48000 is one second. A granule of -1 means that no packet
// ends on the page and sends the search back; other negative values give 0.
TEST(OggDuration, LastPageOfTheFirstStream)
{
    const Bytes vorbisComment = "\x03vorbis"s + Le32(0) + Le32(0) + "\x01";
    const Bytes opusComment = "OpusTags"s + Le32(0) + Le32(0);
    // Total samples are 0 in this stream info, so the length can come only from the granule: 8000
    // / 16000 is half a second.
    const Bytes flacHead = "\177FLAC\1\0\0\1fLaC\0\0\0\x22"s + StreamInfo(16000, 0);
    const Bytes flacComment = "\x84\0\0\x08"s + Le32(0) + Le32(0);
    // The sample rate lies 36 bytes into the Speex header, after the 8-byte name and 28 bytes left
    // at zero.
    const Bytes speexHead = "Speex   "s + Bytes(28, '\0') + Le32(16000) + Bytes(40, '\0');
    struct Case {
        const char* name;
        Bytes file;
        int64_t duration;
    } cases[] = {
        {"Vorbis", OggFile(VorbisHead(22050), vorbisComment, 22050 * 2), 2 * kSecond},
        {"Opus less its pre-skip", OggFile(OpusHead(312), opusComment, 48000 + 312), kSecond},
        {"FLAC", OggFile(flacHead, flacComment, 8000), kSecond / 2},
        {"Speex", OggFile(speexHead, Le32(0) + Le32(0), 32000), 2 * kSecond},
        // The page before stands in for one on which no packet ends, for a page of
        // another stream, and for a page cut short.
        {"last granule -1", OggFile(VorbisHead(1000), vorbisComment, UINT64_MAX), kSecond},
        {"another stream ends last",
         OggFile(VorbisHead(1000), vorbisComment, 3000, OggPage(8, 99999, Bytes(10, 'o'), 4)), 3 * kSecond},
        {"last page cut short", OggFile(VorbisHead(1000), vorbisComment, 5000).substr(0, 3400), kSecond},
        {"a zero sample rate", OggFile(VorbisHead(0), vorbisComment, 5000), 0},
        {"pre-skip past the end", OggFile(OpusHead(9000), opusComment, 8000), 0},
        {"negative granule", OggFile(VorbisHead(1000), vorbisComment, uint64_t(1) << 63), 0},
        {"granule past the limit", OggFile(VorbisHead(1), vorbisComment, uint64_t(1) << 40), 0},
    };
    for (const Case& c : cases) {
        Read r = ReadBytes(c.file);
        EXPECT_EQ(r.duration, c.duration) << c.name;
        // 33 bytes is a little more than the 27 fixed bytes of a page header, so headers and
        // lacing fall across block edges.
        EXPECT_EQ(ReadBytes(c.file, 33).duration, c.duration) << c.name << " in small blocks";
    }
}

TEST(OggDuration, TheLastPageIsFoundBehindALargeOne)
{
    // A last page of the largest size; the one before it lies outside the tail block.
    Bytes file = OggPage(7, 0, VorbisHead(1000), 2) + OggPage(7, 0, "\x03vorbis"s + Le32(0) + Le32(0) + "\x01") +
                 OggPage(7, 1000, Bytes(100000, 'a'));
    // 254 full segments and one of 254 bytes make 255 lacing values, the most that a page can
    // hold. One byte more would need a 256th.
    Bytes last = OggPage(7, 7000, Bytes(255 * 255 - 1, 'b'), 4);
    Read r = ReadBytes(file + last);
    EXPECT_EQ(r.duration, 7 * kSecond);
    // The head block and the tail block must be enough; a walk from page to page would take more.
    EXPECT_EQ(r.reads, 2);
}

// ---------------------------------------------------------------- MP4

Bytes Atom(const Bytes& type, const Bytes& body)
{
    // The size counts its own four bytes and the type, so an empty atom has size 8. The type must
    // be four characters.
    return Be32(uint32_t(8 + body.size())) + type + body;
}

// Movie and media headers start with the same fields, so one helper writes both: version and
// flags, two times, scale, duration. The duration starts 16 bytes into the body.
Bytes Header0(const char* type, uint32_t scale, uint32_t duration)
{
    return Atom(type, Be32(0) + Be32(0) + Be32(0) + Be32(scale) + Be32(duration) + Bytes(20, '\0'));
}

Bytes Header1(const char* type, uint32_t scale, uint64_t duration)
{
    // Version 1, in the top byte of the first field, widens both times and the duration to 64
    // bits; the scale stays at 32. A reader that took it for version 0 would find the scale in the
    // wrong place.
    return Atom(type, Be32(0x01000000) + Be64(0) + Be64(0) + Be32(scale) + Be64(duration) + Bytes(20, '\0'));
}

Bytes Track(const Bytes& mdhd)
{
    return Atom("trak", Atom("tkhd", Bytes(84, '\0')) + Atom("mdia", mdhd + Atom("hdlr", Bytes(25, '\0'))));
}

// By default the movie atom comes after the media data, so a reader has to step over mdat by its
// size to reach it.
Bytes Mp4(const Bytes& moovBody, bool moovFirst = false)
{
    Bytes ftyp = Atom("ftyp", "isom\0\0\0\0"s);
    Bytes mdat = Atom("mdat", Bytes(5000, 'm'));
    Bytes moov = Atom("moov", moovBody);
    return moovFirst ? ftyp + moov + mdat : ftyp + mdat + moov;
}

// The movie header wins when it has a usable duration: 1500 / 600 is 2.5 s, whatever the track
// says. If it is absent or holds all ones for unknown, the longest track decides, each in its own
// scale: 270000 / 90000 = 3 s beats 2 s and 0.5 s.
TEST(Mp4Duration, MovieHeaderOrLongestTrack)
{
    struct Case {
        const char* name;
        Bytes file;
        int64_t duration;
    } cases[] = {
        {"mvhd version 0", Mp4(Header0("mvhd", 600, 1500) + Track(Header0("mdhd", 44100, 1))), 25 * kSecond / 10},
        {"mvhd version 1", Mp4(Header1("mvhd", 1000, 90500), true), 905 * kSecond / 10},
        {"longest track without mvhd",
         Mp4(Track(Header0("mdhd", 44100, 44100 * 2)) + Track(Header1("mdhd", 90000, 90000 * 3)) +
             Track(Header0("mdhd", 1000, 500))),
         3 * kSecond},
        {"mvhd of unknown duration", Mp4(Header0("mvhd", 600, 0xFFFFFFFF) + Track(Header0("mdhd", 8000, 4000))),
         kSecond / 2},
        {"a time scale of 0", Mp4(Header0("mvhd", 0, 1500) + Track(Header0("mdhd", 0, 9))), 0},
        {"a duration past the limit", Mp4(Header1("mvhd", 1, uint64_t(1) << 62)), 0},
        {"mvhd cut short", Mp4(Atom("mvhd", Be32(0) + Be32(0) + Be32(0) + Be32(600))), 0},
        {"QuickTime without ftyp",
         Atom("wide", "") + Atom("mdat", Bytes(5000, 'm')) + Atom("moov", Header0("mvhd", 600, 1200)), 2 * kSecond},
        {"no moov", Atom("ftyp", "isom\0\0\0\0"s) + Atom("mdat", Bytes(100, 'm')), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Duration(c.file), c.duration) << c.name;
}

// ---------------------------------------------------------------- ASF

const Bytes kAsfHeader = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"s;
const Bytes kAsfFileProperties = "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65"s;

Bytes AsfFile(uint64_t play, uint64_t prerollMs, uint32_t flags = 2)
{
    // Play time is in units of 100 ns but the preroll in milliseconds. Flag 1 marks a broadcast,
    // whose play time means nothing, and 2 a seekable file.
    Bytes props = Bytes(16, 'f') + Le64(100000) + Le64(0) + Le64(10) + Le64(play) + Le64(play) + Le64(prerollMs) +
                  Le32(flags) + Le32(3200) + Le32(3200) + Le32(128000);
    // 24 is the object's own id and size field, which its size includes; the 30 below likewise
    // covers the id, size, object count and two reserved bytes of the header.
    Bytes object = kAsfFileProperties + Le64(24 + props.size()) + props;
    return kAsfHeader + Le64(30 + object.size()) + Le32(1) + "\1\2" + object + Bytes(1000, 'd');
}

TEST(AsfDuration, PlayDurationLessPreroll)
{
    // 3100 ms are 31000000 units, and 71000000 - 31000000 leaves 4 s.
    EXPECT_EQ(Duration(AsfFile(71000000, 3100)), 4 * kSecond);
    EXPECT_EQ(Duration(AsfFile(35000000, 0)), 35000000);
    EXPECT_EQ(Duration(AsfFile(1000, 3100)), 0);                    // preroll longer than the play
    EXPECT_EQ(Duration(AsfFile(35000000, 3100, 1)), 0);             // a broadcast
    EXPECT_EQ(Duration(AsfFile(UINT64_MAX, UINT64_MAX)), 0);        // preroll that overflows
    EXPECT_EQ(Duration(AsfFile(uint64_t(1) << 62, 0)), 0);          // past the limit
    // The play time starts at byte 94, so a cut at 90 ends four bytes before it.
    EXPECT_EQ(Duration(AsfFile(35000000, 3100).substr(0, 90)), 0);  // cut short
}

// ---------------------------------------------------------------- WAVE, AIFF and AVI

Bytes Chunk(const Bytes& id, const Bytes& body, bool bigEndian = false)
{
    Bytes size = bigEndian ? Be32(uint32_t(body.size())) : Le32(uint32_t(body.size()));
    // RIFF and AIFF chunks start at even offsets, so an odd body gets a zero byte that its size
    // does not count. The s suffix matters: a plain "\0" would append nothing.
    return id + size + body + (body.size() & 1 ? "\0"s : ""s);
}

Bytes Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    uint16_t align = uint16_t(channels * bits / 8);
    // The byte rate is what turns a data size into a time: 2 channels of 16 bits align to 4 bytes,
    // and 44100 * 4 gives 176400 bytes a second.
    Bytes body = Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
    // The extensible form adds 22 bytes: valid bits, speaker mask and a 16-byte sub-format.
    if (tag == 0xFFFE) body += Le16(22) + Le16(bits) + Le32(3) + Bytes(16, 'g');
    return Chunk("fmt ", body);
}

Bytes Riff(const Bytes& form, const Bytes& chunks)
{
    return "RIFF" + Le32(uint32_t(4 + chunks.size())) + form + chunks;
}

// dataSize is what ds64 claims, bytes is what the file really holds. The outer size and the data
// size are all ones, meaning "look in ds64", so the data chunk is written by hand instead of with
// Chunk.
Bytes Rf64(uint64_t dataSize, size_t bytes, bool withDs64 = true)
{
    Bytes ds64 = withDs64 ? Chunk("ds64", Le64(0) + Le64(dataSize) + Le64(0) + Le32(0)) : "";
    return "RF64" + Le32(0xFFFFFFFF) + "WAVE" + ds64 + Fmt(1, 2, 44100, 16) + "data" + Le32(0xFFFFFFFF) +
           Bytes(bytes, 'd');
}

// A data size is never believed beyond the end of the file. The cut case keeps the 44 header bytes
// and 44100 of audio, a quarter of a second at 176400 bytes a second; the RF64 file that claims
// 2^40 bytes gives the one second it holds.
TEST(RiffDuration, WaveAiffAndAvi)
{
    const Bytes second = Bytes(44100 * 4, 'd');
    const Bytes info = Chunk("LIST", "INFO" + Chunk("INAM", "x\0"s));
    // AIFF's rate of 44100 Hz as an 80-bit float, and one of 2^40 Hz.
    const Bytes rate44k = "\x40\x0E\xAC\x44\0\0\0\0\0\0"s;
    // The exponent is biased by 0x3FFF. Above, 0x400E leaves 15, so the top 16 bits of the
    // mantissa, 0xAC44, are the rate itself: 44100. Here 0x4027 leaves 40, too large for a 32-bit
    // rate.
    const Bytes rateHuge = "\x40\x27\x80\0\0\0\0\0\0\0"s;
    auto aiff = [](uint32_t frames, const Bytes& rate) {
        Bytes body = "AIFF" + Chunk("COMM", Be16(2) + Be32(frames) + Be16(16) + rate, true) +
                     Chunk("SSND", Bytes(1000, 's'), true);
        return "FORM" + Be32(uint32_t(body.size())) + body;
    };
    auto avi = [](uint32_t microseconds, uint32_t frames, const Bytes& more) {
        // Time per frame comes first and the frame count fifth: 40000 us * 75 frames = 3 s.
        Bytes avih = Chunk("avih", Le32(microseconds) + Le32(0) + Le32(0) + Le32(0) + Le32(frames) + Bytes(36, '\0'));
        return Riff("AVI ", Chunk("LIST", "hdrl" + avih + more) + Chunk("LIST", "movi" + Bytes(3000, 'v')));
    };
    // In a file of several RIFF parts avih may count only the first part's frames; dmlh holds the
    // total. 250 frames of 40000 us make 10 s, so this count has to win over the 75 in avih.
    const Bytes dmlh = Chunk("LIST", "odml" + Chunk("dmlh", Le32(250) + Bytes(244, '\0')));
    struct Case {
        const char* name;
        Bytes file;
        int64_t duration;
    } cases[] = {
        {"PCM", Riff("WAVE", Fmt(1, 2, 44100, 16) + Chunk("data", second)), kSecond},
        {"extensible, tags after the audio", Riff("WAVE", Fmt(0xFFFE, 2, 44100, 16) + Chunk("data", second) + info),
         kSecond},
        {"data past the end of the file",
         Riff("WAVE", Fmt(1, 2, 44100, 16) + Chunk("data", second)).substr(0, 44 + 44100), kSecond / 4},
        {"a zero byte rate", Riff("WAVE", Fmt(1, 2, 0, 16) + Chunk("data", second)), 0},
        {"no fmt", Riff("WAVE", Chunk("data", second)), 0},
        {"RF64 size in ds64", Rf64(44100 * 2, 44100 * 2), kSecond / 2},
        {"RF64 ds64 past the end of the file", Rf64(uint64_t(1) << 40, 44100 * 4), kSecond},
        {"RF64 without ds64", Rf64(0, 44100 * 4, false), kSecond},
        {"AIFF", aiff(44100 * 3, rate44k), 3 * kSecond},
        {"AIFF rate past 32 bits", aiff(44100, rateHuge), 0},
        {"AIFF negative rate", aiff(44100, "\xC0\x0E\xAC\x44\0\0\0\0\0\0"s), 0},
        {"AIFF zero rate", aiff(44100, Bytes(10, '\0')), 0},
        {"AVI", avi(40000, 75, ""), 3 * kSecond},
        {"AVI of several RIFF parts", avi(40000, 75, dmlh), 10 * kSecond},
        {"AVI frame count and time of 2^32-1", avi(0xFFFFFFFF, 0xFFFFFFFF, ""), 0},
        {"AVI without avih", Riff("AVI ", Chunk("LIST", "hdrl"s + dmlh)), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Duration(c.file), c.duration) << c.name;
}

// ---------------------------------------------------------------- Matroska

Bytes Ebml(uint32_t id, const Bytes& body)
{
    Bytes out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        // Ids are one to four bytes long and stored without leading zeros: 0x4489 is written as 44
        // 89. The bytes after the first one written are kept even when zero.
        if (!out.empty() || (id >> shift) != 0) out += char(id >> shift);
    }
    // The first byte, 01, announces an eight-byte size and leaves seven bytes for the value, so
    // the top byte of the 64-bit size is dropped.
    return out + "\x01"s + Be64(body.size()).substr(1) + body;  // an 8-byte size
}

Bytes Float8(double value)
{
    uint64_t bits;
    // Copies the bit pattern; a cast would convert the number to an integer instead.
    std::memcpy(&bits, &value, sizeof bits);
    return Be64(bits);
}

Bytes Float4(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return Be32(bits);
}

Bytes Matroska(const Bytes& segmentBody)
{
    return Ebml(0x1A45DFA3, Ebml(0x4282, "webm")) + Ebml(0x18538067, segmentBody);
}

Bytes Info(const Bytes& body)
{
    return Ebml(0x1549A966, body);
}

// The duration is a float counted in ticks of the time scale, which is 1000000 ns by default: 3300
// ticks are 3.3 s. With a scale of 0x03E8 = 1000 ns, 2500000 ticks are 2.5 s. NaN, infinite,
// negative and huge values must be refused before they are converted to an integer. The last case
// keeps 40 bytes, only the first two of the info element's id.
TEST(MatroskaDuration, SegmentInfo)
{
    const Bytes seekHead = Ebml(0x114D9B74, Bytes(40, 's'));
    const Bytes cluster = Ebml(0x1F43B675, Bytes(100, 'c'));
    // A size with all value bits set means unknown, as a live recording writes it. The elements
    // that follow belong to the segment until the data ends.
    const Bytes unknownSizeSegment = "\x18\x53\x80\x67\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s;
    struct Case {
        const char* name;
        Bytes file;
        int64_t duration;
    } cases[] = {
        {"default scale", Matroska(seekHead + Info(Ebml(0x4489, Float8(3300.0))) + cluster), 33 * kSecond / 10},
        {"scale of 1 us, 4-byte float",
         Matroska(Info(Ebml(0x2AD7B1, "\x03\xE8"s) + Ebml(0x4489, Float4(2500000))) + cluster), 25 * kSecond / 10},
        {"segment of unknown size",
         Ebml(0x1A45DFA3, "") + unknownSizeSegment + Info(Ebml(0x4489, Float8(1000.0))) + cluster, kSecond},
        {"a time scale of 0", Matroska(Info(Ebml(0x2AD7B1, "\0"s) + Ebml(0x4489, Float8(3300.0)))), 0},
        {"NaN", Matroska(Info(Ebml(0x4489, Float8(std::nan(""))))), 0},
        {"negative", Matroska(Info(Ebml(0x4489, Float8(-5.0)))), 0},
        {"infinite", Matroska(Info(Ebml(0x4489, Float8(HUGE_VAL)))), 0},
        {"past the limit", Matroska(Info(Ebml(0x4489, Float8(1e30)))), 0},
        {"odd float size", Matroska(Info(Ebml(0x4489, "\x45\x4E\x40"s))), 0},
        {"info after the first cluster", Matroska(cluster + Info(Ebml(0x4489, Float8(3300.0)))), 0},
        {"no duration", Matroska(Info(Ebml(0x2AD7B1, "\x0F\x42\x40"s))), 0},
        {"info cut short", Matroska(Info(Ebml(0x4489, Float8(3300.0)))).substr(0, 40), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Duration(c.file), c.duration) << c.name;
}

// ---------------------------------------------------------------- the limit

TEST(TicksToDuration, ScalesWithoutOverflow)
{
    EXPECT_EQ(TicksToDuration(44100, 44100), kSecond);
    // The result is rounded down: 10000000 / 3 gives 3333333.
    EXPECT_EQ(TicksToDuration(1, 3), kSecond / 3);
    EXPECT_EQ(TicksToDuration(123, 0), 0);
    EXPECT_EQ(TicksToDuration(UINT64_MAX, 0xFFFFFFFF), 0);
    // Multiplying such a tick count by the units per second would wrap around 64 bits and could
    // leave a believable number; the result has to be 0.
    EXPECT_EQ(TicksToDuration(UINT64_MAX - 1, 1), 0);
    const uint64_t limitSeconds = uint64_t(kMaxMediaDuration / kSecond);
    // The largest whole number of seconds within the limit is still accepted and comes back exact;
    // one second more passes the limit and gives 0, not a value clamped to it.
    EXPECT_EQ(TicksToDuration(limitSeconds, 1), int64_t(limitSeconds) * kSecond);
    EXPECT_EQ(TicksToDuration(limitSeconds + 1, 1), 0);
}

}  // namespace
