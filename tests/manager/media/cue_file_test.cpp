#include "manager/media/CueFile.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::u16string U16(const std::wstring& text)
{
    return std::u16string(text.begin(), text.end());
}

// A folder of its own under the temporary folder, removed with its files.
class CueFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        DWORD length = GetTempPathW(MAX_PATH, temp);
        ASSERT_GT(length, 0u);
        folder_ = std::wstring(temp, length) + L"plumora-cue-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(GetTickCount()) + L"\\";
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    }

    void TearDown() override
    {
        for (const std::wstring& file : files_)
            DeleteFileW(file.c_str());
        RemoveDirectoryW(folder_.c_str());
    }

    std::wstring Write(const wchar_t* name, const std::string& bytes)
    {
        std::wstring path = folder_ + name;
        HANDLE file =
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        EXPECT_EQ(written, bytes.size());
        CloseHandle(file);
        files_.push_back(path);
        return path;
    }

    std::wstring folder_;
    std::vector<std::wstring> files_;
};

const char kThreeTracks[] =
    "PERFORMER \"Album Artist\"\r\n"
    "TITLE \"The Album\"\r\n"
    "FILE \"album.wav\" WAVE\r\n"
    "  TRACK 01 AUDIO\r\n"
    "    TITLE \"One\"\r\n"
    "    INDEX 01 00:00:00\r\n"
    "  TRACK 02 AUDIO\r\n"
    "    TITLE \"Two\"\r\n"
    "    PERFORMER \"Guest\"\r\n"
    "    INDEX 01 03:00:00\r\n"
    "  TRACK 03 AUDIO\r\n"
    "    INDEX 01 07:30:40\r\n";

TEST_F(CueFileTest, ReadsTracksOfARealSheet)
{
    std::wstring sheet = Write(L"album.cue", kThreeTracks);
    std::vector<CueItem> items(1);
    items[0].title = u"already there";
    ASSERT_TRUE(ReadCueFile(sheet, ReadMediaInfo, items));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].title, u"already there");

    const int64_t begins[] = {0, 1'800'000'000, 4'505'333'333};
    const int64_t ends[] = {1'800'000'000, 4'505'333'333, 0};
    const int64_t durations[] = {1'800'000'000, 2'705'333'333, 0};
    // The untitled track's file does not open: its name stands in.
    const char16_t* titles[] = {u"One", u"Two", u"album"};
    const char16_t* artists[] = {u"Album Artist", u"Guest", u"Album Artist"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("track " + std::to_string(i + 1));
        const CueItem& item = items[i + 1];
        EXPECT_EQ(item.track, i + 1);
        EXPECT_EQ(item.begin, begins[i]);
        EXPECT_EQ(item.end, ends[i]);
        EXPECT_EQ(item.duration, durations[i]);
        EXPECT_EQ(item.path, U16(folder_ + L"album.wav"));
        EXPECT_EQ(item.title, titles[i]);
        EXPECT_EQ(item.album, u"The Album");
        EXPECT_EQ(item.artist, artists[i]);
    }
}

// A sheet that another program holds open for reading is still read.
TEST_F(CueFileTest, SheetOpenElsewhereForReading)
{
    std::wstring sheet = Write(L"shared.cue", kThreeTracks);
    HANDLE other = CreateFileW(sheet.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    std::vector<CueItem> items;
    EXPECT_TRUE(ReadCueFile(sheet, ReadMediaInfo, items));
    EXPECT_EQ(items.size(), 3u);
    CloseHandle(other);
}

TEST_F(CueFileTest, MissingSheetCannotBeOpened)
{
    std::vector<CueItem> items;
    EXPECT_FALSE(ReadCueFile(folder_ + L"missing.cue", ReadMediaInfo, items));
    EXPECT_FALSE(ReadCueFile(folder_ + L"no such folder\\x.cue", ReadMediaInfo, items));
    EXPECT_TRUE(items.empty());
}

TEST_F(CueFileTest, EmptySheetOpensWithoutTracks)
{
    std::vector<CueItem> items;
    EXPECT_TRUE(ReadCueFile(Write(L"empty.cue", ""), ReadMediaInfo, items));
    EXPECT_TRUE(items.empty());
}

// The whole sheet counts, not only its first 8 KiB.
TEST_F(CueFileTest, LongSheetKeepsLaterTracks)
{
    std::string bytes = "FILE a.wav\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n";
    for (int i = 0; bytes.size() < 50000; ++i)
        bytes += "REM COMMENT \"line " + std::to_string(i) + "\"\n";
    bytes += "TRACK 02 AUDIO\nTITLE Far\nINDEX 01 01:00:00\n";
    std::vector<CueItem> items;
    ASSERT_TRUE(ReadCueFile(Write(L"long.cue", bytes), ReadMediaInfo, items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].end, 600'000'000);
    EXPECT_EQ(items[1].title, u"Far");
    EXPECT_EQ(items[1].begin, 600'000'000);
}

TEST_F(CueFileTest, SheetOverOneMebibyteGivesNothing)
{
    std::string bytes = "FILE a.wav\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n";
    bytes.resize(kCueSheetMaxBytes, '\n');
    std::vector<CueItem> items;
    ASSERT_TRUE(ReadCueFile(Write(L"limit.cue", bytes), ReadMediaInfo, items));
    EXPECT_EQ(items.size(), 1u);

    bytes += '\n';
    items.clear();
    EXPECT_TRUE(ReadCueFile(Write(L"over.cue", bytes), ReadMediaInfo, items));
    EXPECT_TRUE(items.empty());
}

// Without a backslash in the path the folder is empty.
TEST_F(CueFileTest, RelativePathHasNoFolder)
{
    Write(L"relative.cue", kThreeTracks);
    wchar_t previous[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, previous), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(folder_.c_str()));
    std::vector<CueItem> items;
    bool read = ReadCueFile(L"relative.cue", ReadMediaInfo, items);
    SetCurrentDirectoryW(previous);
    ASSERT_TRUE(read);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].path, u"album.wav");
}

// A PCM WAVE file of 8000 one-byte samples a second.
std::string Wave(uint32_t seconds)
{
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    const uint32_t bytes = seconds * 8000;
    std::string fmt = std::string("\1\0\1\0", 4) + le32(8000) + le32(8000) + std::string("\1\0\x08\0", 4);
    std::string body = "WAVEfmt " + le32(16) + fmt + "data" + le32(bytes) + std::string(bytes, '\x80');
    return "RIFF" + le32(static_cast<uint32_t>(body.size())) + body;
}

// Absolute FILE names are taken as they are, and unquoted ones lose their file type:
// the tracks name files that open, so the last track of each file gets its duration.
TEST_F(CueFileTest, FileNamesNameFilesThatOpen)
{
    ASSERT_TRUE(CreateDirectoryW((folder_ + L"elsewhere").c_str(), nullptr));
    const std::wstring elsewhere = Write(L"elsewhere\\album.wav", Wave(6));
    const std::wstring part = Write(L"part1.wav", Wave(4));
    const std::string elsewhereA(elsewhere.begin(), elsewhere.end());  // the temporary folder is ASCII
    const std::string sheet = "FILE \"" + elsewhereA +
                              "\" WAVE\r\n"
                              "  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
                              "  TRACK 02 AUDIO\r\n    INDEX 01 00:02:00\r\n"
                              "FILE part1.wav WAVE\r\n"
                              "  TRACK 03 AUDIO\r\n    INDEX 01 00:00:00\r\n"
                              "  TRACK 04 AUDIO\r\n    INDEX 01 00:05:00\r\n"
                              "FILE \"\\\\server\\share\\x.wav\" WAVE\r\n"
                              "  TRACK 05 AUDIO\r\n    INDEX 01 00:00:00\r\n"
                              "FILE \\rooted.wav WAVE\r\n"
                              "  TRACK 06 AUDIO\r\n    INDEX 01 00:00:00\r\n";
    std::vector<CueItem> items;
    ASSERT_TRUE(ReadCueFile(Write(L"paths.cue", sheet), ReadMediaInfo, items));
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].path, U16(elsewhere));
    EXPECT_EQ(items[1].path, U16(elsewhere));
    EXPECT_EQ(items[2].path, U16(folder_ + L"part1.wav"));
    EXPECT_EQ(items[3].path, U16(folder_ + L"part1.wav"));
    EXPECT_EQ(items[4].path, u"\\\\server\\share\\x.wav");
    EXPECT_EQ(items[5].path, U16(folder_.substr(0, 2) + L"\\rooted.wav"));

    const int64_t second = 10'000'000;
    // Track 2 ends where track 3 begins (at 0, earlier than its own start): at the end
    // of its file, 6 s, less its begin.
    EXPECT_EQ(items[0].end, 2 * second);
    EXPECT_EQ(items[0].duration, 2 * second);
    EXPECT_EQ(items[1].end, 0);
    EXPECT_EQ(items[1].duration, 4 * second);
    EXPECT_EQ(items[2].duration, 5 * second);  // to the start of track 4, as the sheet says
    EXPECT_EQ(items[3].end, 0);
    EXPECT_EQ(items[3].duration, 0);  // starts after its 4-second file ends
    EXPECT_EQ(items[4].duration, 0);  // no such file
    for (const CueItem& item : items) {
        HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(item.path.c_str()), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (item.track <= 4) {
            EXPECT_NE(file, INVALID_HANDLE_VALUE) << "track " << item.track;
        }
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
}

// The last track of a file that lasts longer than its begin.
TEST_F(CueFileTest, LastTrackLastsToTheEndOfItsFile)
{
    Write(L"three.wav", Wave(3));
    std::vector<CueItem> items;
    ASSERT_TRUE(ReadCueFile(Write(L"three.cue",
                                  "FILE \"three.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                                  "TRACK 02 AUDIO\nINDEX 01 00:01:30\n"),
                            ReadMediaInfo, items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].duration, 10'000'000 + 4 * 10'000'000 / 10);
    EXPECT_EQ(items[1].end, 0);
    EXPECT_EQ(items[1].duration, 3 * 10'000'000 - items[1].begin);
}

// Each audio file the tracks name is read once, and only for what a track needs: the
// length of a track that plays to its file's end, the texts of a track without TITLE.
TEST_F(CueFileTest, EachFileIsReadOnceForWhatItsTracksNeed)
{
    const std::string sheet =
        "PERFORMER \"Sheet Artist\"\r\nTITLE \"Sheet Album\"\r\n"
        "FILE \"one.wav\" WAVE\r\n"
        "  TRACK 01 AUDIO\r\n    TITLE \"Named\"\r\n    INDEX 01 00:00:00\r\n"
        "  TRACK 02 AUDIO\r\n    INDEX 01 00:10:00\r\n"
        "  TRACK 03 AUDIO\r\n    INDEX 01 00:20:00\r\n"
        "FILE \"two.wav\" WAVE\r\n"
        "  TRACK 04 AUDIO\r\n    TITLE \"Titled\"\r\n    INDEX 01 00:00:00\r\n"
        "FILE \"skipped.wav\" WAVE\r\n"
        "  TRACK 05 AUDIO\r\n    TITLE \"Kept\"\r\n    INDEX 01 00:00:00\r\n"
        "FILE \"last.wav\" WAVE\r\n"
        "  TRACK 06 AUDIO\r\n    INDEX 01 00:05:00\r\n";
    const int64_t second = 10'000'000;
    // The files as a reader finds them; last.wav cannot be read.
    std::map<std::wstring, int> reads;
    auto read = [&](MediaFields& file) {
        const std::wstring name = file.path.substr(file.path.rfind(L'\\') + 1);
        ++reads[name];
        if (name == L"one.wav") {
            file.title = L"Tag Title";
            file.artist = L"Tag Artist";
            file.album = L"Tag Album";
            file.track = 9;
            file.duration = 60 * second;
            return true;
        }
        if (name == L"two.wav") {
            file.duration = 40 * second;
            return true;
        }
        return false;
    };
    std::vector<CueItem> items;
    ASSERT_TRUE(ReadCueFile(Write(L"once.cue", sheet), read, items));
    EXPECT_EQ(reads, (std::map<std::wstring, int>{{L"one.wav", 1}, {L"two.wav", 1}, {L"last.wav", 1}}));
    ASSERT_EQ(items.size(), 6u);

    struct Expected {
        const char16_t* title;
        const char16_t* artist;
        const char16_t* album;
        uint32_t track;
        int64_t duration;
    };
    const Expected expected[] = {
        {u"Named", u"Sheet Artist", u"Sheet Album", 1, 10 * second},   // ends at track 2: not read
        {u"Tag Title", u"Tag Artist", u"Tag Album", 9, 10 * second},   // untitled: the file's texts
        {u"Tag Title", u"Tag Artist", u"Tag Album", 9, 40 * second},   // and to the file's end
        {u"Titled", u"Sheet Artist", u"Sheet Album", 4, 40 * second},  // only the file's length
        {u"Kept", u"Sheet Artist", u"Sheet Album", 5, 5 * second},     // its file is not read
        {u"last", u"Sheet Artist", u"Sheet Album", 6, 0},              // unread: the file's name
    };
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE("track " + std::to_string(i + 1));
        EXPECT_EQ(items[i].title, expected[i].title);
        EXPECT_EQ(items[i].artist, expected[i].artist);
        EXPECT_EQ(items[i].album, expected[i].album);
        EXPECT_EQ(items[i].track, expected[i].track);
        EXPECT_EQ(items[i].duration, expected[i].duration);
    }
}

std::string SheetWithTitle(const std::string& title)
{
    return "FILE a.wav\r\nTRACK 01 AUDIO\r\nTITLE \"" + title + "\"\r\nINDEX 01 00:00:01\r\n";
}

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

const char16_t kTitle[] = u"Caf\u00E9 \u65E5\u672C \U0001D11E";
const char kTitleUtf8[] = "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9D\x84\x9E";

TEST_F(CueFileTest, UnicodeSheets)
{
    std::u16string sheet =
        u"FILE a.wav\r\nTRACK 01 AUDIO\r\nTITLE \"" + std::u16string(kTitle) + u"\"\r\nINDEX 01 00:00:01\r\n";
    const struct {
        const wchar_t* name;
        std::string bytes;
    } cases[] = {
        {L"utf16le.cue", Utf16Bytes(sheet, false)},
        {L"utf16be.cue", Utf16Bytes(sheet, true)},
        {L"utf16odd.cue", Utf16Bytes(sheet, false) + "x"},
        {L"utf8bom.cue", "\xEF\xBB\xBF" + SheetWithTitle(kTitleUtf8)},
        {L"utf8.cue", SheetWithTitle(kTitleUtf8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        std::vector<CueItem> items;
        ASSERT_TRUE(ReadCueFile(Write(c.name, c.bytes), ReadMediaInfo, items));
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].title, kTitle);
        EXPECT_EQ(items[0].begin, 133'333);
    }
}

// Bytes that are not UTF-8 go through the system's ANSI code page.
TEST_F(CueFileTest, AnsiSheetUsesTheCodePage)
{
    const std::string title = "Ni\xF1o Caf\xE9";
    std::vector<CueItem> items;
    ASSERT_TRUE(ReadCueFile(Write(L"ansi.cue", SheetWithTitle(title)), ReadMediaInfo, items));
    ASSERT_EQ(items.size(), 1u);

    wchar_t expected[64];
    int units = MultiByteToWideChar(CP_ACP, 0, title.data(), static_cast<int>(title.size()), expected, 64);
    ASSERT_GT(units, 0);
    EXPECT_EQ(items[0].title, U16(std::wstring(expected, units)));
    if (GetACP() == 1252) {
        EXPECT_EQ(items[0].title, u"Ni\u00F1o Caf\u00E9");
    }
}

}  // namespace
