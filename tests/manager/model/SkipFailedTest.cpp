// Plays the player could not open (code 3): the next entry plays instead, and a queue
// in which nothing opens stops instead of going round for ever.
#include "manager/model/ModelFixture.h"

namespace {

// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) and VFW_E_UNSUPPORTED_STREAM.
constexpr int32_t kNotFound = static_cast<int32_t>(0x80070002u);
constexpr int32_t kUnsupported = static_cast<int32_t>(0x80040265u);

TEST_F(ModelTest, AFailedPlayGoesOnToTheNextEntry)
{
    FillQueue({L"a", L"b", L"c"});
    PlayQueueAt(0);
    model->SkipFailed(model->LastTicket(), false, kNotFound);
    EXPECT_EQ(host.LastPlayed(), L"b");
    EXPECT_EQ(model->CurIndex(), 1u);
    EXPECT_TRUE(model->Active());

    // The entry that failed is marked with the reason (the list greys it and tells
    // why); trying it again keeps the mark until it opens.
    const PlayList& queue = *model->GetList(QUEUE_LIST_ID);
    EXPECT_TRUE(queue.At(0).item->openFailed);
    EXPECT_EQ(queue.At(0).item->openError, kNotFound);
    EXPECT_FALSE(queue.At(1).item->openFailed);
    PlayQueueAt(0);
    EXPECT_TRUE(queue.At(0).item->openFailed);
    model->Opened(model->LastTicket());
    EXPECT_FALSE(queue.At(0).item->openFailed);
    EXPECT_EQ(queue.At(0).item->openError, 0);
}

TEST_F(ModelTest, TheMarkOfAFailedOpenIsStoredUntilTheFileOpens)
{
    FillQueue({L"a", L"b", L"c"});
    NewList(L"other", {L"x"});
    PlayQueueAt(1);
    model->SkipFailed(model->LastTicket(), false, kUnsupported);
    // A later report about the play that failed does not take the mark away.
    model->Opened(model->LastTicket() - 1);

    Reopen();
    EXPECT_FALSE(queue->At(0).item->openFailed);
    EXPECT_TRUE(queue->At(1).item->openFailed);
    EXPECT_EQ(queue->At(1).item->openError, kUnsupported);
    EXPECT_FALSE(queue->At(2).item->openFailed);

    PlayQueueAt(1);
    model->Opened(model->LastTicket());
    Reopen();
    EXPECT_FALSE(queue->At(1).item->openFailed);
    EXPECT_EQ(queue->At(1).item->openError, 0);
}

TEST_F(ModelTest, AFailedLastEntryEndsTheQueueOrWrapsWithRepeat)
{
    FillQueue({L"a", L"b", L"c"});
    PlayQueueAt(2);
    model->SkipFailed(model->LastTicket(), false, kNotFound);
    EXPECT_EQ(host.LastPlayed(), L"<none>");

    PlayQueueAt(2);
    model->SkipFailed(model->LastTicket(), true, kNotFound);
    EXPECT_EQ(host.LastPlayed(), L"a");
}

TEST_F(ModelTest, AReportAboutAnEarlierPlayIsIgnored)
{
    FillQueue({L"a", L"b", L"c"});
    PlayQueueAt(0);
    const uint64_t stale = model->LastTicket();
    model->Next(false);
    host.Clear();
    model->SkipFailed(stale, true, kNotFound);
    EXPECT_EQ(host.LastPlayed(), L"<nothing>");
    EXPECT_EQ(model->CurIndex(), 1u);
}

TEST_F(ModelTest, AQueueInWhichNothingOpensStopsAfterOneRound)
{
    FillQueue({L"a", L"b", L"c"});
    for (bool shuffle : {false, true}) {
        host.shuffle = shuffle;
        PlayQueueAt(0);
        size_t sent = 0;
        for (int i = 0; i < 20 && model->Active(); ++i) {
            host.Clear();
            model->SkipFailed(model->LastTicket(), true, kNotFound);
            if (!host.played.empty()) ++sent;
        }
        // The two other entries; the third failure in a row stops.
        EXPECT_EQ(sent, 2u) << (shuffle ? "shuffled" : "in order");
        EXPECT_FALSE(model->Active());
    }
}

TEST_F(ModelTest, AnItemThatPlayedStartsTheCountOfFailuresAgain)
{
    FillQueue({L"a", L"b", L"c"});
    PlayQueueAt(0);
    model->SkipFailed(model->LastTicket(), true, kNotFound);  // a fails, b plays to its end
    model->Next(true);                                        // c fails, a fails: two in a row
    model->SkipFailed(model->LastTicket(), true, kNotFound);
    model->SkipFailed(model->LastTicket(), true, kNotFound);
    EXPECT_TRUE(model->Active());
    EXPECT_EQ(host.LastPlayed(), L"b");
}

}  // namespace
