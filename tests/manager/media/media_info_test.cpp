// ReadMediaInfo under Wine. Wine's Windows Media reader opens files but reads no header
// attribute, so what these tests see comes from CTagFile and the file-name fallback.
#include "manager/media/MediaInfo.h"

#include "media_test_env.h"

#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <string>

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

struct NonAsfRun {
    std::wstring file;
    bool headerRead = true;
    bool mediaRead = true;
    std::wstring title;
};

DWORD WINAPI ReadNonAsf(void* param)
{
    auto* run = static_cast<NonAsfRun*>(param);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    MediaFields item;
    item.path = MediaPath(run->file);
    run->headerRead = ReadHeaderAttributes(item);
    run->mediaRead = ReadMediaInfo(item);
    run->title = item.title;
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}

// Some implementations of the Windows Media reader never return from Open on files
// that are not ASF; those files never reach it and get their file name. The reading
// runs on a thread of its own so that a reader stuck in Open fails the test instead of
// hanging the run; the wait is a guard against that, far above any real reading time.
TEST_F(MediaInfo, FilesThatAreNotAsfAreNotHandedToTheWindowsMediaReader)
{
    for (const wchar_t* file : {L"fake.dff", L"fake.ape", L"notes.txt"}) {
        SCOPED_TRACE(Printable(file));
        NonAsfRun run{file};
        HANDLE thread = CreateThread(nullptr, 0, ReadNonAsf, &run, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        if (WaitForSingleObject(thread, 60000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "reading did not return";
            fflush(stdout);
            TerminateProcess(GetCurrentProcess(), 1);  // the stuck thread cannot be ended cleanly
        }
        CloseHandle(thread);
        EXPECT_FALSE(run.headerRead);
        EXPECT_FALSE(run.mediaRead);
        const std::wstring name(file);
        EXPECT_EQ(run.title, name.substr(0, name.rfind(L'.')));
    }
}

std::wstring ModulePath(HMODULE module)
{
    wchar_t path[MAX_PATH];
    const DWORD n = module ? GetModuleFileNameW(module, path, MAX_PATH) : 0;
    return std::wstring(path, n);
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(towlower(c));
    return text;
}

// The Windows Media runtime comes from the system folder even when the current folder
// holds a wmvcore.dll of its own (here a file that is no library at all).
TEST_F(MediaInfo, AsfGoesToTheWindowsMediaReaderLoadedFromTheSystemFolder)
{
    wchar_t temp[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
    const std::wstring folder = std::wstring(temp) + L"plumora-fake-wmvcore";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring fake = folder + L"\\wmvcore.dll";
    HANDLE file = CreateFileW(fake.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const char junk[] = "MZ not a library";
    DWORD written = 0;
    WriteFile(file, junk, sizeof(junk), &written, nullptr);
    CloseHandle(file);
    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));

    MediaFields item = Item(L"bare.wma");
    const bool opened = ReadHeaderAttributes(item);
    SetCurrentDirectoryW(previous);
    DeleteFileW(fake.c_str());
    RemoveDirectoryW(folder.c_str());

    EXPECT_TRUE(opened);  // the reader opened it
    wchar_t system[MAX_PATH];
    const UINT n = GetSystemDirectoryW(system, MAX_PATH);
    ASSERT_GT(n, 0u);
    const std::wstring loaded = Lower(ModulePath(GetModuleHandleW(L"wmvcore.dll")));
    EXPECT_EQ(loaded.substr(0, n + 1), Lower(std::wstring(system, n) + L"\\")) << Printable(loaded);

    ReadMediaInfo(item);
    EXPECT_EQ(item.title, L"bare");  // Wine's reader reads no attribute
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
