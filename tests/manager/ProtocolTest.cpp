// The two threads talking: a real player window on the test's thread, the real manager
// thread with its model and a real database file.
#include "managerui/MngrFrm.h"
#include "support/PlayerHarness.h"

#include <set>

#include "sqlite3.h"

namespace {

class ProtocolTest : public PlayerTestBase {
protected:
    static std::vector<std::wstring> Files(int n)
    {
        std::vector<std::wstring> files;
        for (int i = 0; i < n; ++i)
            files.push_back(Media(L"song" + std::to_wstring(i) + L".wav"));
        return files;
    }
};

TEST_F(ProtocolTest, FilesBecomeTheQueueAndPlayInOrder)
{
    StartPlayer(false);

    PlayFiles({Media(L"first.wav"), Media(L"album.cue"), Media(L"live.take.wav")});

    Played p = NextPlay();
    ASSERT_TRUE(p.any);
    EXPECT_EQ(p.path, Media(L"first.wav"));
    EXPECT_EQ(p.title, L"first");
    ASSERT_TRUE(frame_->CurrentItem());  // the player keeps the record and plays it
    EXPECT_EQ(frame_->CurrentItem()->path, Media(L"first.wav"));

    Post<ToManager::Next>();
    p = NextPlay();
    EXPECT_EQ(p.path, Media(L"album.wav"));
    EXPECT_EQ(p.title, L"One");
    EXPECT_EQ(p.begin, 0);
    EXPECT_EQ(p.end, 600000000);

    Post<ToManager::Next>();
    p = NextPlay();
    EXPECT_EQ(p.title, L"Two");
    EXPECT_EQ(p.begin, 600000000);
    EXPECT_EQ(p.end, 0);

    Post<ToManager::Next>();
    EXPECT_EQ(NextPlay().title, L"live.take");

    // The end of the last item with repeat off: nothing is left, the player stops and
    // tells the manager, so nothing is current and Next and Previous answer with 0.
    Post<ToManager::Next>();
    EXPECT_FALSE(NextPlay().any);
    Post<ToManager::Next>(2);
    EXPECT_FALSE(NextPlay().any);
    Post<ToManager::Previous>(2);
    EXPECT_FALSE(NextPlay().any);

    // Play/Pause with nothing running starts the queue again.
    Post<ToManager::Start>();
    EXPECT_EQ(NextPlay().title, L"first");
    // Previous at the first entry wraps to the last.
    Post<ToManager::Previous>(2);
    EXPECT_EQ(NextPlay().title, L"live.take");
    // Next with wrap at the last entry goes to the first.
    Post<ToManager::Next>(2);
    EXPECT_EQ(NextPlay().title, L"first");
}

TEST_F(ProtocolTest, EmptyOrUnusableFileListsKeepTheQueue)
{
    StartPlayer(false);
    PlayFiles({Media(L"first.wav"), Media(L"second.wav")});
    EXPECT_EQ(NextPlay().title, L"first");

    PlayFiles({});
    PlayFiles({Media(L"missing.cue")});  // a sheet that cannot be opened gives nothing
    Post<ToManager::Next>();
    EXPECT_EQ(NextPlay().title, L"second");  // the old queue goes on
}

TEST_F(ProtocolTest, ShuffleVisitsEveryEntryOnceBeforeRepeating)
{
    StartPlayer(true);
    const int n = 8;
    PlayFiles(Files(n));

    std::vector<std::wstring> order;
    order.push_back(NextPlay().title);
    for (int i = 1; i < n; ++i) {
        Post<ToManager::Next>(2);
        order.push_back(NextPlay().title);
    }
    EXPECT_EQ(std::set<std::wstring>(order.begin(), order.end()).size(), static_cast<size_t>(n));

    // Wrapping starts a new round that does not begin with the entry just played.
    Post<ToManager::Next>(2);
    Played wrapped = NextPlay();
    ASSERT_TRUE(wrapped.any);
    EXPECT_NE(wrapped.title, order.back());
}

TEST_F(ProtocolTest, ShuffleStartsAtARandomEntry)
{
    StartPlayer(true);
    std::set<std::wstring> firsts;
    for (int round = 0; round < 6; ++round) {
        PlayFiles(Files(10));
        firsts.insert(NextPlay().title);
    }
    // Six starts all on the same entry of ten would be a one in 100,000 chance.
    EXPECT_GT(firsts.size(), 1u);
}

TEST_F(ProtocolTest, MeasuredDurationIsStoredOnce)
{
    StartPlayer(false);
    // The headers of a WAVE file would give its duration when it is added.
    PlayFiles({Media(L"measure.au"), Media(L"second.wav")});
    Played first = NextPlay();
    ASSERT_TRUE(first.any);
    EXPECT_EQ(first.duration, 0);  // not measured yet
    ASSERT_TRUE(frame_->CurrentItem());
    // The player measures it once its graph is open.
    ASSERT_TRUE(PumpWhileNot([&] { return frame_->CurrentItem() && frame_->CurrentItem()->duration > 0; }, 20000));
    const int64_t measured = frame_->CurrentItem()->duration;
    EXPECT_NEAR(static_cast<double>(measured), 400000000.0, 2000000.0);

    // A second report does not overwrite the known duration, nor does one while nothing
    // is current.
    const uint64_t ticket = frame_->CurrentItem()->ticket;
    Post<ToManager::Duration>(std::make_unique<ItemReport>(ItemReport{ticket, 42}));
    Post<ToManager::Next>();
    ASSERT_TRUE(NextPlay().any);
    Post<ToManager::Stopped>(std::unique_ptr<ItemReport>());
    Post<ToManager::Duration>(std::make_unique<ItemReport>(ItemReport{frame_->CurrentItem()->ticket, 7}));

    // Played again, the record carries the stored duration.
    Post<ToManager::Start>();
    Played again = NextPlay();
    EXPECT_EQ(again.title, L"measure");
    EXPECT_EQ(again.duration, measured);

    sqlite3* db = nullptr;
    std::wstring path = DocumentsDb();
    ASSERT_EQ(sqlite3_open16(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT duration FROM playitem WHERE path LIKE '%measure.au'", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(st, 0), measured);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A duration measured for one item that reaches the manager thread only after the
// user has moved on (Next, Next) names the play it was measured on, so it is dropped
// rather than stored on the item now current.
TEST_F(ProtocolTest, LateDurationReportIsNotStoredOnTheItemNowCurrent)
{
    StartPlayer(false);
    PlayFiles({Media(L"measure.au"), Media(L"second.wav"), Media(L"first.wav")});
    Played first = NextPlay();
    ASSERT_TRUE(first.any);
    ASSERT_TRUE(frame_->CurrentItem());
    const uint64_t firstTicket = frame_->CurrentItem()->ticket;
    // The player went on twice; the report about the first item arrives last.
    Post<ToManager::Next>();
    ASSERT_TRUE(NextPlay().any);
    Post<ToManager::Next>();
    Played third = NextPlay();
    ASSERT_EQ(third.title, L"first");
    Post<ToManager::Duration>(std::make_unique<ItemReport>(ItemReport{firstTicket, 123456789}));
    // A report of a failed open of an earlier play does not stop the current one.
    Post<ToManager::Stopped>(std::make_unique<ItemReport>(ItemReport{firstTicket, 0}));
    Post<ToManager::Next>(2);
    Played wrapped = NextPlay();
    ASSERT_TRUE(wrapped.any);  // still active: the stale stop was ignored
    EXPECT_EQ(wrapped.title, L"measure");
    // No item got the stale figure (each has its own: read when added, or measured).
    EXPECT_NE(wrapped.duration, 123456789);
    Post<ToManager::Next>(2);
    Played next = NextPlay();
    ASSERT_TRUE(next.any);
    EXPECT_NE(next.duration, 123456789);
    Post<ToManager::Next>(2);
    Played last = NextPlay();
    ASSERT_TRUE(last.any);
    EXPECT_EQ(last.title, L"first");
    EXPECT_NE(last.duration, 123456789);
}

TEST_F(ProtocolTest, ShowManagerTwiceKeepsOneWindow)
{
    StartPlayer(false);
    Post<ToManager::ShowManager>();
    // No second code 7 comes back; the next code the player sees is the answer to Next.
    Post<ToManager::Next>();
    MSG seen{};
    ASSERT_TRUE(PumpUntil(
        [](const MSG& m) { return m.wParam == CodeOf(ToPlayer::Play) || m.wParam == CodeOf(ToPlayer::ManagerState); },
        &seen));
    EXPECT_EQ(seen.wParam, CodeOf(ToPlayer::Play));
    EXPECT_TRUE(frame_->ManagerOpen());
}

// The manager window posts code 7 as it goes: closing it without a video window ends
// the player (and so the program); switching to the player leaves the player running.
TEST_F(ProtocolTest, ClosingTheManagerEndsThePlayerAndSwitchingKeepsIt)
{
    StartPlayer(false);
    HWND manager = ManagerWindow();
    ASSERT_TRUE(manager);
    PostMessageW(manager, WM_COMMAND, MAKEWPARAM(ID_SWITCH_PLAYLIST, 1), 0);
    EXPECT_TRUE(PumpWhileNot([&] { return !IsWindow(manager) && !frame_->ManagerOpen(); }, 10000));
    EXPECT_TRUE(IsWindow(window_));

    Post<ToManager::ShowManager>();
    ASSERT_TRUE(PumpUntil([](const MSG& m) { return m.wParam == CodeOf(ToPlayer::ManagerState) && m.lParam == 1; }));
    manager = ManagerWindow();
    ASSERT_TRUE(manager);
    PostMessageW(manager, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpWhileNot([&] { return !IsWindow(window_); }, 10000));
    EXPECT_FALSE(IsWindow(manager));
    window_ = nullptr;  // the player window deleted itself
}

TEST_F(ProtocolTest, ClosingTheManagerWhileThePlayerGoesDoesNotDeadlock)
{
    StartPlayer(false);
    // The manager window tells the player with code 7 as it closes; the player at the
    // same time waits for the manager thread to end. TearDown returning is the test.
    HWND manager = ManagerWindow();
    ASSERT_TRUE(manager);
    PostMessageW(manager, WM_CLOSE, 0, 0);
    frame_->DestroyWindow();
}

TEST_F(ProtocolTest, QuitEndsTheThreadWithCodesStillQueued)
{
    StartPlayer(false);
    // Codes queued behind the quit are never handled; their payloads are freed and the
    // thread still ends (TearDown checks it).
    Post<ToManager::Quit>();
    PlayFiles(Files(3));
    Post<ToManager::Duration>(std::make_unique<ItemReport>(ItemReport{1, 5}));
    CMngrThr* thread = frame_->ManagerThread();
    EXPECT_EQ(WaitForSingleObject(thread->ThreadHandle(), 20000), WAIT_OBJECT_0);
}

}  // namespace
