// Durations through the Win32 side: CTagFile and ReadMediaInfo on files that ffmpeg
// wrote (setup.sh, with ffprobe's figures in durations\durations.tsv), one of each
// way a duration is read: a frame count, a bit rate over the audio between tags, the
// last Ogg page, a header at the end of the file, a header at the start.
#include "manager/media/MediaInfo.h"
#include "manager/media/TagFile.h"

#include "media_test_env.h"

#include <objbase.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const int64_t kSecond = 10'000'000;

struct Expected {
    std::wstring file;
    double seconds = 0;
    double tolerance = 0;
};

std::vector<Expected> ReadExpected()
{
    std::vector<Expected> rows;
    std::unique_ptr<FILE, int (*)(FILE*)> f(_wfopen(MediaPath(L"durations\\durations.tsv").c_str(), L"rb"), fclose);
    if (!f) return rows;
    char line[512];
    while (fgets(line, sizeof line, f.get())) {
        char name[256], tolerance[32];
        double seconds = 0;
        if (sscanf(line, "%255s %lf %31s", name, &seconds, tolerance) != 3) continue;
        Expected row;
        row.file = std::wstring(name, name + strlen(name));  // the names are ASCII
        row.seconds = seconds;
        const bool relative = tolerance[strlen(tolerance) - 1] == '%';
        row.tolerance = atof(tolerance) * (relative ? seconds / 100 : 1);
        rows.push_back(row);
    }
    return rows;
}

TEST(TagFileDuration, EveryKindOfHeaderGivesFfprobesDuration)
{
    std::vector<Expected> rows = ReadExpected();
    ASSERT_GE(rows.size(), 10u);
    for (const Expected& row : rows) {
        SCOPED_TRACE(Printable(row.file));
        CTagFile tags;
        tags.Open(MediaPath(L"durations\\" + row.file));
        EXPECT_NEAR(double(tags.duration) / kSecond, row.seconds, row.tolerance);
    }
}

TEST(TagFileDuration, FilesWithoutTagsHaveADurationAndOtherFilesNone)
{
    CTagFile tags;
    // A second of MPEG audio without a frame count, at its bit rate: with the
    // encoder's delay and padding, 1.071 s by ffprobe.
    EXPECT_FALSE(tags.Open(MediaPath(L"plain.mp3")));
    EXPECT_NEAR(double(tags.duration) / kSecond, 1.071, 0.0107);
    EXPECT_FALSE(tags.Open(MediaPath(L"notes.txt")));
    EXPECT_EQ(tags.duration, 0);
    EXPECT_TRUE(tags.Open(MediaPath(L"ff_ascii.flac")));
    EXPECT_EQ(tags.duration, kSecond);
    EXPECT_FALSE(tags.Open(MediaPath(L"no such file.flac")));
    EXPECT_EQ(tags.duration, 0);
}

class MediaInfoDuration : public ::testing::Test {
protected:
    void SetUp() override { comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)); }
    void TearDown() override
    {
        if (comStarted_) CoUninitialize();
    }

private:
    bool comStarted_ = false;
};

TEST_F(MediaInfoDuration, ItemsThatPlayToTheEndOfTheirFileGetItsDurationLessTheirBegin)
{
    struct Case {
        const wchar_t* file;
        int64_t begin, end, duration;  // as the item held them
        int64_t expected;
    } cases[] = {
        {L"ff_ascii.flac", 0, 0, 0, kSecond},
        {L"ff_ascii.wav", 0, 0, 0, kSecond},
        {L"ff_ascii.flac", kSecond / 4, 0, 0, kSecond * 3 / 4},
        {L"ff_ascii.flac", 2 * kSecond, 0, 0, 0},                      // begins after the end
        {L"ff_ascii.flac", 0, kSecond / 2, kSecond / 2, kSecond / 2},  // its sheet's length
        {L"notes.txt", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        MediaFields item;
        item.path = MediaPath(c.file);
        item.begin = c.begin;
        item.end = c.end;
        item.duration = c.duration;
        ReadMediaInfo(item);
        EXPECT_EQ(item.duration, c.expected) << Printable(c.file) << " from " << c.begin;
    }
}

TEST_F(MediaInfoDuration, EveryKindOfHeader)
{
    for (const Expected& row : ReadExpected()) {
        SCOPED_TRACE(Printable(row.file));
        MediaFields item;
        item.path = MediaPath(L"durations\\" + row.file);
        ReadMediaInfo(item);
        EXPECT_NEAR(double(item.duration) / kSecond, row.seconds, row.tolerance);
        EXPECT_FALSE(item.title.empty());
    }
}

}  // namespace
