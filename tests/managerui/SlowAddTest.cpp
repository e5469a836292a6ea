// The manager window while an add waits for a file whose read does not come back (a
// file on a sleeping network share): the window keeps answering, the rows after the
// slow file show in order, its row fills in when the read comes, and Esc stops an add
// that waits.
#include "support/MngrUiHarness.h"
#include "support/ModelTestSupport.h"

#include <chrono>

namespace {

class SlowAddTest : public MngrUiTest {
protected:
    void BeforeStart(CMngrThr& thread) override { thread.SetMediaReader(blocking_.Reader()); }

    // Adds the files to the queue, shown in the window, with this grace for a slow read.
    void Add(std::chrono::milliseconds grace)
    {
        MakeQueue();
        OpenWindow();
        OnManager([&] {
            thread_->SetReadGrace(grace);
            thread_->AddFiles({L"C:\\media\\a.mp3", L"C:\\media\\b.mp3", L"C:\\media\\c.mp3", L"C:\\media\\d.mp3"},
                              QUEUE_LIST_ID);
        });
        ASSERT_TRUE(blocking_.WaitBlocked());
    }

    // Waits until done() holds, checking meanwhile that the manager window and the
    // thread's message window keep answering.
    template <class Done>
    bool AnsweringUntil(Done done)
    {
        return ::AnsweringUntil({frame_, thread_->MessageWindow()}, done);
    }
    bool Adding()
    {
        bool adding = false;
        OnManager([&] { adding = thread_->Adding(); });
        return adding;
    }
    std::wstring StoredQueue()
    {
        Db db(DocumentsDb());
        return db.Texts(
            "SELECT i.name FROM playlink t JOIN playitem i ON t.itemid = i.rowid WHERE t.listid = 1 "
            "ORDER BY t.pos");
    }

    BlockingRead blocking_{L"b.mp3"};
};

TEST_F(SlowAddTest, RowsAfterASlowReadShowInOrderAndItsRowFillsInLater)
{
    Add(std::chrono::milliseconds(200));
    EXPECT_TRUE(AnsweringUntil([&] { return Rows() == L"a b c d"; }));
    EXPECT_EQ(StoredQueue(), L"a b c d");
    EXPECT_FALSE(Adding());

    blocking_.Release();
    EXPECT_TRUE(AnsweringUntil([&] { return Rows() == L"a Slow b c d"; }));
    EXPECT_EQ(Cell(1, CMngrView::ColArtist), BlockingRead::kArtist);
    EXPECT_EQ(StoredQueue(), L"a Slow b c d");
}

TEST_F(SlowAddTest, EscStopsAnAddThatWaitsForASlowRead)
{
    // A grace longer than the test: the add waits at the slow file.
    Add(std::chrono::milliseconds(60000));
    EXPECT_TRUE(AnsweringUntil([&] { return Rows() == L"a"; }));
    EXPECT_TRUE(Adding());

    Key(VK_ESCAPE);
    EXPECT_FALSE(Adding());
    EXPECT_TRUE(IsWindowVisible(frame_));  // Esc stopped the add; a second one would close
    blocking_.Release();
    EXPECT_TRUE(AnsweringUntil([&] { return Rows() == L"a"; }));
    EXPECT_EQ(StoredQueue(), L"a");
}

}  // namespace
