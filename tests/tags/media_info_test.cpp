// ReadMediaInfo under Wine. Wine's Windows Media reader opens files but reads no header
// attribute, so what these tests see comes from CTagFile and the file-name fallback.
#include "manager/media/MediaInfo.h"

#include "media_test_env.h"

#include <objbase.h>

#include <gtest/gtest.h>

namespace {

class MediaInfo : public ::testing::Test {
protected:
    void SetUp() override { comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)); }
    void TearDown() override
    {
        if (comStarted_) CoUninitialize();
    }

    static MediaFields Item(const std::wstring& file)
    {
        MediaFields item;
        item.path = MediaPath(file);
        return item;
    }

private:
    bool comStarted_ = false;
};

TEST_F(MediaInfo, TagsWithoutTitleGiveTheFileNameAndKeepTheOtherTags)
{
    MediaFields item = Item(L"ff_notitle.mp3");
    EXPECT_TRUE(ReadMediaInfo(item));
    EXPECT_EQ(item.title, L"ff_notitle");
    EXPECT_EQ(item.artist, L"Only Artist");
    EXPECT_EQ(item.album, L"Only Album");
    EXPECT_EQ(item.track, 5u);
}

TEST_F(MediaInfo, FileWithoutTagsIsTitledByItsNameUpToTheLastDot)
{
    MediaFields item = Item(L"live.take.mp3");
    ReadMediaInfo(item);
    EXPECT_EQ(item.title, L"live.take");
    EXPECT_TRUE(item.artist.empty());
    EXPECT_TRUE(item.album.empty());
    EXPECT_EQ(item.track, 0u);
}

TEST_F(MediaInfo, UnreadableFileGetsItsNameAndFalse)
{
    MediaFields item = Item(L"notes.txt");
    EXPECT_FALSE(ReadMediaInfo(item));
    EXPECT_EQ(item.title, L"notes");

    item = Item(L"no such file");
    EXPECT_FALSE(ReadMediaInfo(item));
    EXPECT_EQ(item.title, L"no such file");
}

TEST_F(MediaInfo, TagsReplaceWhatTheItemHeldEvenWithEmptyValuesButNotTheDuration)
{
    // A CUE track without TITLE: its sheet gave album, performer and number.
    MediaFields item = Item(L"id3v10_only.mp3");
    item.album = L"Sheet Album";
    item.artist = L"Sheet Performer";
    item.track = 3;
    item.begin = 10000000;
    item.end = 20000000;
    item.duration = 10000000;
    EXPECT_TRUE(ReadMediaInfo(item));
    EXPECT_EQ(item.title, L"Old Title");
    EXPECT_EQ(item.artist, L"Old Artist");
    EXPECT_EQ(item.album, L"");
    EXPECT_EQ(item.track, 0u);
    EXPECT_EQ(item.duration, 10000000);
}

TEST_F(MediaInfo, EveryFormatGivesItsTags)
{
    for (const MediaRow& row : ReadMediaManifest()) {
        if (!row.tagged || row.title.empty()) continue;
        MediaFields item = Item(row.file);
        EXPECT_TRUE(ReadMediaInfo(item));
        SCOPED_TRACE(Printable(row.file));
        EXPECT_EQ(Printable(item.title), Printable(row.title));
        EXPECT_EQ(Printable(item.artist), Printable(row.artist));
        EXPECT_EQ(Printable(item.album), Printable(row.album));
        EXPECT_EQ(item.track, row.track);
    }
}

// The header's duration is the whole file's; an item that plays a slice of it keeps
// the slice's length.
TEST(SliceDuration, ClampsToTheSliceOfTheFile)
{
    struct Case {
        int64_t file, begin, end, expected;
    } cases[] = {
        {600, 0, 0, 600},      // the whole file
        {600, 100, 0, 500},    // from begin to the end of the file
        {600, 100, 250, 150},  // a track in the middle
        {600, 0, 250, 250},    // the first track
        {600, 100, 900, 500},  // an end past the file's end
        {600, 700, 0, 0},      // a begin past the file's end
        {0, 100, 250, 0},      // no duration known
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SliceDuration(c.file, c.begin, c.end), c.expected) << c.file << " " << c.begin << " " << c.end;
    }
}

}  // namespace
