/*
 * Checks what ParseCueSheet makes of sheets written out as strings: times, numbers, texts, paths
 * and encodings. Most tests go through Parse, which fixes the folder and the fallback decoder;
 * those on folders and encodings call the parser directly. ExpectSpans compares the times, which
 * count in steps of 100 ns, so a minute is 600,000,000 and one of the 75 frames in a second is
 * 133,333. Tables of cases feed the parameterised tests, where each row is a test of its own.
 */
#include "manager/media/CueSheet.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// The folder ends in a backslash and is put straight in front of a relative name: "album.wav"
// becomes C:\Music\album.wav.
const std::u16string kFolder = u"C:\\Music\\";

// The loop variable is unsigned on purpose: where char is signed, the byte 0xE9 would otherwise
// widen to 0xFFE9 instead of U+00E9.
std::u16string Latin1(std::string_view bytes)
{
    std::u16string text;
    for (unsigned char c : bytes)
        text += static_cast<char16_t>(c);
    return text;
}

std::vector<CueItem> Parse(std::string_view bytes)
{
    return ParseCueSheet(bytes, kFolder, Latin1);
}

// The timing fields of one item.
struct Span {
    uint32_t track;
    int64_t begin;
    // An end of 0 means that the track runs on with no known end, and its duration is then 0 as
    // well.
    int64_t end;
    int64_t duration;
};

std::vector<Span> Spans(const std::vector<CueItem>& items)
{
    std::vector<Span> spans;
    for (const CueItem& item : items)
        spans.push_back({item.track, item.begin, item.end, item.duration});
    return spans;
}

// A failed ASSERT in here leaves only this helper, not the test that called it, so a test that
// goes on to index the items has to check their number again.
void ExpectSpans(const std::vector<CueItem>& items, const std::vector<Span>& expected)
{
    std::vector<Span> actual = Spans(items);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(actual[i].track, expected[i].track);
        EXPECT_EQ(actual[i].begin, expected[i].begin);
        EXPECT_EQ(actual[i].end, expected[i].end);
        EXPECT_EQ(actual[i].duration, expected[i].duration);
    }
}

TEST(CueSheet, ThreeTracksOfOneFile)
{
    const char* sheet =
        "REM GENRE Rock\r\n"
        "PERFORMER \"Album Artist\"\r\n"
        "TITLE \"The Album\"\r\n"
        "FILE \"album.wav\" WAVE\r\n"
        "  TRACK 01 AUDIO\r\n"
        "    TITLE \"One\"\r\n"
        "    INDEX 01 00:00:00\r\n"
        "  TRACK 02 AUDIO\r\n"
        "    TITLE \"Two\"\r\n"
        "    PERFORMER \"Guest\"\r\n"
        "    INDEX 00 02:58:00\r\n"
        "    INDEX 01 03:00:00\r\n"
        "  TRACK 03 AUDIO\r\n"
        "    INDEX 01 07:30:40\r\n";
    std::vector<CueItem> items = Parse(sheet);
    // 07:30:40 is 7 * 600,000,000 + 30 * 10,000,000 + 40 * 10,000,000 / 75 = 4,505,333,333,
    // rounded down. Track 1 ends at track 2's INDEX 01 at 03:00 and not at its INDEX 00 at 02:58.
    // The last track has nothing behind it and stays open.
    ExpectSpans(items, {{1, 0, 1'800'000'000, 1'800'000'000},
                        {2, 1'800'000'000, 4'505'333'333, 2'705'333'333},
                        {3, 4'505'333'333, 0, 0}});
    ASSERT_EQ(items.size(), 3u);
    // Track 3 has no texts of its own: its title stays empty and does not take the album's, while
    // its artist falls back to the album's performer.
    const char16_t* titles[] = {u"One", u"Two", u""};
    const char16_t* artists[] = {u"Album Artist", u"Guest", u"Album Artist"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(items[i].path, u"C:\\Music\\album.wav");
        EXPECT_EQ(items[i].title, titles[i]);
        EXPECT_EQ(items[i].album, u"The Album");
        EXPECT_EQ(items[i].artist, artists[i]);
    }
}

// The name becomes part of the test's name, so it has to be unique in the table and made of
// letters and digits.
struct TimingCase {
    const char* name;
    const char* sheet;
    std::vector<Span> spans;
};

class CueTiming : public testing::TestWithParam<TimingCase> {};

TEST_P(CueTiming, Spans)
{
    ExpectSpans(Parse(GetParam().sheet), GetParam().spans);
}

// A track ends at the next track's start, even one in another file, unless that start is earlier:
// in SecondFileStartsLater 33 frames are 4,400,000 and end track 1, while in
// SecondFileStartsAtZero the next start is 0 and track 2 stays open. In IndexBeforeFirstTrack the
// early index, 10 frames or 1,333,333, goes to track 1, which has none. In
// LowerCaseKeywordsIgnored the last INDEX still belongs to track 1, as both later track lines are
// ignored. Keywords may be shortened, but TRACKS and INDEXES are not keywords.
INSTANTIATE_TEST_SUITE_P(Sheets, CueTiming,
                         testing::Values(
                             // Track 2 has no INDEX 01: no item, and its missing start keeps track 1 from
                             // being cut, while track 2 itself takes track 3's start.
                             TimingCase{"IndexZeroOnly",
                                        "FILE \"a.wav\" WAVE\n"
                                        "TRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                                        "TRACK 02 AUDIO\nINDEX 00 01:00:00\n"
                                        "TRACK 03 AUDIO\nINDEX 01 02:00:00\n",
                                        {{1, 0, 0, 0}, {3, 1'200'000'000, 0, 0}}},
                             TimingCase{"SecondFileStartsAtZero",
                                        "FILE \"a.wav\" WAVE\n"
                                        "TRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                                        "TRACK 02 AUDIO\nINDEX 01 03:00:00\n"
                                        "FILE \"b.wav\" WAVE\n"
                                        "TRACK 03 AUDIO\nINDEX 01 00:00:00\n"
                                        "TRACK 04 AUDIO\nINDEX 01 04:00:00\n",
                                        {{1, 0, 1'800'000'000, 1'800'000'000},
                                         {2, 1'800'000'000, 0, 0},
                                         {3, 0, 2'400'000'000, 2'400'000'000},
                                         {4, 2'400'000'000, 0, 0}}},
                             TimingCase{"SecondFileStartsLater",
                                        "FILE \"a.wav\" WAVE\n"
                                        "TRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                                        "FILE \"b.wav\" WAVE\n"
                                        "TRACK 02 AUDIO\nINDEX 01 00:00:33\n",
                                        {{1, 0, 4'400'000, 4'400'000}, {2, 4'400'000, 0, 0}}},
                             TimingCase{"EarlierStartDoesNotCut",
                                        "FILE a.wav\n"
                                        "TRACK 01 AUDIO\nINDEX 01 02:00:00\n"
                                        "TRACK 02 AUDIO\nINDEX 01 01:00:00\n",
                                        {{1, 1'200'000'000, 0, 0}, {2, 600'000'000, 0, 0}}},
                             TimingCase{"EqualStartsGiveNoDuration",
                                        "FILE a.wav\n"
                                        "TRACK 01 AUDIO\nINDEX 01 01:00:00\n"
                                        "TRACK 02 AUDIO\nINDEX 01 01:00:00\n",
                                        {{1, 600'000'000, 600'000'000, 0}, {2, 600'000'000, 0, 0}}},
                             TimingCase{"IndexBeforeFirstTrack",
                                        "FILE a.wav\nINDEX 01 00:00:10\n"
                                        "TRACK 01 AUDIO\n"
                                        "TRACK 02 AUDIO\nINDEX 01 00:00:20\n",
                                        {{1, 1'333'333, 2'666'666, 1'333'333}, {2, 2'666'666, 0, 0}}},
                             TimingCase{"LastIndexOneWins",
                                        "FILE a.wav\nTRACK 01 AUDIO\nINDEX 01 00:01:00\nINDEX 01 00:02:00\n",
                                        {{1, 20'000'000, 0, 0}}},
                             TimingCase{"LowerCaseKeywordsIgnored",
                                        "FILE a.wav\n"
                                        "TRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                                        "track 02 AUDIO\nindex 01 01:00:00\n"
                                        "Track 03 AUDIO\nINDEX 01 02:00:00\n",
                                        {{1, 1'200'000'000, 0, 0}}},
                             TimingCase{"KeywordPrefixes",
                                        "FI a.wav\nTR 01 AUDIO\nI 01 00:01:00\n"
                                        "TRA 02 AUDIO\nIND 01 00:02:00\n"
                                        "TRACKS 03 AUDIO\nINDEXES 01 00:03:00\n",
                                        {{1, 10'000'000, 20'000'000, 10'000'000}, {2, 20'000'000, 0, 0}}},
                             // Line breaks CR, LF or both; blanks are spaces or tabs; a line of one word or
                             // a keyword without a value is ignored; the last line needs no break.
                             TimingCase{"LineStructure",
                                        "\r\n\t FILE\ta.wav\rTRACK\r\nTRACK \t\nTRACK\t01\tAUDIO\n\n"
                                        "INDEX\nINDEX   \r\n   INDEX\t01\t00:00:05",
                                        {{1, 666'666, 0, 0}}},
                             TimingCase{"Empty", "", {}},
                             TimingCase{"NoTracks", "FILE a.wav\nTITLE x\nREM nothing here\n", {}}),
                         [](const testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

struct NumberCase {
    const char* track;  // value of the TRACK line
    const char* index;  // value of the INDEX line
    // When false, the sheet must give no item at all, and number and begin are not looked at.
    bool usable;
    uint32_t number;
    int64_t begin;
};

class CueNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(CueNumbers, TrackAndTime)
{
    const NumberCase& c = GetParam();
    // Both values go in exactly as written, with their tabs and trailing blanks, since some rows
    // turn on these.
    std::string sheet = std::string("FILE a.wav\nTRACK ") + c.track + "\nINDEX " + c.index + "\n";
    std::vector<CueItem> items = Parse(sheet);
    if (!c.usable) {
        EXPECT_TRUE(items.empty());
        return;
    }
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].track, c.number);
    EXPECT_EQ(items[0].begin, c.begin);
}

// A number ends at the first character that is no digit: "1x:30" gives one minute and the 30 is
// lost. Parts left out at the end count as 0, so "05:30" is 5 minutes 30 seconds. 01:02:03 is
// 600,000,000 + 20,000,000 + 400,000. Too large a number is held at INT_MAX, each part for itself,
// and their sum still fits in 64 bits. "AUDIO 3" gives track 0, but a minus sign or a missing
// second word drops the line. "01 " with a blank is time 0, while "01" alone is no index.
INSTANTIATE_TEST_SUITE_P(
    Values, CueNumbers,
    testing::Values(
        NumberCase{"01 AUDIO", "01 00:00:00", true, 1, 0}, NumberCase{"7\tAUDIO", "1 01:02:03", true, 7, 620'400'000},
        NumberCase{"+4 AUDIO", "01 00:00:74", true, 4, 9'866'666},
        NumberCase{"AUDIO 3", "01 05:30", true, 0, 3'300'000'000},
        NumberCase{"99999999999 AUDIO", "01 7", true, INT_MAX, 4'200'000'000},
        NumberCase{"1 AUDIO", "01 100:00:00", true, 1, 60'000'000'000},
        NumberCase{"1 AUDIO", "01 1x:30", true, 1, 600'000'000}, NumberCase{"1 AUDIO", "01 abc", true, 1, 0},
        NumberCase{"1 AUDIO", "01 ", true, 1, 0}, NumberCase{"1 AUDIO", "1x 00:00:05", true, 1, 666'666},
        NumberCase{"1 AUDIO", "01 99999999999:99999999999:99999999999", true, 1,
                   int64_t{INT_MAX} * 600'000'000 + int64_t{INT_MAX} * 10'000'000 + int64_t{INT_MAX} * 10'000'000 / 75},
        NumberCase{"05", "01 00:00:00", false, 0, 0}, NumberCase{"-2 AUDIO", "01 00:00:00", false, 0, 0},
        NumberCase{"1 AUDIO", "01", false, 0, 0}, NumberCase{"1 AUDIO", "02 00:00:00", false, 0, 0},
        NumberCase{"1 AUDIO", "01 -1:00:00", false, 0, 0}));

struct TextCase {
    // A whole line with its keyword; it may hold a line break and so be two lines.
    const char* line;
    const char16_t* title;
};

class CueTexts : public testing::TestWithParam<TextCase> {};

TEST_P(CueTexts, TitleValue)
{
    // The line under test stands between TRACK and INDEX, so its title belongs to the track and
    // not to the album.
    std::string sheet = std::string("FILE a.wav\nTRACK 01 AUDIO\n") + GetParam().line + "\r\nINDEX 01 00:00:00";
    std::vector<CueItem> items = Parse(sheet);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, GetParam().title);
}

// A quoted value ends at the next quote, so "A "B" C" gives A and a blank, and what follows is
// dropped. Without a closing quote the opening one stays in the title. An unquoted value keeps its
// trailing blanks. Of two titles the second wins, and T alone is enough of the keyword.
INSTANTIATE_TEST_SUITE_P(
    Values, CueTexts,
    testing::Values(TextCase{"TITLE \"Quoted  Title\" extra", u"Quoted  Title"}, TextCase{"TITLE \"A \"B\" C\"", u"A "},
                    TextCase{"TITLE \"Unclosed", u"\"Unclosed"}, TextCase{"TITLE Plain words \t", u"Plain words \t"},
                    TextCase{"TITLE x\"y\"", u"x\"y\""}, TextCase{"TITLE \"\"", u""},
                    TextCase{"TITLE First\nTITLE Second", u"Second"}, TextCase{"title \"lower\"", u""},
                    TextCase{"TITLES Not a keyword", u""}, TextCase{"T Short", u"Short"}));

// The same sheet is parsed without and with an album performer in front. Track 2's own line is in
// lower case and thus ignored, which leaves it the one track that has to fall back.
TEST(CueSheet, PerformerFallsBackToAlbumPerformer)
{
    const char* sheet =
        "TITLE Album\nFILE a.wav\n"
        "TRACK 01 AUDIO\nPERFORMER \"Own\"\nINDEX 01 00:00:00\n"
        "TRACK 02 AUDIO\nperformer \"ignored\"\nINDEX 01 00:01:00\n"
        "TRACK 03 AUDIO\nINDEX 01 00:02:00\n"
        "PERFORMER \"Late\"\n";
    // Without an album performer nothing falls back.
    std::vector<CueItem> items = Parse(sheet);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].artist, u"Own");
    EXPECT_EQ(items[1].artist, u"");
    // A PERFORMER line at the very end still belongs to the last track, even though it comes after
    // that track's INDEX.
    EXPECT_EQ(items[2].artist, u"Late");

    // Put before the first TRACK line, the performer counts for the album. It fills in for track 2
    // only; names of their own stay.
    items = Parse(std::string("PERFORMER \"Band\"\n") + sheet);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].artist, u"Own");
    EXPECT_EQ(items[1].artist, u"Band");
    EXPECT_EQ(items[2].artist, u"Late");
    for (const CueItem& item : items)
        EXPECT_EQ(item.album, u"Album");
}

// The file that counts for a track is the one named last before its INDEX 01 line. Track 2 gets
// y.flac, though that FILE line comes after its TRACK line, and track 3 keeps y.flac, as z.wav is
// named only after its index.
TEST(CueSheet, FilePaths)
{
    const char* sheet =
        "FILE \"C:\\Other\\x.wav\" WAVE\n"
        "TRACK 01 AUDIO\nINDEX 01 00:00:00\n"
        "TRACK 02 AUDIO\nFILE \"sub\\y.flac\" WAVE\nINDEX 01 00:00:00\n"
        "TRACK 03 AUDIO\nINDEX 01 00:01:00\nFILE z.wav\n"
        "TRACK 04 AUDIO\nINDEX 01 00:02:00\n";
    std::vector<CueItem> items = Parse(sheet);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].path, u"C:\\Other\\x.wav");
    EXPECT_EQ(items[1].path, u"C:\\Music\\sub\\y.flac");
    EXPECT_EQ(items[2].path, u"C:\\Music\\sub\\y.flac");
    EXPECT_EQ(items[3].path, u"C:\\Music\\z.wav");
}

// How one FILE value becomes a path, for a sheet in a folder on a drive and on a share.
TEST(CueSheet, FileValuesAndFolders)
{
    struct Case {
        const char* value;
        std::u16string folder;
        std::u16string path;
    } cases[] = {
        // Absolute names as they are.
        {"\"D:\\Music\\a.flac\" WAVE", u"C:\\Sheets\\", u"D:\\Music\\a.flac"},
        {"D:\\Music\\a.flac WAVE", u"C:\\Sheets\\", u"D:\\Music\\a.flac"},
        {"\"d:/music/a.flac\" WAVE", u"C:\\Sheets\\", u"d:/music/a.flac"},
        {"\"D:a.flac\" WAVE", u"C:\\Sheets\\", u"D:a.flac"},
        {"\"\\\\server\\share\\x.wav\" WAVE", u"C:\\Sheets\\", u"\\\\server\\share\\x.wav"},
        {"//server/share/x.wav", u"C:\\Sheets\\", u"//server/share/x.wav"},
        // Rooted names on the sheet's drive or share.
        {"\"\\rooted.wav\" WAVE", u"C:\\Sheets\\", u"C:\\rooted.wav"},
        {"\\rooted.wav WAVE", u"\\\\nas\\music\\Sheets\\", u"\\\\nas\\music\\rooted.wav"},
        {"/rooted.wav", u"E:\\", u"E:/rooted.wav"},
        {"\\rooted.wav", u"", u"\\rooted.wav"},
        // Unquoted names: the last word goes when it is a file type.
        {"part1.wav WAVE", u"C:\\Sheets\\", u"C:\\Sheets\\part1.wav"},
        {"part 1.mp3 MP3", u"C:\\Sheets\\", u"C:\\Sheets\\part 1.mp3"},
        {"a.aiff\tAIFF", u"C:\\Sheets\\", u"C:\\Sheets\\a.aiff"},
        {"image.bin BINARY", u"C:\\Sheets\\", u"C:\\Sheets\\image.bin"},
        {"image.bin MOTOROLA", u"C:\\Sheets\\", u"C:\\Sheets\\image.bin"},
        {"part1.wav  wave  ", u"C:\\Sheets\\", u"C:\\Sheets\\part1.wav"},
        {"my song.flac", u"C:\\Sheets\\", u"C:\\Sheets\\my song.flac"},
        {"my WAVE", u"C:\\Sheets\\", u"C:\\Sheets\\my"},
        {"live WAVES", u"C:\\Sheets\\", u"C:\\Sheets\\live WAVES"},
        {"WAVE", u"C:\\Sheets\\", u"C:\\Sheets\\WAVE"},
        {"a.wav ", u"C:\\Sheets\\", u"C:\\Sheets\\a.wav"},
        // Quoted names keep their blanks and any type word inside the quotes.
        {"\"part1.wav WAVE\" WAVE", u"C:\\Sheets\\", u"C:\\Sheets\\part1.wav WAVE"},
        {"\" spaced .wav\" WAVE", u"C:\\Sheets\\", u"C:\\Sheets\\ spaced .wav"},
        {"\"sub\\a.wav\"", u"C:\\Sheets\\", u"C:\\Sheets\\sub\\a.wav"},
    };
    for (const Case& c : cases) {
        std::string sheet = std::string("FILE ") + c.value + "\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n";
        // Calls the parser directly, because Parse would put in the fixed folder instead of the
        // one in the row.
        std::vector<CueItem> items = ParseCueSheet(sheet, c.folder, Latin1);
        ASSERT_EQ(items.size(), 1u) << c.value;
        EXPECT_EQ(items[0].path, c.path) << c.value;
    }
}

// The same sheet in every encoding a file may come in.
const char16_t kTitle[] = u"Caf\u00E9 \u00D1and\u00FA \u65E5\u672C \U0001D11E";
// The same title in UTF-8. The literal is split after \x91 because the "a" that follows is a hex
// digit and would be read as part of the escape. The last character lies beyond U+FFFF and takes
// four bytes here and two units in UTF-16.
const char kTitleUtf8[] =
    "Caf\xC3\xA9 \xC3\x91"
    "and\xC3\xBA \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9D\x84\x9E";

// Has to hold the same lines as Utf8Sheet, as the test expects one path and one time from both: a
// single frame, 10,000,000 / 75 = 133,333.
std::u16string SheetText(const std::u16string& title)
{
    return u"FILE a.wav\r\nTRACK 01 AUDIO\r\nTITLE \"" + title + u"\"\r\nINDEX 01 00:00:01";
}

// Writes the byte order mark and then each unit in the order asked for: U+00E9 is 00 E9 in
// big-endian and E9 00 in little-endian. Pairs for characters beyond U+FFFF need no special care,
// since they are already two units.
std::string Utf16Bytes(const std::u16string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// The title's bytes go in unchecked, so rows can put malformed UTF-8 into an otherwise plain
// sheet.
std::string Utf8Sheet(const std::string& title)
{
    return "FILE a.wav\r\nTRACK 01 AUDIO\r\nTITLE \"" + title + "\"\r\nINDEX 01 00:00:01";
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    std::u16string title;
    bool ansi;  // whether the ANSI decoder is to be used
};

class CueEncodings : public testing::TestWithParam<EncodingCase> {};

TEST_P(CueEncodings, Title)
{
    const EncodingCase& c = GetParam();
    // Counting the calls shows which way the text was decoded. For pure ASCII the title would be
    // the same either way and could not tell.
    int ansiCalls = 0;
    std::vector<CueItem> items = ParseCueSheet(c.bytes, kFolder, [&](std::string_view bytes) {
        ++ansiCalls;
        return Latin1(bytes);
    });
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, c.title);
    EXPECT_EQ(items[0].begin, 133'333);
    EXPECT_EQ(items[0].path, u"C:\\Music\\a.wav");
    EXPECT_EQ(ansiCalls, c.ansi ? 1 : 0);
}

// A byte order mark decides first; after a UTF-8 mark a malformed run turns into U+FFFD, one for
// the whole cut sequence E6 97. Without a mark, well-formed UTF-8 beyond ASCII is read as such,
// and anything else goes to the ANSI decoder, plain ASCII included. CutSequence shows that the
// whole sheet is judged: its title is well-formed, but two stray bytes behind the last INDEX send
// all of it to the ANSI decoder. The time still reads as one frame.
INSTANTIATE_TEST_SUITE_P(
    Sheets, CueEncodings,
    testing::Values(EncodingCase{"Utf16Le", Utf16Bytes(SheetText(kTitle), false), kTitle, false},
                    EncodingCase{"Utf16Be", Utf16Bytes(SheetText(kTitle), true), kTitle, false},
                    // An odd last byte is dropped, not read as half a character.
                    EncodingCase{"Utf16LeOddByte", Utf16Bytes(SheetText(kTitle), false) + "9", kTitle, false},
                    EncodingCase{"Utf16BeOddByte", Utf16Bytes(SheetText(kTitle), true) + "9", kTitle, false},
                    EncodingCase{"Utf8Bom", "\xEF\xBB\xBF" + Utf8Sheet(kTitleUtf8), kTitle, false},
                    EncodingCase{"Utf8NoBom", Utf8Sheet(kTitleUtf8), kTitle, false},
                    EncodingCase{"Utf8BomInvalidByte", "\xEF\xBB\xBF" + Utf8Sheet("Caf\xE9!"), u"Caf\uFFFD!", false},
                    EncodingCase{"Utf8BomTruncated", "\xEF\xBB\xBF" + Utf8Sheet("A\xE6\x97 \xF0\x9D\x84"),
                                 u"A\uFFFD \uFFFD", false},
                    EncodingCase{"Latin1", Utf8Sheet("Caf\xE9 \xD1"), u"Caf\u00E9 \u00D1", true},
                    EncodingCase{"Ascii", Utf8Sheet("Plain"), u"Plain", true},
                    // Byte runs that look like UTF-8 but are not well-formed: overlong, a
                    // surrogate, beyond U+10FFFF, a lone continuation byte, cut at the end.
                    EncodingCase{"Overlong", Utf8Sheet("\xC0\xAF"), u"\u00C0\u00AF", true},
                    EncodingCase{"Surrogate", Utf8Sheet("\xED\xA0\x80"), u"\u00ED\u00A0\u0080", true},
                    EncodingCase{"BeyondUnicode", Utf8Sheet("\xF4\x90\x80\x80"), u"\u00F4\u0090\u0080\u0080", true},
                    EncodingCase{"LoneContinuation", Utf8Sheet("\xC3\xA9\xA9"), u"\u00C3\u00A9\u00A9", true},
                    EncodingCase{"CutSequence", Utf8Sheet("\xC3\xA9") + "\xE2\x82", u"\u00C3\u00A9", true}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// Tracks written far into a long sheet (past the first 8 KiB) are kept.
TEST(CueSheet, LongSheetKeepsLaterTracks)
{
    std::string sheet = "FILE a.wav\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n";
    // Padding up to 20000 bytes puts tracks 2 and 3 well past 8192. REM lines leave the tracks as
    // they are.
    for (int i = 0; sheet.size() < 20000; ++i) {
        sheet += "REM COMMENT \"padding line " + std::to_string(i) + "\"\n";
    }
    sheet += "TRACK 02 AUDIO\nTITLE \"Far\"\nINDEX 01 01:00:00\nTRACK 03 AUDIO\nINDEX 01 02:00:00\n";
    std::vector<CueItem> items = Parse(sheet);
    // Track 1 ends at 600,000,000, a start that stands behind the padding, so the early track also
    // depends on the far part being read.
    ExpectSpans(
        items,
        {{1, 0, 600'000'000, 600'000'000}, {2, 600'000'000, 1'200'000'000, 600'000'000}, {3, 1'200'000'000, 0, 0}});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].title, u"Far");
}

TEST(CueSheet, SizeLimit)
{
    std::string sheet = "FILE a.wav\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n";
    // Line breaks fill the sheet to exactly the limit without changing what it says, and a sheet
    // of this size is still read.
    sheet.resize(kCueSheetMaxBytes, '\n');
    EXPECT_EQ(Parse(sheet).size(), 1u);
    sheet += '\n';
    // One byte more and the answer is no items at all, not the items of a shortened sheet,
    // although the track stands at the very start.
    EXPECT_TRUE(Parse(sheet).empty());
}

}  // namespace
