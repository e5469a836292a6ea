// Queued files that cannot be opened, between the real player and the real manager
// thread: the player reports each failure and the queue goes on to the next entry.
#include "support/PlayerHarness.h"

namespace {

using SkipTest = PlayerTestBase;

TEST_F(SkipTest, FilesThatCannotBeOpenedAreSkipped)
{
    StartPlayer(false);
    // Missing, a folder, and a file that is no medium at all.
    const std::wstring folder = Media(L"folder.wav");
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring text = Media(L"text.wav");
    if (HANDLE file = CreateFileW(text.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, "not a wave file\r\n", 17, &written, nullptr);
        CloseHandle(file);
    }
    PlayFiles({Media(L"missing.wav"), folder, text, Media(L"second.wav"), Media(L"gone.wav")});
    for (const wchar_t* skipped : {L"missing", L"folder", L"text"}) {
        Played p = NextPlay();
        ASSERT_TRUE(p.any);
        EXPECT_EQ(p.title, skipped);
    }
    Played p = NextPlay();
    EXPECT_EQ(p.title, L"second");
    ASSERT_TRUE(frame_->CurrentItem());
    EXPECT_EQ(frame_->CurrentItem()->title, L"second");

    // The last entry fails and the queue ends; the player stops (repeat is off).
    Post<ToManager::Next>(0);
    EXPECT_EQ(NextPlay().title, L"gone");
    EXPECT_FALSE(NextPlay().any);
}

}  // namespace
