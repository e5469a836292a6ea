// CTagFile on real files of every format the corpus writer makes, read under Wine the
// way the manager thread reads them.
#include "manager/media/TagFile.h"

#include "media_test_env.h"

#include <gtest/gtest.h>

namespace {

TEST(TagFile, EveryCorpusFileGivesTheTagsItWasWrittenWith)
{
    ASSERT_FALSE(MediaDir().empty()) << "PLUMORA_TEST_MEDIA is not set";
    std::vector<MediaRow> rows = ReadMediaManifest();
    ASSERT_FALSE(rows.empty());
    for (const MediaRow& row : rows) {
        SCOPED_TRACE(Printable(row.file));
        CTagFile tags;
        EXPECT_EQ(tags.Open(MediaPath(row.file)), row.tagged);
        EXPECT_EQ(Printable(tags.title), Printable(row.title));
        EXPECT_EQ(Printable(tags.artist), Printable(row.artist));
        EXPECT_EQ(Printable(tags.album), Printable(row.album));
        EXPECT_EQ(tags.track, row.track);
    }
}

TEST(TagFile, NonAsciiPathOpens)
{
    CTagFile tags;
    ASSERT_TRUE(tags.Open(MediaPath(L"Gr\u00fc\u00dfe \u2013 \u6771\u4eac.mp3")));
    EXPECT_EQ(tags.title, L"\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440");
    EXPECT_EQ(tags.track, 7u);
}

TEST(TagFile, OpenClearsWhatAnEarlierOpenFound)
{
    CTagFile tags;
    ASSERT_TRUE(tags.Open(MediaPath(L"ff_ascii.flac")));
    ASSERT_FALSE(tags.title.empty());
    EXPECT_FALSE(tags.Open(MediaPath(L"no such file.mp3")));
    EXPECT_TRUE(tags.title.empty());
    EXPECT_TRUE(tags.artist.empty());
    EXPECT_TRUE(tags.album.empty());
    EXPECT_EQ(tags.track, 0u);
    EXPECT_FALSE(tags.Open(MediaPath(L"notes.txt")));
}

}  // namespace
