// Adding files on the real manager thread with its real store and reader threads: the
// entries arrive in steps between the thread's other messages, in order; a file whose
// read does not come back holds back neither the thread nor the files after it; an add
// can be stopped.
#include "manager/AddThreadFixture.h"

namespace {

using AddFilesTest = AddThreadTest;

TEST_F(AddFilesTest, RowsArriveInStepsInOrder)
{
    const uint32_t list = NewList(L"Big");
    std::vector<std::wstring> files = Files(L"song", 300);
    bool adding = false;
    OnThread([&](CMngrThr& t) {
        t.AddFiles(files, list);
        adding = t.Adding();  // the add has only been queued
    });
    EXPECT_TRUE(adding);
    WaitUntilAdded();

    // The shown list grew step by step, never shrinking, to all the files.
    std::vector<size_t> counts = Counts(list);
    ASSERT_GT(counts.size(), 1u);
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(counts.back(), 300u);
    EXPECT_EQ(Stored(list), Names(L"song", 0, 300));
    size_t inMemory = 0;
    OnThread([&](CMngrThr& t) { inMemory = t.Model().FindList(list)->Count(); });
    EXPECT_EQ(inMemory, 300u);
}

TEST_F(AddFilesTest, AddsLandOneAfterTheOtherInOrder)
{
    const uint32_t list = NewList(L"Two");
    std::vector<std::wstring> first = Files(L"a", 40), second = Files(L"b", 40);
    OnThread([&](CMngrThr& t) {
        t.AddFiles(first, list);
        t.AddFiles(second, QUEUE_LIST_ID);
        t.AddFiles(second, list);
    });
    WaitUntilAdded();
    EXPECT_EQ(Stored(list), Names(L"a", 0, 40) + L" " + Names(L"b", 0, 40));
    EXPECT_EQ(Stored(QUEUE_LIST_ID), Names(L"b", 0, 40));
}

TEST_F(AddFilesTest, CancelStopsTheAddAndKeepsWhatWasAdded)
{
    const uint32_t list = NewList(L"Stopped");
    std::vector<std::wstring> files = Files(L"song", 300);
    std::vector<std::wstring> later = Files(L"later", 5);
    // Esc while the first rows show: the window's key handler runs between steps.
    size_t shown = 0;
    bool stillAdding = false;
    ui->onRefresh = [&](uint32_t id, size_t count) {
        if (id != list || count == 0 || shown != 0) return;
        shown = count;
        stillAdding = thread->Adding();
        thread->CancelAdd();
    };
    OnThread([&](CMngrThr& t) {
        t.AddFiles(files, list);
        t.AddFiles(later, QUEUE_LIST_ID);  // queued behind: dropped too
    });
    WaitUntilAdded();
    OnThread([&](CMngrThr&) { ui->onRefresh = nullptr; });

    EXPECT_TRUE(stillAdding);
    ASSERT_GT(shown, 0u);
    ASSERT_LT(shown, 300u);
    EXPECT_EQ(Stored(list), Names(L"song", 0, static_cast<int>(shown)));
    EXPECT_EQ(StoredCount(QUEUE_LIST_ID), 0);

    // A new add after the stop runs as usual.
    OnThread([&](CMngrThr& t) { t.AddFiles(later, list); });
    WaitUntilAdded();
    EXPECT_EQ(Stored(list), Names(L"song", 0, static_cast<int>(shown)) + L" " + Names(L"later", 0, 5));
}

TEST_F(AddFilesTest, AnAddToADeletedListWritesNothing)
{
    const uint32_t doomed = NewList(L"Doomed");
    const uint32_t kept = NewList(L"Kept");
    std::vector<std::wstring> files = Files(L"song", 200);
    std::vector<std::wstring> other = Files(L"other", 30);
    // The tab's Delete while the first rows show, and another add to the list queued.
    bool deleted = false;
    ui->onRefresh = [&](uint32_t id, size_t count) {
        if (id != doomed || count == 0 || deleted) return;
        deleted = true;
        thread->Model().DeleteList(doomed);
    };
    OnThread([&](CMngrThr& t) {
        t.AddFiles(files, doomed);
        t.AddFiles(other, kept);
        t.AddFiles(other, doomed);
    });
    WaitUntilAdded();
    OnThread([&](CMngrThr&) { ui->onRefresh = nullptr; });

    EXPECT_TRUE(deleted);
    EXPECT_EQ(StoredCount(doomed), 0);
    EXPECT_EQ(Stored(kept), Names(L"other", 0, 30));
    // No item was left behind without a link.
    Db db(DocumentsDb());
    EXPECT_EQ(db.Int("SELECT count(*) FROM playitem"), 30);
}

// Code 1, files dropped on the puck: the first entries replace the queue and start the
// first file; the rest follows step by step. An add to the old queue still pending is
// dropped with it.
TEST_F(AddFilesTest, PlayFilesStartsWithTheFirstEntriesAndAppendsTheRest)
{
    std::vector<std::wstring> old = Files(L"old", 100);
    std::vector<std::wstring> files = Files(L"song", 300);
    OnThread([&](CMngrThr& t) { t.AddFiles(old, QUEUE_LIST_ID); });
    ASSERT_TRUE(thread->Post<ToManager::PlayFiles>(std::make_unique<FileList>(files)));
    WaitUntilAdded();

    EXPECT_EQ(Stored(QUEUE_LIST_ID), Names(L"song", 0, 300));
    bool active = false;
    size_t current = 99;
    std::wstring title;
    OnThread([&](CMngrThr& t) {
        active = t.Model().Active();
        current = t.Model().CurIndex();
        title = t.Model().FindList(QUEUE_LIST_ID)->At(current).item->title;
    });
    EXPECT_TRUE(active);
    EXPECT_EQ(current, 0u);
    EXPECT_EQ(title, L"song0");
    std::vector<size_t> counts = Counts(QUEUE_LIST_ID);
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.back(), 300u);
    // Playing began before the last files were read.
    EXPECT_TRUE(std::find_if(counts.begin(), counts.end(), [](size_t n) { return n > 0 && n < 300; }) != counts.end());
}

// A media file whose read does not come back (a file on a sleeping network share).
class SlowReadTest : public AddFilesTest {
protected:
    void BeforeStart(CMngrThr& t) override { t.SetMediaReader(blocking.Reader()); }

    BlockingRead blocking{L"song2.wav"};
};

// The thread keeps answering, the files after the slow one go in after it, in order,
// with the slow one's name at its place, and its read fills its entry when it comes.
TEST_F(SlowReadTest, TheFilesAfterASlowReadGoInAndItsReadFillsItsEntryLater)
{
    const uint32_t list = NewList(L"Slow");
    std::vector<std::wstring> files = Files(L"song", 6);
    OnThread([&](CMngrThr& t) {
        t.SetReadGrace(std::chrono::milliseconds(200));
        t.AddFiles(files, list);
    });
    ASSERT_TRUE(blocking.WaitBlocked());
    EXPECT_TRUE(AnsweringUntil([&] { return Stored(list) == Names(L"song", 0, 6); }));
    EXPECT_EQ(InMemory(list), Names(L"song", 0, 6));
    EXPECT_FALSE(Adding());

    blocking.Release();
    const std::wstring filled = L"song0 song1 Slow song2 song3 song4 song5";
    EXPECT_TRUE(AnsweringUntil([&] { return Stored(list) == filled; }));
    EXPECT_EQ(InMemory(list), filled);
    Db db(DocumentsDb());
    EXPECT_EQ(db.Texts("SELECT artist FROM playitem WHERE name = 'Slow song2'"), BlockingRead::kArtist);
    EXPECT_EQ(db.Int("SELECT duration FROM playitem WHERE name = 'Slow song2'"), BlockingRead::kDuration);
}

// A CUE sheet's entries are only known once its files are read: the files after it
// wait for it (while the thread answers), and Esc stops the add there.
TEST_F(SlowReadTest, StoppingAnAddThatWaitsForASlowSheet)
{
    const uint32_t list = NewList(L"Sheet");
    std::vector<std::wstring> files = Files(L"song", 4);
    const std::wstring sheet = folder.File(L"album.cue");
    WriteBytes(sheet, "FILE \"song2.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n");
    const std::vector<std::wstring> paths{files[0], files[1], sheet, files[3]};
    OnThread([&](CMngrThr& t) {
        t.SetReadGrace(std::chrono::milliseconds(200));
        t.AddFiles(paths, list);
    });
    ASSERT_TRUE(blocking.WaitBlocked());
    EXPECT_TRUE(AnsweringUntil([&] { return Stored(list) == Names(L"song", 0, 2); }));
    EXPECT_TRUE(Adding());

    OnThread([](CMngrThr& t) { t.CancelAdd(); });  // as Esc in the list does
    EXPECT_FALSE(Adding());
    blocking.Release();
    // The next add runs as usual; the stopped one's read, whenever it comes, is dropped.
    std::vector<std::wstring> later = Files(L"later", 2);
    OnThread([&](CMngrThr& t) { t.AddFiles(later, list); });
    WaitUntilAdded();
    EXPECT_EQ(Stored(list), Names(L"song", 0, 2) + L" " + Names(L"later", 0, 2));
}

// The thread's end does not wait for a read that does not come back.
TEST_F(SlowReadTest, TheThreadEndsWhileAReadIsStuck)
{
    std::vector<std::wstring> files = Files(L"song", 3);
    OnThread([&](CMngrThr& t) { t.AddFiles(files, QUEUE_LIST_ID); });
    ASSERT_TRUE(blocking.WaitBlocked());
    EXPECT_TRUE(AnsweringUntil([&] { return Stored(QUEUE_LIST_ID) == Names(L"song", 0, 2); }));
    ASSERT_TRUE(thread->Post<ToManager::Quit>());
    EXPECT_EQ(WaitForSingleObject(thread->ThreadHandle(), 20000), WAIT_OBJECT_0);
    // The read is still blocked; the database was closed (another store can take it).
    PlayStore store;
    EXPECT_TRUE(store.OpenStore());
}

// Two reads that do not come back: a media file's, and that of the file a CUE sheet
// after it names, which holds the add at the sheet.
class TwoSlowReadsTest : public AddFilesTest {
protected:
    void BeforeStart(CMngrThr& t) override { t.SetMediaReader(slowFile.Reader()); }
    // song0, song1 (slow), song2, a sheet of one track in song5.wav (slow), song4.
    std::vector<std::wstring> Paths()
    {
        std::vector<std::wstring> files = Files(L"song", 6);
        const std::wstring sheet = folder.File(L"album.cue");
        WriteBytes(sheet, "FILE \"song5.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n");
        return {files[0], files[1], files[2], sheet, files[4]};
    }

    BlockingRead slowSheetFile{L"song5.wav"};
    BlockingRead slowFile{L"song1.wav", slowSheetFile.Reader()};
};

// The slow file's read comes back while the add still waits for the sheet: its stored
// entry takes it, and the add goes on once the sheet is read.
TEST_F(TwoSlowReadsTest, AReadComingBackDuringItsAddFillsItsEntry)
{
    const uint32_t list = NewList(L"Both");
    const std::vector<std::wstring> paths = Paths();
    OnThread([&](CMngrThr& t) {
        t.SetReadGrace(std::chrono::milliseconds(200));
        t.AddFiles(paths, list);
    });
    ASSERT_TRUE(slowFile.WaitBlocked());
    ASSERT_TRUE(slowSheetFile.WaitBlocked());
    EXPECT_TRUE(AnsweringUntil([&] { return Stored(list) == L"song0 song1 song2"; }));

    slowFile.Release();
    EXPECT_TRUE(AnsweringUntil([&] { return Stored(list) == L"song0 Slow song1 song2"; }));
    EXPECT_TRUE(Adding());
    slowSheetFile.Release();
    const std::wstring all = L"song0 Slow song1 song2 Slow song5 song4";
    EXPECT_TRUE(AnsweringUntil([&] { return Stored(list) == all; }));
    EXPECT_EQ(InMemory(list), all);
    EXPECT_FALSE(Adding());
}

// Code 1 with shuffle on replaces the queue once every file is in: entries wait in
// memory meanwhile, and a late read reaches them there too.
TEST_F(TwoSlowReadsTest, PlayFilesWithShuffleTakesLateReadsOfEntriesItHolds)
{
    shared.shuffle = true;
    const std::vector<std::wstring> paths = Paths();
    OnThread([](CMngrThr& t) { t.SetReadGrace(std::chrono::milliseconds(1)); });
    ASSERT_TRUE(thread->Post<ToManager::PlayFiles>(std::make_unique<FileList>(paths)));
    ASSERT_TRUE(slowFile.WaitBlocked());
    ASSERT_TRUE(slowSheetFile.WaitBlocked());
    EXPECT_TRUE(Adding());
    slowFile.Release();
    slowSheetFile.Release();
    // Some reads may come back after the queue was stored, each filling its entry.
    EXPECT_TRUE(AnsweringUntil([&] { return Stored(QUEUE_LIST_ID) == L"song0 Slow song1 song2 Slow song5 song4"; }));
    EXPECT_FALSE(Adding());
    bool active = false;
    OnThread([&](CMngrThr& t) { active = t.Model().Active(); });
    EXPECT_TRUE(active);
}

}  // namespace
