// Where the last run left off (codes 41 and 8): the place is stored with the queue's
// entry, and the next start shows that entry paused there.
#include "manager/model/ModelFixture.h"

namespace {

constexpr int64_t kSecond = 10000000;

// The last record posted, which must be one.
const NowPlaying& Posted(const FakeHost& host)
{
    static const NowPlaying none;
    EXPECT_FALSE(host.played.empty());
    EXPECT_TRUE(host.played.empty() || host.played.back());
    return host.played.empty() || !host.played.back() ? none : *host.played.back();
}

TEST_F(ModelTest, TheNextStartShowsTheEntryPausedWhereItStood)
{
    FillQueue({L"a", L"b", L"c"});
    PlayQueueAt(1);
    model->SavePosition(model->LastTicket(), 83 * kSecond);

    Reopen();
    model->Resume();
    const NowPlaying& shown = Posted(host);
    EXPECT_EQ(shown.title, L"b");
    EXPECT_TRUE(shown.paused);
    EXPECT_EQ(shown.at, 83 * kSecond);
    EXPECT_EQ(model->CurIndex(), 1u);
    EXPECT_TRUE(model->Active());

    // Playing on from there steps from that entry, and the next place replaces it.
    host.Clear();
    model->Next(false);
    EXPECT_EQ(host.LastPlayed(), L"c");
    EXPECT_FALSE(Posted(host).paused);
    model->SavePosition(model->LastTicket(), 2 * kSecond);
    Reopen();
    model->Resume();
    EXPECT_EQ(host.LastPlayed(), L"c");
    EXPECT_EQ(Posted(host).at, 2 * kSecond);
}

TEST_F(ModelTest, NothingIsShownWithoutAPlaceOrWhenItsEntryLeft)
{
    // A fresh database (and one made before places were stored) has none.
    FillQueue({L"a", L"b"});
    model->Resume();
    EXPECT_EQ(host.LastPlayed(), L"<nothing>");
    EXPECT_FALSE(model->Active());

    // A report about an earlier play is not taken.
    PlayQueueAt(0);
    const uint64_t stale = model->LastTicket();
    model->Next(false);
    model->SavePosition(stale, 5 * kSecond);
    Reopen();
    host.Clear();
    model->Resume();
    EXPECT_EQ(host.LastPlayed(), L"<nothing>");

    // Ticket 0 (the player's own disc) forgets the place.
    PlayQueueAt(1);
    model->SavePosition(model->LastTicket(), 5 * kSecond);
    model->SavePosition(0, 0);
    Reopen();
    model->Resume();
    EXPECT_EQ(host.LastPlayed(), L"<nothing>");

    // The entry was deleted since.
    PlayQueueAt(1);
    model->SavePosition(model->LastTicket(), 5 * kSecond);
    std::vector<PlayEntry> others = NewEntries({L"x", L"y"});
    model->ReplaceEntries(others, QUEUE_LIST_ID);
    Reopen();
    host.Clear();
    model->Resume();
    EXPECT_EQ(host.LastPlayed(), L"<nothing>");
}

TEST_F(ModelTest, APlaceOutsideItsStretchShowsTheStretchAtItsBegin)
{
    MediaFields fields;
    fields.path = folder.File(L"album.wav");
    fields.title = L"Track 2";
    fields.begin = 60 * kSecond;
    fields.end = 120 * kSecond;
    std::vector<PlayEntry> entries{PlayModel::NewEntry(fields)};
    model->AppendEntries(entries, QUEUE_LIST_ID);

    const struct {
        int64_t stored;
        int64_t shown;
    } cases[] = {
        {90 * kSecond, 90 * kSecond},
        {10 * kSecond, 60 * kSecond},
        {120 * kSecond, 60 * kSecond},
        {-1, 60 * kSecond},
    };
    for (const auto& c : cases) {
        PlayQueueAt(0);
        model->SavePosition(model->LastTicket(), c.stored);
        Reopen();
        model->Resume();
        EXPECT_EQ(Posted(host).at, c.shown) << "stored " << c.stored;
        host.Clear();
    }
}

TEST_F(ModelTest, APlaceIsKeptInAStoreThatCannotWrite)
{
    // The file is read-only: the place stays in nobody's way and nothing fails.
    FillQueue({L"a"});
    PlayQueueAt(0);
    model->SavePosition(model->LastTicket(), kSecond);
    model.reset();
    ASSERT_TRUE(SetFileAttributesW(DbPath().c_str(), FILE_ATTRIBUTE_READONLY));
    Open();
    model->Resume();
    EXPECT_EQ(Posted(host).at, kSecond);
    PlayQueueAt(0);
    model->SavePosition(model->LastTicket(), 3 * kSecond);
    model.reset();
    SetFileAttributesW(DbPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    Open();
    model->Resume();
    EXPECT_EQ(Posted(host).at, kSecond);
}

}  // namespace
