// The names a folder walk meets: their natural order, and which extensions it takes.
#include "manager/media/MediaExtensions.h"
#include "manager/media/NaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Utf8(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<std::string> Utf8(const std::vector<std::u16string>& names)
{
    std::vector<std::string> out;
    for (const std::u16string& name : names)
        out.push_back(Utf8(name));
    return out;
}

// Sorts every shuffle of names and expects names' order back.
void ExpectSortedOrder(const std::vector<std::u16string>& names, NaturalLess less = {})
{
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::u16string> shuffled = names;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        std::sort(shuffled.begin(), shuffled.end(), less);
        ASSERT_EQ(Utf8(shuffled), Utf8(names));
    }
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(NaturalOrder, SortsNamesAsPeopleCount)
{
    ExpectSortedOrder({
        u"",
        u" x",
        u"-x",  // punctuation below the digits stays before them
        u"1",
        u"01",  // the same value: fewer leading zeros first
        u"001",
        u"1a",
        u"01b",  // the letter decides before the zeros do
        u"2",
        u"2 x",
        u"10 x",
        u"99999999999999999999",
        u"100000000000000000000",  // longer than any integer type
        u"A",
        u"a",  // case decides only between names otherwise equal
        u"a-",
        u"a1",
        u"a2",
        u"a10",
        u"a_",  // "_" lies between the capitals and the small letters
        u"Ab",
        u"ab",
        u"abc",
        u"abc1",
        u"abcd",
        u"B",
        u"b",
        u"Élan",  // Latin-1 capitals fold to their small forms
        u"élan",
        u"ÿ",
        u"Ÿ",
    });
}

TEST(NaturalOrder, TrackNamesOfAnAlbum)
{
    ExpectSortedOrder({u"Track 1.flac", u"track 2.flac", u"Track 3.flac", u"Track 9.flac", u"track 10.flac",
                       u"Track 11.flac", u"Track 100.flac", u"Track 100a.flac"});
}

// A caller's fold for letters beyond Latin-1, and one that folds a letter to a digit:
// a digit run still sorts before that letter, whatever its value.
TEST(NaturalOrder, CallersFold)
{
    NaturalLess cyrillic{
        [](char16_t c) { return c >= 0x410 && c <= 0x42F ? static_cast<char16_t>(c + 0x20) : FoldLatin1Case(c); }};
    ExpectSortedOrder({u"Альфа 2", u"альфа 10", u"Бета"}, cyrillic);
    EXPECT_GT(CompareNatural(u"альфа 10", u"Бета"), 0);  // without the caller's fold

    NaturalLess oIsZero{[](char16_t c) { return c == u'o' ? u'0' : c; }};
    ExpectSortedOrder({u"x0", u"x1", u"x99", u"xo", u"xo1"}, oIsZero);
}

// sort and the ordered containers need a strict weak ordering; CompareNatural is even a
// total one. Checked on every pair and triple of names made of the units that matter.
TEST(NaturalOrder, IsATotalOrderOnRandomNames)
{
    const std::u16string alphabet = u"0019aAzZ -_.éÉÿŸ\u0430\u0410";
    std::mt19937 random(1);
    std::vector<std::u16string> names;
    for (int i = 0; i < 90; ++i) {
        std::u16string name;
        const size_t length = random() % 7;
        for (size_t k = 0; k < length; ++k)
            name += alphabet[random() % alphabet.size()];
        names.push_back(name);
    }
    for (NaturalCaseFold fold : {NaturalCaseFold(FoldLatin1Case),
                                 NaturalCaseFold([](char16_t c) { return c == u'a' ? u'0' : FoldLatin1Case(c); })}) {
        for (const std::u16string& a : names) {
            for (const std::u16string& b : names) {
                const int ab = Sign(CompareNatural(a, b, fold));
                ASSERT_EQ(ab, -Sign(CompareNatural(b, a, fold))) << Utf8(a) << " | " << Utf8(b);
                ASSERT_EQ(ab == 0, a == b) << Utf8(a) << " | " << Utf8(b);
                if (ab >= 0) continue;
                for (const std::u16string& c : names) {
                    if (CompareNatural(b, c, fold) < 0)
                        ASSERT_LT(CompareNatural(a, c, fold), 0) << Utf8(a) << " | " << Utf8(b) << " | " << Utf8(c);
                }
            }
        }
    }
}

TEST(MediaExtensions, KindOfAPathAFileNameOrAnExtension)
{
    struct Case {
        std::u16string_view name;
        ExtensionKind kind;
    } cases[] = {
        {u"mp3", ExtensionKind::Media},
        {u".MP3", ExtensionKind::Media},
        {u"C:\\Music\\Album\\01 Intro.Flac", ExtensionKind::Media},
        {u"/home/ann/song.ogg", ExtensionKind::Media},
        {u"\\\\server\\share\\film.MKV", ExtensionKind::Media},
        {u"Album.cue", ExtensionKind::Cue},
        {u"album.flac.CUE", ExtensionKind::Cue},
        {u"mix.M3U8", ExtensionKind::Playlist},
        {u"mix.m3u", ExtensionKind::Playlist},
        {u"mix.pls", ExtensionKind::Playlist},
        {u"mix.xspf", ExtensionKind::Playlist},
        {u"mix.wpl", ExtensionKind::Playlist},
        {u"cover.jpg", ExtensionKind::None},
        {u"notes.txt", ExtensionKind::None},
        {u"C:\\Music.mp3\\README", ExtensionKind::None},  // the dot belongs to the folder
        {u"C:\\Music\\mp3", ExtensionKind::None},         // a name without extension
        {u"song.", ExtensionKind::None},
        {u"song.mp3 ", ExtensionKind::None},
        {u"song.mp3x", ExtensionKind::None},
        {u"", ExtensionKind::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtensionKindOf(c.name), c.kind) << Utf8(c.name);
        EXPECT_EQ(IsMediaExtension(c.name), c.kind == ExtensionKind::Media) << Utf8(c.name);
        EXPECT_EQ(IsCueExtension(c.name), c.kind == ExtensionKind::Cue) << Utf8(c.name);
        EXPECT_EQ(IsPlaylistExtension(c.name), c.kind == ExtensionKind::Playlist) << Utf8(c.name);
    }
}

// Every container the tag reader reads must be walked, or its files would be left out
// of a folder while they open when dropped one by one.
TEST(MediaExtensions, EverythingTheTagReaderReadsIsMedia)
{
    for (std::u16string_view ext :
         {u"mp3",  u"mp2", u"flac", u"ogg", u"oga", u"opus", u"spx", u"m4a",  u"m4b", u"mp4", u"m4v",
          u"mov",  u"3gp", u"wma",  u"wmv", u"asf", u"wav",  u"aif", u"aiff", u"avi", u"mkv", u"mka",
          u"webm", u"ape", u"wv",   u"mpc", u"tta", u"mod",  u"s3m", u"xm",   u"it"})
        EXPECT_TRUE(IsMediaExtension(ext)) << Utf8(ext);
}

TEST(MediaExtensions, ListsAreSortedSmallAndDisjoint)
{
    std::vector<std::u16string_view> all;
    for (ExtensionKind kind : {ExtensionKind::Media, ExtensionKind::Cue, ExtensionKind::Playlist}) {
        const std::vector<std::u16string_view> list = ExtensionsOf(kind);
        EXPECT_FALSE(list.empty());
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
        for (std::u16string_view ext : list) {
            EXPECT_EQ(ExtensionKindOf(ext), kind) << Utf8(ext);
            EXPECT_TRUE(std::none_of(ext.begin(), ext.end(), [](char16_t c) {
                return (c >= u'A' && c <= u'Z') || c == u'.';
            })) << Utf8(ext);
            all.push_back(ext);
        }
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_TRUE(ExtensionsOf(ExtensionKind::None).empty());
}

}  // namespace
