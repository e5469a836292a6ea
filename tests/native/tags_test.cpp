// The tag reader core on small files built here byte by byte: the cases the corpus
// writer does not make (malformed and truncated tags, rare layouts), text decoding, and
// how few reads a file costs.
#include "manager/media/TagMemoryBytes.h"
#include "manager/media/TagReader.h"
#include "manager/media/TagText.h"

#include "tags_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace std::string_literals;

namespace {

using Bytes = std::string;

Bytes Be32(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

Bytes Le32(uint32_t v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

Bytes Le16(uint16_t v)
{
    return {char(v), char(v >> 8)};
}

Bytes Le64(uint64_t v)
{
    return Le32(uint32_t(v)) + Le32(uint32_t(v >> 32));
}

Bytes Synchsafe(uint32_t v)
{
    return {char((v >> 21) & 0x7F), char((v >> 14) & 0x7F), char((v >> 7) & 0x7F), char(v & 0x7F)};
}

Bytes Frame(int version, const Bytes& id, const Bytes& data, uint16_t flags = 0)
{
    if (version == 2) return id + Be32(uint32_t(data.size())).substr(1) + data;
    Bytes size = version == 4 ? Synchsafe(uint32_t(data.size())) : Be32(uint32_t(data.size()));
    return id + size + char(flags >> 8) + char(flags) + data;
}

Bytes Tag(int version, const Bytes& body, uint8_t flags = 0)
{
    return "ID3"s + char(version) + '\0' + char(flags) + Synchsafe(uint32_t(body.size())) + body;
}

Bytes Latin1(const Bytes& text)
{
    return "\0"s + text + "\0"s;
}

Bytes Id3v1(const Bytes& title, const Bytes& artist, const Bytes& album, int track)
{
    auto field = [](Bytes s) {
        s.resize(30, '\0');
        return s;
    };
    Bytes comment = field("comment").substr(0, 28) + (track ? "\0"s + char(track) : "xx"s);
    return "TAG" + field(title) + field(artist) + field(album) + "2024" + comment + "\x0c";
}

Bytes Ape(const std::vector<std::pair<Bytes, Bytes>>& items, uint32_t itemFlags = 0)
{
    Bytes body;
    for (const auto& item : items)
        body += Le32(uint32_t(item.second.size())) + Le32(itemFlags) + item.first + '\0' + item.second;
    return body + "APETAGEX" + Le32(2000) + Le32(uint32_t(body.size() + 32)) + Le32(uint32_t(items.size())) +
           Le32(0x80000000) + Bytes(8, '\0');
}

Bytes Audio(size_t n)
{
    Bytes a(n, '\0');
    for (size_t i = 0; i < n; i += 417)
        a[i] = '\xFF';  // sparse frame-sync bytes
    return a;
}

struct Read {
    bool found = false;
    TagInfo info;
    int reads = 0;
    int lengthQueries = 0;
};

Read ReadBytes(const Bytes& file, size_t blockSize = TagSource::kBlockSize)
{
    Read r;
    TagMemoryBytes bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    TagSource source(bytes, blockSize);
    r.found = ReadTags(source, r.info);
    r.reads = bytes.reads();
    r.lengthQueries = bytes.lengthQueries();
    return r;
}

std::string Fields(const TagInfo& info)
{
    return Utf8(info.title) + "|" + Utf8(info.artist) + "|" + Utf8(info.album) + "|" + std::to_string(info.track);
}

std::string Fields(const Bytes& file)
{
    return Fields(ReadBytes(file).info);
}

// ---------------------------------------------------------------- text

TEST(TagText, TrackNumberTakesTheLeadingDigits)
{
    struct Case {
        std::u16string text;
        uint32_t track;
    } cases[] = {
        {u"7", 7},          {u"07", 7},
        {u"7/12", 7},       {u" 7", 7},
        {u"+3", 3},         {u"", 0},
        {u"/12", 0},        {u"x7", 0},
        {u"-1", 0},         {u"4294967295", 4294967295u},
        {u"4294967296", 0}, {u"99999999999999999999", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrackNumber(c.text), c.track) << Utf8(c.text);
}

TEST(TagText, MalformedUtf8BecomesOneReplacementPerBrokenSequence)
{
    struct Case {
        Bytes bytes;
        std::u16string text;
    } cases[] = {
        {"a\300\257b", u"a\uFFFD\uFFFDb"},    // overlong lead bytes are never valid
        {"a\346\235b", u"a\uFFFDb"},          // cut short
        {"a\355\240\200b", u"a\uFFFDb"},      // a surrogate
        {"a\364\220\200\200b", u"a\uFFFDb"},  // past U+10FFFF
        {"a\200b", u"a\uFFFDb"},              // a stray continuation byte
        {"a\xE6\x9D", u"a\uFFFD"},            // cut at the end of the data
        {"\xF0\x9F\x8E\xB5", u"\U0001F3B5"},  // outside the BMP: a surrogate pair
        {"ab\0cd"s, u"ab"},                   // stops at NUL
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8Text(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.text) << c.bytes;
    }
}

TEST(TagText, Utf16WithoutMarkTakesTheOrderItsBytesShow)
{
    struct Case {
        Bytes bytes;
        std::u16string text;
    } cases[] = {
        {"\377\376A\0"s, u"A"},
        {"\xFE\xFF\0A"s, u"A"},
        {"A\0B\0"s, u"AB"},                     // zero bytes second: little-endian
        {"\0A\0B"s, u"AB"},                     // zero bytes first: big-endian
        {"\x3C\xD8\xB5\xDF", u"\U0001F3B5"},    // a surrogate pair little-endian
        {"\xD8\x3C\xDF\xB5", u"\U0001F3B5"},    // ... and big-endian
        {"\x71\x67\xAC\x4E", u"\u6771\u4EAC"},  // nothing to tell: little-endian
        {"A\0B"s, u"A"},                        // an odd byte at the end is dropped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16BomText(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.text);
    }
}

// ---------------------------------------------------------------- reads

TEST(TagSourceReads, ACompleteId3v2TagCostsOneReadAndNoLengthQuery)
{
    Bytes frames = Frame(3, "TIT2", Latin1("T")) + Frame(3, "TPE1", Latin1("A")) + Frame(3, "TALB", Latin1("B")) +
                   Frame(3, "TRCK", Latin1("1"));
    Read r = ReadBytes(Tag(3, frames) + Audio(300000) + Id3v1("V1", "V1", "V1", 9));
    EXPECT_EQ(Fields(r.info), "T|A|B|1");
    EXPECT_EQ(r.reads, 1);
    EXPECT_EQ(r.lengthQueries, 0);
}

TEST(TagSourceReads, TagsAtTheEndCostOneMoreReadOfTheTail)
{
    Read r = ReadBytes(Audio(300000) + Ape({{"Title", "Ape"}}) + Id3v1("V1 Title", "V1 Artist", "", 9));
    EXPECT_EQ(Fields(r.info), "Ape|V1 Artist||9");
    EXPECT_EQ(r.reads, 2);
    EXPECT_EQ(r.lengthQueries, 1);
}

TEST(TagSourceReads, ASmallFileIsReadOnceWhole)
{
    Read r = ReadBytes(Audio(20000) + Id3v1("Title", "Artist", "Album", 2));
    EXPECT_EQ(Fields(r.info), "Title|Artist|Album|2");
    EXPECT_EQ(r.reads, 1);
    EXPECT_EQ(r.lengthQueries, 0);
}

TEST(TagSourceReads, ALargePictureIsSteppedOverNotRead)
{
    Bytes picture = Frame(3, "APIC", "\0image/png\0\3\0"s + Bytes(1000000, 'p'));
    Bytes frames = picture + Frame(3, "TIT2", Latin1("T")) + Frame(3, "TPE1", Latin1("A")) +
                   Frame(3, "TALB", Latin1("B")) + Frame(3, "TRCK", Latin1("1"));
    Read r = ReadBytes(Tag(3, frames) + Audio(1000));
    EXPECT_EQ(Fields(r.info), "T|A|B|1");
    EXPECT_EQ(r.reads, 2);
}

// A file that claims a length past what memory could hold and serves a pattern.
class HugeFile : public TagFileBytes {
public:
    static constexpr uint64_t kLength = uint64_t(1) << 40;

    size_t ReadAt(uint64_t offset, uint8_t* dst, size_t size) override
    {
        if (offset >= kLength) return 0;
        if (size > kLength - offset) size = static_cast<size_t>(kLength - offset);
        for (size_t i = 0; i < size; ++i)
            dst[i] = uint8_t((offset + i) * 7);
        return size;
    }
    bool Length(uint64_t& length) override
    {
        length = kLength;
        return true;
    }
};

TEST(TagSourceReads, BlocksStayPutAndTheBudgetHolds)
{
    HugeFile file;
    TagSource source(file, 4096);
    const uint8_t* first = source.Get(100, 16);
    ASSERT_NE(first, nullptr);
    for (uint64_t at = 1 << 20; at < (uint64_t(1) << 30); at += 1 << 24)
        ASSERT_NE(source.Get(at, 8), nullptr);
    EXPECT_EQ(first[0], uint8_t(100 * 7));  // still the first block's bytes
    EXPECT_EQ(source.Get(0, TagSource::kReadBudget + 1), nullptr);
    EXPECT_EQ(source.Get(uint64_t(1) << 40, 1), nullptr);  // at the end
    EXPECT_EQ(source.Get(UINT64_MAX - 3, 8), nullptr);
    size_t got = 99;
    EXPECT_EQ(source.GetUpTo(uint64_t(1) << 40, 8, got), nullptr);
    EXPECT_EQ(got, 0u);
    ASSERT_NE(source.GetUpTo((uint64_t(1) << 40) - 3, 8, got), nullptr);
    EXPECT_EQ(got, 3u);
}

TEST(TagSourceReads, BlockSizeDoesNotChangeWhatIsRead)
{
    Bytes frames = Frame(4, "TIT2", "\3Title\0"s) + Frame(4, "APIC", Bytes(3000, 'x')) + Frame(4, "TPE1", "\3Art\0"s);
    Bytes file = Tag(4, frames) + Audio(5000) + Ape({{"Album", "Ape Album"}}) + Id3v1("", "", "", 4);
    std::string whole = Fields(ReadBytes(file).info);
    EXPECT_EQ(whole, "Title|Art|Ape Album|4");
    for (size_t block : {1, 7, 64, 1000})
        EXPECT_EQ(Fields(ReadBytes(file, block).info), whole) << block;
}

// An empty range past the end of the file is not in it, also before anything has told
// the file's length (a read that begins at the end tells nothing).
TEST(TagSourceReads, AnEmptyRangePastTheEndIsNotInTheFile)
{
    const Bytes file(100, 'x');
    for (size_t block : {1, 7, 4096}) {
        TagMemoryBytes bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
        TagSource source(bytes, block);
        EXPECT_EQ(source.Get(102, 0), nullptr) << block;
        EXPECT_NE(source.Get(100, 0), nullptr) << block;
        EXPECT_NE(source.Get(0, 0), nullptr) << block;
    }
}

// ---------------------------------------------------------------- ID3v2

TEST(Id3v2, FrameWalkStopsAtTheFirstBrokenFrameAndKeepsWhatCameBefore)
{
    Bytes title = Frame(3, "TIT2", Latin1("Title"));
    Bytes artist = Frame(3, "TPE1", Latin1("Artist"));
    struct Case {
        const char* name;
        Bytes frames;
        const char* fields;
    } cases[] = {
        {"zero-size frame", title + Frame(3, "TXXX", "") + artist, "Title|||0"},
        {"lower-case id", title + Frame(3, "tpe1", Latin1("x")) + artist, "Title|||0"},
        {"padding", title + Bytes(20, '\0') + artist, "Title|||0"},
        {"size past the tag", title + "TPE1" + Be32(1000) + "\0\0"s + Latin1("Artist"), "Title|||0"},
        {"size of 0xFFFFFFFF", title + "TPE1" + Be32(0xFFFFFFFF) + "\0\0"s, "Title|||0"},
        {"header cut short", title + "TPE", "Title|||0"},
    };
    for (const Case& c : cases) {
        Read r = ReadBytes(Tag(3, c.frames));
        EXPECT_TRUE(r.found) << c.name;
        EXPECT_EQ(Fields(r.info), c.fields) << c.name;
    }
}

TEST(Id3v2, TruncatedFileKeepsTheFramesBeforeTheCut)
{
    Bytes frames = Frame(3, "TIT2", Latin1("Title")) + Frame(3, "TPE1", Latin1("Artist"));
    Bytes file = Tag(3, frames + Bytes(100, '\0'));
    for (size_t cut = 0; cut <= file.size(); ++cut) {
        Read r = ReadBytes(file.substr(0, cut));
        std::string expected = cut < 10             ? "|||0"
                               : cut < 10 + 17      ? "|||0"
                               : cut < 10 + 17 + 18 ? "Title|||0"
                                                    : "Title|Artist||0";
        EXPECT_EQ(Fields(r.info), expected) << cut;
    }
}

TEST(Id3v2, TextEncodingsAndValues)
{
    struct Case {
        const char* name;
        Bytes data;
        const char* title;
    } cases[] = {
        {"latin-1", "\0Gr\374\337e"s, "Grüße"},
        {"utf-16 le", "\1\xFF\xFEG\0\xFC\0"s, "Gü"},
        {"utf-16 be", "\1\xFE\xFF\0G\0\xFC"s, "Gü"},
        {"utf-16 no mark", "\1G\0\xFC\0"s, "Gü"},
        {"utf-16be", "\2\0G\0\xFC"s, "Gü"},
        {"utf-8", "\3G\xC3\xBC"s, "Gü"},
        {"several values", "\3One\0Two\0\0Three\0"s, "One Two Three"},
        {"utf-16 values, the second without mark", "\1\xFE\xFF\0A\0\0\0B\0\0"s, "A B"},
        {"utf-16 odd length", "\1\377\376A\0B"s, "A"},
        {"unknown encoding", "\7Title"s, ""},
        {"encoding byte only", "\3"s, ""},
    };
    for (const Case& c : cases) {
        Read r = ReadBytes(Tag(4, Frame(4, "TIT2", c.data)));
        EXPECT_TRUE(r.found) << c.name;
        EXPECT_EQ(Utf8(r.info.title), c.title) << c.name;
    }
}

TEST(Id3v2, ByteOrderWithoutMarksIsDecidedByAllFramesTogether)
{
    // The artist alone could be either order; the title's spaces say little-endian.
    Bytes title = "\1A\0 \0B\0"s;
    Bytes artist = "\1\x71\x67\xAC\x4E"s;  // 東京 little-endian
    Read r = ReadBytes(Tag(3, Frame(3, "TPE1", artist) + Frame(3, "TIT2", title)));
    EXPECT_EQ(Fields(r.info), "A B|東京||0");
    title = "\1\0A\0 \0B"s;
    artist = "\1\x67\x71\x4E\xAC"s;  // big-endian
    r = ReadBytes(Tag(3, Frame(3, "TPE1", artist) + Frame(3, "TIT2", title)));
    EXPECT_EQ(Fields(r.info), "A B|東京||0");
}

TEST(Id3v2, FirstFrameOfAKindCountsEvenWhenUnreadable)
{
    Bytes first = Frame(3, "TIT2", Latin1("First"));
    Bytes second = Frame(3, "TIT2", Latin1("Second"));
    EXPECT_EQ(Fields(Tag(3, first + second)), "First|||0");
    Bytes compressed = Frame(3, "TIT2", Be32(5) + "xxxxx", 0x0080);
    EXPECT_EQ(Fields(Tag(3, compressed + second)), "|||0");
    Bytes encrypted = Frame(4, "TIT2", "\1xxxx"s, 0x0004);
    EXPECT_EQ(Fields(Tag(4, encrypted + Frame(4, "TIT2", "\3Second"s))), "|||0");
}

TEST(Id3v2, FrameFlagsAndHeaderFields)
{
    struct Case {
        const char* name;
        Bytes tag;
        const char* fields;
    } cases[] = {
        {"2.3 group byte", Tag(3, Frame(3, "TIT2", "\x05" + Latin1("T"), 0x0020)), "T|||0"},
        {"2.4 group and data length", Tag(4, Frame(4, "TIT2", "\x05" + Synchsafe(3) + "\3T\0"s, 0x0041)), "T|||0"},
        {"2.4 unsynchronised frame", Tag(4, Frame(4, "TIT2", "\0\xFF\0\xE0 "s, 0x0002)), "\xC3\xBF\xC3\xA0 |||0"},
        {"2.4 unsynchronisation cut in half", Tag(4, Frame(4, "TIT2", "\0ab\xFF"s, 0x0002)), "ab\xC3\xBF|||0"},
        {"2.4 tag flag unsynchronises frames", Tag(4, Frame(4, "TIT2", "\0\xFF\0\xFF\0"s), 0x80),
         "\xC3\xBF\xC3\xBF|||0"},
        {"2.3 whole tag unsynchronised", Tag(3, "TIT2" + Be32(3) + "\0\0\0\xFF\0\xFE"s, 0x80), "\xC3\xBF\xC3\xBE|||0"},
        {"2.2 compressed", Tag(2, Frame(2, "TT2", Latin1("T")), 0x40), "|||0"},
        {"2.2 frames", Tag(2, Frame(2, "TT2", Latin1("T")) + Frame(2, "TRK", Latin1("3/4"))), "T|||3"},
        {"2.3 with 2.2 ids", Tag(3, "TT2\0"s + Be32(3) + "\0\0"s + Latin1("T")), "T|||0"},
        {"2.3 extended header past the tag", Tag(3, Be32(1000) + Frame(3, "TIT2", Latin1("T")), 0x40), "|||0"},
        {"2.4 extended header too small", Tag(4, Synchsafe(2) + Frame(4, "TIT2", Latin1("T")), 0x40), "|||0"},
        {"bad version", "ID3\5\0\0"s + Synchsafe(20) + Frame(4, "TIT2", Latin1("T")), "|||0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fields(c.tag), c.fields) << c.name;
}

TEST(Id3v2, PlainFrameSizesOfOldWritersInVersion24)
{
    // A 300-byte frame whose size was written as a plain integer (00 00 01 2C): read as
    // synchsafe it would be 172 bytes and lead into the middle of the frame.
    Bytes text(299, 'x');
    Bytes frames = "TIT2" + Be32(300) + "\0\0"s + "\0"s + text + Frame(4, "TPE1", Latin1("Artist"));
    Read r = ReadBytes(Tag(4, frames));
    EXPECT_EQ(Utf8(r.info.title), text);
    EXPECT_EQ(Utf8(r.info.artist), "Artist");
    // Sizes with a high bit set can only be plain.
    Bytes big(199, 'y');
    frames = "TIT2" + Be32(200) + "\0\0"s + "\0"s + big + Frame(4, "TPE1", Latin1("Artist"));
    EXPECT_EQ(Fields(Tag(4, frames)), big + "|Artist||0");
}

// MPEG-1 layer III frames of 128 kbit/s at 44.1 kHz, 417 bytes each, all silence.
Bytes MpegFrames(size_t count)
{
    Bytes frame = "\xFF\xFB\x90\x64"s + Bytes(413, '\0');
    Bytes frames;
    for (size_t i = 0; i < count; ++i)
        frames += frame;
    return frames;
}

// Something before the tag: TagLib finds the tag up to the first MPEG frame, and so
// does the reader, in the first 64 KiB.
TEST(Id3v2, ATagBehindOtherBytesIsFoundUpToTheFirstFrame)
{
    const Bytes tag = Tag(3, Frame(3, "TIT2", Latin1("Late")) + Frame(3, "TPE1", Latin1("Artist")));
    const Bytes brokenHeader = "ID3\x09\0\0"s + Synchsafe(10);
    struct Case {
        const char* name;
        Bytes file;
        bool found;
    } cases[] = {
        {"text before the tag", Bytes(1000, 'x') + tag + MpegFrames(20), true},
        {"zero bytes before the tag", Bytes(3000, '\0') + tag + MpegFrames(20), true},
        {"a broken ID3 header first", brokenHeader + "junk" + tag + MpegFrames(20), true},
        {"sparse sync bytes that begin no frame", Audio(5000) + tag + MpegFrames(20), true},
        {"the tag starting within the first 64 KiB", Bytes(65536 - 4, 'x') + tag, true},
        {"frames before the tag", MpegFrames(3) + tag + MpegFrames(20), false},
        {"the tag past the first 64 KiB", Bytes(65536 - 2, 'x') + tag + MpegFrames(20), false},
    };
    for (const Case& c : cases) {
        for (size_t block : {size_t(7), TagSource::kBlockSize}) {
            Read r = ReadBytes(c.file, block);
            EXPECT_EQ(r.found, c.found) << c.name;
            EXPECT_EQ(Fields(r.info), c.found ? "Late|Artist||0" : "|||0") << c.name;
        }
    }
    // The audio after such a tag is measured from its end.
    const int64_t duration = ReadBytes(tag + MpegFrames(20)).info.duration;
    EXPECT_GT(duration, 0);
    EXPECT_EQ(ReadBytes(Bytes(1000, 'x') + tag + MpegFrames(20)).info.duration, duration);
}

// ---------------------------------------------------------------- tags at the end

TEST(TailTags, Id3v1FieldsAreTrimmedAndTheTrackNeedsVersion11)
{
    EXPECT_EQ(Fields(Audio(500) + Id3v1("  Title  ", "Artist\t", "", 5)), "Title|Artist||5");
    Bytes v10 = Id3v1("Title", "", "", 0);
    v10[125] = 'x';
    v10[126] = 5;
    EXPECT_EQ(Fields(Audio(500) + v10), "Title|||0");
    EXPECT_EQ(Fields(Id3v1("Exactly128", "", "", 1)), "Exactly128|||1");
}

TEST(TailTags, ApeItems)
{
    struct Case {
        const char* name;
        Bytes tag;
        const char* fields;
    } cases[] = {
        {"keys without regard to case", Ape({{"TITLE", "T"}, {"artist", "A"}, {"Album", "B"}, {"track", "2/3"}}),
         "T|A|B|2"},
        {"a later item replaces", Ape({{"Title", "First"}, {"Title", "Second"}}), "Second|||0"},
        {"several values", Ape({{"Artist", "One\0Two"s}}), "|One Two||0"},
        {"binary items are not text", Ape({{"Title", "Bin"}}, 2), "|||0"},
    };
    for (const Case& c : cases) {
        Read r = ReadBytes(Audio(500) + c.tag);
        EXPECT_TRUE(r.found) << c.name;
        EXPECT_EQ(Fields(r.info), c.fields) << c.name;
    }
}

TEST(TailTags, MalformedApeTagsReadNothingPastTheirData)
{
    Bytes good = Ape({{"Title", "T"}, {"Artist", "A"}});
    auto patched = [&](size_t at, const Bytes& with) {
        Bytes t = good;
        t.replace(at, with.size(), with);
        return t;
    };
    size_t footer = good.size() - 32;
    Bytes cases[] = {
        patched(footer + 12, Le32(0xFFFFFFF0)),  // tag size past the file
        patched(footer + 12, Le32(8)),           // tag size below the footer's
        patched(footer + 16, Le32(0xFFFFFFFF)),  // item count past the items
        patched(0, Le32(0xFFFFFFF0)),            // value size past the items
        patched(13, "X"),                        // key without its NUL
    };
    for (const Bytes& tag : cases) {
        Read r = ReadBytes(Audio(100) + tag);
        EXPECT_TRUE(r.found);
    }
    EXPECT_EQ(Fields(Audio(100) + cases[2]), "T|A||0");
}

// ---------------------------------------------------------------- FLAC and Ogg

Bytes Comment(const std::vector<Bytes>& fields)
{
    Bytes c = Le32(6) + "vendor" + Le32(uint32_t(fields.size()));
    for (const Bytes& f : fields)
        c += Le32(uint32_t(f.size())) + f;
    return c;
}

Bytes FlacBlock(int type, const Bytes& body, bool last)
{
    return char(type | (last ? 0x80 : 0)) + Be32(uint32_t(body.size())).substr(1) + body;
}

TEST(Flac, CommentOutranksId3v2WhichOutranksId3v1)
{
    Bytes id3 = Tag(3, Frame(3, "TIT2", Latin1("Id3 Title")) + Frame(3, "TPE1", Latin1("Id3 Artist")));
    Bytes flac = "fLaC" + FlacBlock(0, Bytes(34, 's'), false) + FlacBlock(4, Comment({"TITLE=Flac Title"}), true);
    EXPECT_EQ(Fields(id3 + flac + Audio(100) + Id3v1("", "", "V1 Album", 3)), "Flac Title|Id3 Artist|V1 Album|3");
    // A last-block flag before the comment hides it.
    Bytes early = "fLaC" + FlacBlock(0, Bytes(34, 's'), true) + FlacBlock(4, Comment({"TITLE=Flac"}), true);
    EXPECT_EQ(Fields(early), "|||0");
    EXPECT_FALSE(ReadBytes(early).found);
}

TEST(Flac, MalformedComments)
{
    Bytes streaminfo = FlacBlock(0, Bytes(34, 's'), false);
    struct Case {
        const char* name;
        Bytes comment;
        const char* fields;
    } cases[] = {
        {"vendor past the end", Le32(0xFFFFFFFF) + "v", "|||0"},
        {"count past the fields", Le32(0) + Le32(1000) + Le32(7) + "TITLE=T", "T|||0"},
        {"field past the end", Le32(0) + Le32(2) + Le32(7) + "TITLE=T" + Le32(100) + "ARTIST=A", "T|||0"},
        {"field without =", Comment({"TITLE", "ARTIST=A"}), "|A||0"},
        {"empty value", Comment({"TITLE=", "TITLE=T"}), "T|||0"},
        {"first track number counts", Comment({"TRACKNUMBER=4", "TRACKNUMBER=5"}), "|||4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fields("fLaC" + streaminfo + FlacBlock(4, c.comment, true)), c.fields) << c.name;
    }
}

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

Bytes OggPage(uint32_t serial, uint32_t seq, const Bytes& lacing, const Bytes& body, uint8_t flags = 0)
{
    Bytes page = "OggS\0"s + char(flags) + Bytes(8, '\0') + Le32(serial) + Le32(seq) + Le32(0) + char(lacing.size()) +
                 lacing + body;
    Bytes crc = Le32(OggCrc(page));
    page.replace(22, 4, crc);
    return page;
}

Bytes Lacing(size_t n)
{
    return Bytes(n / 255, '\xFF') + char(n % 255);
}

TEST(Ogg, CommentAcrossPagesWithAnotherStreamBetween)
{
    Bytes head = "\x01vorbis" + Bytes(23, 'h');
    Bytes comment = "\x03vorbis" + Comment({"TITLE=" + Bytes(600, 't'), "ARTIST=Art"}) + "\x01";
    // The comment packet's first 510 bytes on one page, the rest on the next, with a
    // page of another logical stream between them.
    Bytes part1 = comment.substr(0, 510), part2 = comment.substr(510);
    Bytes file = OggPage(1, 0, Lacing(head.size()), head, 2) + OggPage(1, 1, Bytes(2, '\xFF'), part1) +
                 OggPage(9, 0, Lacing(5), "other", 2) + OggPage(1, 2, Lacing(part2.size()), part2, 1);
    Read r = ReadBytes(file);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(Fields(r.info), Bytes(600, 't') + "|Art||0");
    // Cut short anywhere, the fields wholly before the cut are read.
    for (size_t cut = 0; cut < file.size(); cut += 7) {
        std::string fields = Fields(file.substr(0, cut));
        EXPECT_TRUE(fields == "|||0" || fields == Bytes(600, 't') + "|||0") << cut;
    }
}

TEST(Ogg, StreamKinds)
{
    Bytes comment = Comment({"TITLE=T"});
    struct Case {
        Bytes head, second;
        bool found;
    } cases[] = {
        {"OpusHead" + Bytes(11, 'h'), "OpusTags" + comment, true},
        {"Speex   " + Bytes(72, 'h'), comment, true},
        {"\177FLAC\1\0\0\1fLaC"s + FlacBlock(0, Bytes(34, 's'), false), FlacBlock(4, comment, true), true},
        {"\x80theora" + Bytes(35, 'h'), "\x81theora" + comment, false},
        {"\x01vorbis" + Bytes(23, 'h'), "\x05vorbis" + comment, false},
    };
    for (const Case& c : cases) {
        Bytes file = OggPage(1, 0, Lacing(c.head.size()), c.head, 2) + OggPage(1, 1, Lacing(c.second.size()), c.second);
        Read r = ReadBytes(file);
        EXPECT_EQ(r.found, c.found) << c.head.substr(0, 8);
        EXPECT_EQ(Fields(r.info), c.found ? "T|||0" : "|||0") << c.head.substr(0, 8);
    }
}

// ---------------------------------------------------------------- MP4

Bytes Atom(const Bytes& type, const Bytes& body)
{
    return Be32(uint32_t(8 + body.size())) + type + body;
}

Bytes Data(uint32_t type, const Bytes& payload)
{
    return Atom("data", Be32(type) + Be32(0) + payload);
}

Bytes Ilst()
{
    return Atom("ilst", Atom("\251nam", Data(1, "Title")) + Atom("covr", Data(13, Bytes(5000, 'c'))) +
                            Atom("\251ART", Data(2, "\0A\0r\0t"s)) + Atom("trkn", Data(0, Be32(5) + Be32(0))));
}

Bytes Moov(const Bytes& meta)
{
    return Atom("moov", Atom("mvhd", Bytes(100, 'v')) + Atom("trak", Bytes(3000, 't')) + Atom("udta", meta));
}

TEST(Mp4, AtomLayouts)
{
    Bytes ftyp = Atom("ftyp", "M4A \0\0\0\0"s);
    Bytes meta = Atom("meta", Be32(0) + Atom("hdlr", Bytes(25, '\0')) + Ilst());
    Bytes quicktimeMeta = Atom("meta", Atom("hdlr", Bytes(25, '\0')) + Ilst());
    Bytes mdat = Atom("mdat", Audio(100000));
    Bytes largeMdat = Be32(1) + "mdat" + Bytes(4, '\0') + Be32(16 + 100000) + Audio(100000);
    Bytes moov = Moov(meta);
    Bytes moovToTheEnd = Be32(0) + moov.substr(4);
    struct Case {
        const char* name;
        Bytes file;
        const char* fields;
    } cases[] = {
        {"moov after mdat", ftyp + mdat + moov, "Title|Art||5"},
        {"moov first", ftyp + moov + mdat, "Title|Art||5"},
        {"64-bit mdat size", ftyp + largeMdat + moov, "Title|Art||5"},
        {"moov of size 0 runs to the end", ftyp + mdat + moovToTheEnd, "Title|Art||5"},
        {"meta without version", ftyp + Moov(quicktimeMeta), "Title|Art||5"},
        {"mdat larger than the file", ftyp + Be32(0x7FFFFFFF) + "mdat" + Audio(1000) + moov, "|||0"},
        {"mdat smaller than its header", ftyp + Be32(4) + "mdat" + moov, "|||0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fields(c.file), c.fields) << c.name;
}

TEST(Mp4, MalformedItems)
{
    Bytes ftyp = Atom("ftyp", "M4A \0\0\0\0"s);
    auto file = [&](const Bytes& items) { return ftyp + Moov(Atom("meta", Be32(0) + Atom("ilst", items))); };
    struct Case {
        const char* name;
        Bytes items;
        const char* fields;
    } cases[] = {
        {"data atom past its item", Atom("\251nam", Be32(1000) + "data" + Be32(1) + Be32(0) + "T"), "|||0"},
        {"data atom without type", Atom("\251nam", Atom("data", "ab")), "|||0"},
        {"track too short", Atom("trkn", Data(0, "\0\0\0"s)), "|||0"},
        {"item of size 0 runs to the end", Be32(0) + "\251nam" + Data(1, "T"), "T|||0"},
        {"other data types are not text", Atom("\251nam", Data(21, "T")), "|||0"},
    };
    for (const Case& c : cases) {
        Read r = ReadBytes(file(c.items));
        EXPECT_TRUE(r.found) << c.name;
        EXPECT_EQ(Fields(r.info), c.fields) << c.name;
    }
}

// ---------------------------------------------------------------- ASF

const Bytes kAsfHeader = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"s;
const Bytes kAsfContent = "\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"s;
const Bytes kAsfExtended = "\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50"s;
const Bytes kAsfHeaderExtension = "\xB5\x03\xBF\x5F\x2E\xA9\xCF\x11\x8E\xE3\x00\xC0\x0C\x20\x53\x65"s;
const Bytes kAsfMetadataLibrary = "\x94\x1C\x23\x44\x98\x94\xD1\x49\xA1\x41\x1D\x13\x4E\x45\x70\x54"s;

Bytes Utf16Le(const std::string& ascii)
{
    Bytes out;
    for (char c : ascii)
        out += c + "\0"s;
    return out + "\0\0"s;
}

Bytes AsfObject(const Bytes& guid, const Bytes& body)
{
    return guid + Le64(24 + body.size()) + body;
}

Bytes AsfFile(const std::vector<Bytes>& objects)
{
    Bytes body;
    for (const Bytes& o : objects)
        body += o;
    return kAsfHeader + Le64(30 + body.size()) + Le32(uint32_t(objects.size())) + "\1\2" + body + Audio(1000);
}

Bytes ContentDescription(const std::string& title, const std::string& author)
{
    Bytes t = Utf16Le(title), a = Utf16Le(author);
    return AsfObject(kAsfContent, Le16(uint16_t(t.size())) + Le16(uint16_t(a.size())) + Bytes(6, '\0') + t + a);
}

Bytes Descriptor(const std::string& name, uint16_t type, const Bytes& value)
{
    Bytes n = Utf16Le(name);
    return Le16(uint16_t(n.size())) + n + Le16(type) + Le16(uint16_t(value.size())) + value;
}

Bytes LibraryRecord(const std::string& name, uint16_t type, const Bytes& value)
{
    Bytes n = Utf16Le(name);
    return Le16(0) + Le16(0) + Le16(uint16_t(n.size())) + Le16(type) + Le32(uint32_t(value.size())) + n + value;
}

TEST(Asf, AttributesFromEveryObjectTheFirstValueCounting)
{
    Bytes extended = AsfObject(kAsfExtended, Le16(2) + Descriptor("WM/AlbumTitle", 0, Utf16Le("Album")) +
                                                 Descriptor("WM/AlbumTitle", 0, Utf16Le("Second")));
    Bytes library = AsfObject(kAsfMetadataLibrary, Le16(2) + LibraryRecord("WM/TrackNumber", 3, Le32(12)) +
                                                       LibraryRecord("WM/AlbumTitle", 0, Utf16Le("Library")));
    Bytes headerExtension =
        AsfObject(kAsfHeaderExtension, Bytes(16, '\0') + Le16(6) + Le32(uint32_t(library.size())) + library);
    Read r = ReadBytes(AsfFile({ContentDescription("Title", "Author"), extended, headerExtension}));
    EXPECT_TRUE(r.found);
    EXPECT_EQ(Fields(r.info), "Title|Author|Album|12");

    struct Case {
        const char* name;
        Bytes value;
        uint16_t type;
        uint32_t track;
    } tracks[] = {
        {"text", Utf16Le("7/12"), 0, 7}, {"word", Le16(8), 5, 8}, {"dword", Le32(9), 3, 9},
        {"qword", Le64(10), 4, 10},      {"bool", Le32(1), 2, 0}, {"short dword", Le16(9), 3, 0},
    };
    for (const Case& c : tracks) {
        Bytes object = AsfObject(kAsfExtended, Le16(1) + Descriptor("WM/TrackNumber", c.type, c.value));
        EXPECT_EQ(ReadBytes(AsfFile({object})).info.track, c.track) << c.name;
    }
}

TEST(Asf, MalformedObjects)
{
    Bytes cd = ContentDescription("Title", "Author");
    Bytes bigTitle = cd;
    bigTitle.replace(24, 2, Le16(0xFFFF));  // title length past the object
    Bytes extended = AsfObject(kAsfExtended, Le16(500) + Descriptor("WM/AlbumTitle", 0, Utf16Le("Album")));
    Bytes badDescriptor = AsfObject(kAsfExtended, Le16(1) + Le16(0xFFFF) + "W\0"s);
    Bytes file = AsfFile({cd});
    Bytes bigObject = file;
    bigObject.replace(30 + 16, 8, Le64(UINT64_MAX));  // object size past the header
    struct Case {
        const char* name;
        Bytes file;
        const char* fields;
    } cases[] = {
        {"title length past the object", AsfFile({bigTitle}), "|||0"},
        {"descriptor count past the descriptors", AsfFile({extended}), "||Album|0"},
        {"name length past the object", AsfFile({cd, badDescriptor}), "Title|Author||0"},
        {"object size past the header", bigObject, "|||0"},
        {"header cut short", file.substr(0, 40), "|||0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fields(c.file), c.fields) << c.name;
}

// Found by fuzz_asf: a second content description cut by the end of the file, its
// title running past the end and its empty author just beyond. Read in small blocks
// the empty author used to count as there and replace the first one's.
TEST(Asf, AnObjectCutByTheEndReadsTheSameInAnyBlocks)
{
    Bytes cut = kAsfContent + Le64(24 + 10 + 2) + Le16(2) + Le16(0) + Bytes(6, '\0');
    Bytes body = ContentDescription("Title", "Author") + cut;
    Bytes file = kAsfHeader + Le64(30 + body.size() + 2) + Le32(2) + "\1\2" + body;
    for (size_t block : {size_t(1), size_t(7), size_t(64), TagSource::kBlockSize})
        EXPECT_EQ(Fields(ReadBytes(file, block).info), "Title|Author||0") << block;
}

// ---------------------------------------------------------------- WAVE and AIFF

Bytes Chunk(const Bytes& id, const Bytes& body, bool bigEndian = false)
{
    Bytes size = bigEndian ? Be32(uint32_t(body.size())) : Le32(uint32_t(body.size()));
    return id + size + body + (body.size() & 1 ? "\0"s : ""s);
}

TEST(Riff, InfoAfterTheAudioAndId3Chunks)
{
    Bytes info = Chunk(
        "LIST", "INFO" + Chunk("INAM", "Odd\0"s.substr(0, 3)) + Chunk("IART", "Artist\0"s) + Chunk("IPRT", "4/9\0"s));
    Bytes body = "WAVE" + Chunk("fmt ", Bytes(16, 'f')) + Chunk("data", Audio(70001)) + info;
    Read r = ReadBytes("RIFF" + Le32(uint32_t(body.size())) + body);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(Fields(r.info), "Odd|Artist||4");

    Bytes id3 = Tag(3, Frame(3, "TIT2", Latin1("Aiff Title")));
    Bytes aiff =
        "AIFF" + Chunk("COMM", Bytes(18, 'c'), true) + Chunk("SSND", Audio(1001), true) + Chunk("ID3 ", id3, true);
    EXPECT_EQ(Fields("FORM" + Be32(uint32_t(aiff.size())) + aiff), "Aiff Title|||0");

    Bytes avi = "AVI " + Chunk("LIST", "INFO" + Chunk("INAM", "x\0"s));
    EXPECT_FALSE(ReadBytes("RIFF" + Le32(uint32_t(avi.size())) + avi).found);
}

// ---------------------------------------------------------------- tracker modules

// A MOD file: the title, 31 sample headers and the order table, then the signature.
Bytes Mod(const Bytes& title, const Bytes& signature)
{
    Bytes head = title;
    head.resize(20, '\0');
    return head + Bytes(1080 - 20, 's') + signature + Bytes(1024, 'p');
}

Bytes S3m(const Bytes& title)
{
    Bytes head = title;
    head.resize(28, '\0');
    return head + "\x1A\x10\0\0"s + Bytes(12, 'h') + "SCRM" + Bytes(200, 'h');
}

Bytes Xm(const Bytes& title)
{
    Bytes name = title;
    name.resize(20, '\0');
    return "Extended Module: " + name + "\x1A" + "FastTracker v2.00   " + "\4\1" + Le32(20) + Bytes(16, '\0');
}

Bytes It(const Bytes& title)
{
    Bytes name = title;
    name.resize(26, '\0');
    return "IMPM" + name + Bytes(200, 'h');
}

TEST(Tracker, ModuleTitles)
{
    struct Case {
        const char* name;
        Bytes file;
        bool found;
        const char* title;
    } cases[] = {
        {"ProTracker", Mod("space debris", "M.K."), true, "space debris"},
        {"ProTracker, more than 64 patterns", Mod("x", "M!K!"), true, "x"},
        {"NoiseTracker", Mod("x", "N.T."), true, "x"},
        {"StarTrekker", Mod("x", "FLT8"), true, "x"},
        {"TakeTracker", Mod("x", "TDZ3"), true, "x"},
        {"FastTracker, 6 channels", Mod("x", "6CHN"), true, "x"},
        {"FastTracker, 16 channels", Mod("x", "16CH"), true, "x"},
        {"TakeTracker, 12 channels", Mod("x", "12CN"), true, "x"},
        {"Oktalyzer", Mod("x", "OKTA"), true, "x"},
        {"Falcon", Mod("x", "CD81"), true, "x"},
        {"a title that fills its field", Mod("twenty chars exactly", "M.K."), true, "twenty chars exactly"},
        {"blanks at the ends and Latin-1",
         Mod("  Gr\xFC\xDF"
             "e ",
             "M.K."),
         true, "Grüße"},
        {"an empty title", Mod("", "M.K."), true, ""},
        {"no signature", Mod("x", "M.K"), false, ""},
        {"a signature without its digit", Mod("x", "xCHN"), false, ""},
        {"cut before the signature", Mod("x", "M.K.").substr(0, 1083), false, ""},
        {"Scream Tracker 3", S3m("Second Reality"), true, "Second Reality"},
        {"FastTracker 2", Xm("Lost in Space"), true, "Lost in Space"},
        {"Impulse Tracker", It("Blue Morning"), true, "Blue Morning"},
        {"a stripped XM, without its text", Bytes(17, '\0') + Xm("x").substr(17), false, ""},
        {"an ID3v2 tag first", Tag(3, Frame(3, "TIT2", Latin1("Tag"))) + It("Module"), true, "Tag"},
    };
    for (const Case& c : cases) {
        Read r = ReadBytes(c.file);
        EXPECT_EQ(r.found, c.found) << c.name;
        EXPECT_EQ(Fields(r.info), std::string(c.title) + "|||0") << c.name;
        EXPECT_EQ(r.info.duration, 0) << c.name;
    }
}

// ---------------------------------------------------------------- cut files

// A frame whose size runs past the end of a cut file is dropped, as TagLib drops it, and
// not read into text that ends in a replacement character. So are the text fields of
// the other containers.
TEST(TruncatedFiles, AFieldRunningPastTheEndOfTheFileIsDropped)
{
    const Bytes cutText = "Tit\xC3"s;  // a UTF-8 sequence cut by the end of the file
    const Bytes artist = Frame(3, "TPE1", Latin1("Artist"));
    const auto bigTag = [](int version, const Bytes& frames, uint8_t flags = 0) {
        return "ID3"s + char(version) + '\0' + char(flags) + Synchsafe(1000000) + frames;
    };
    const Bytes streaminfo = FlacBlock(0, Bytes(34, 's'), false);
    const Bytes ftyp = Atom("ftyp", "M4A \0\0\0\0"s);
    const auto open = [](const Bytes& type, uint32_t size) { return Be32(size) + type; };
    struct Case {
        const char* name;
        Bytes file;
        const char* fields;
    } cases[] = {
        {"ID3v2.3", bigTag(3, artist + "TIT2" + Be32(500000) + "\0\0\3"s + cutText), "|Artist||0"},
        {"ID3v2.3 unsynchronised", bigTag(3, artist + "TIT2" + Be32(500000) + "\0\0\3"s + cutText, 0x80), "|Artist||0"},
        {"ID3v2.4", bigTag(4, Frame(4, "TPE1", Latin1("Artist")) + "TIT2" + Synchsafe(500000) + "\0\0\3"s + cutText),
         "|Artist||0"},
        {"ID3v2.2", bigTag(2, Frame(2, "TP1", Latin1("Artist")) + "TT2" + Be32(500000).substr(1) + "\3"s + cutText),
         "|Artist||0"},
        {"FLAC comment",
         "fLaC" + streaminfo + char(0x84) + Be32(200000).substr(1) + Le32(0) + Le32(2) + Le32(8) + "ARTIST=A" +
             Le32(100000) + "TITLE=" + cutText,
         "|A||0"},
        {"MP4 item",
         ftyp + open("moov", 1000000) + open("udta", 900000) + open("meta", 800000) + Be32(0) + open("ilst", 700000) +
             open("\251nam", 600000) + open("data", 500000) + Be32(1) + Be32(0) + cutText,
         "|||0"},
        {"WAVE INFO",
         "RIFF" + Le32(1000000) + "WAVE" + "LIST" + Le32(900000) + "INFO" + "INAM" + Le32(500000) + cutText, "|||0"},
        {"ASF content description",
         kAsfHeader + Le64(1000000) + Le32(1) + "\1\2" + kAsfContent + Le64(900000) + Le16(60000) + Le16(0) +
             Bytes(6, '\0') + Utf16Le("Tit").substr(0, 6) + "\xD8"s,
         "|||0"},
    };
    for (const Case& c : cases) {
        for (size_t block : {size_t(5), TagSource::kBlockSize}) {
            const std::string fields = Fields(ReadBytes(c.file, block).info);
            EXPECT_EQ(fields, c.fields) << c.name;
            EXPECT_EQ(fields.find("\xEF\xBF\xBD"), std::string::npos) << c.name;
        }
    }
}

// ---------------------------------------------------------------- files without tags

TEST(NoTags, FilesWithoutKnownTagsAreNotFound)
{
    Bytes cases[] = {
        ""s,     "I"s,    "ID3"s,          Audio(100), Audio(200000),
        "fLaC"s, "OggS"s, Bytes(16, '\0'), "RIFF"s,    "\x30\x26\xB2\x75\x8E\x66\xCF\x11"s,
    };
    for (const Bytes& file : cases) {
        Read r = ReadBytes(file);
        EXPECT_FALSE(r.found) << file.size();
        EXPECT_EQ(Fields(r.info), "|||0");
    }
    // An empty ID3v2 tag is a tag.
    EXPECT_TRUE(ReadBytes(Tag(3, Bytes(10, '\0'))).found);
}

}  // namespace
