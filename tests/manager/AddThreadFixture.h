#pragma once
// The real manager thread with its real store and reader threads, and the manager
// window's side without a window, for the tests of adds: the test runs its work on the
// manager thread and looks at what the store holds.
#include "manager/MngrThr.h"
#include "manager/SharedState.h"
#include "manager/model/PlayModel.h"
#include "store/PlayStore.h"
#include "support/ModelTestSupport.h"
#include "support/PlayerHarness.h"

#include <functional>
#include <mutex>

// The manager window's side, without a window: code 7 runs the test's work on the
// manager thread; every refresh of a list's rows, every count of web entries an add
// left out and every failed save is noted.
class ThreadUi : public ManagerUi {
public:
    bool HasWindow() const override { return true; }
    bool ShowWindow(CMngrThr& thread) override
    {
        std::function<void(CMngrThr&)> work;
        {
            std::lock_guard<std::mutex> lock(mutex);
            work = std::move(pending);
        }
        if (work) work(thread);
        SetEvent(ran);
        return false;
    }
    void DestroyWindow() override {}
    void RedrawItemRows(int32_t) override {}
    void RefreshListView(uint32_t listId, size_t count) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            refreshed.emplace_back(listId, count);
        }
        if (onRefresh) onRefresh(listId, count);
    }
    void AddListTab(uint32_t, const std::wstring&) override {}
    void ShowRemoteLeftOut(size_t count) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        remoteLeftOut.push_back(count);
    }
    void ShowSaveFailed(const std::wstring& path, uint32_t error) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        saveFailures.emplace_back(path, error);
    }

    std::mutex mutex;
    std::function<void(CMngrThr&)> pending;
    std::vector<std::pair<uint32_t, size_t>> refreshed;
    std::vector<size_t> remoteLeftOut;  // each add's count as it ended
    std::vector<std::pair<std::wstring, uint32_t>> saveFailures;
    // Runs on the manager thread inside the refresh, as the window's code would.
    std::function<void(uint32_t, size_t)> onRefresh;
    HANDLE ran = CreateEventW(nullptr, FALSE, FALSE, nullptr);
};

class AddThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteFileW(DocumentsDb().c_str());
        auto owned = std::make_unique<ThreadUi>();
        ui = owned.get();
        thread = std::make_unique<CMngrThr>(shared, std::move(owned));
        BeforeStart(*thread);
        ASSERT_TRUE(thread->Start(nullptr));
        // Little read-ahead: even a fast machine applies these files in several steps.
        OnThread([](CMngrThr& t) { t.SetReadAhead(8); });
    }
    void TearDown() override
    {
        HANDLE ran = ui->ran;
        thread->Post<ToManager::Quit>();
        EXPECT_EQ(WaitForSingleObject(thread->ThreadHandle(), 20000), WAIT_OBJECT_0);
        thread.reset();
        CloseHandle(ran);
    }

    virtual void BeforeStart(CMngrThr&) {}

    // Runs work on the manager thread and waits for it.
    void OnThread(std::function<void(CMngrThr&)> work)
    {
        {
            std::lock_guard<std::mutex> lock(ui->mutex);
            ui->pending = std::move(work);
        }
        ASSERT_TRUE(thread->Post<ToManager::ShowManager>());
        ASSERT_EQ(WaitForSingleObject(ui->ran, 20000), WAIT_OBJECT_0);
    }
    bool Adding()
    {
        bool adding = false;
        OnThread([&](CMngrThr& t) { adding = t.Adding(); });
        return adding;
    }
    void WaitUntilAdded()
    {
        const ULONGLONG deadline = GetTickCount64() + 60000;
        while (Adding() && GetTickCount64() < deadline)
            Sleep(20);
        ASSERT_FALSE(Adding());
    }
    uint32_t NewList(const wchar_t* name)
    {
        uint32_t id = 0;
        OnThread([&](CMngrThr& t) {
            t.Model().GetList(QUEUE_LIST_ID);
            if (PlayList* list = t.Model().AddList(std::make_unique<PlayList>(0, name))) id = list->id;
        });
        EXPECT_NE(id, 0u);
        return id;
    }
    // A WAV file of 2 ms.
    static std::string SmallWav()
    {
        std::string wav(
            "RIFF\x44\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00"
            "\x02\x00\x10\x00data\x20\x00\x00\x00",
            44);
        wav.append(32, '\0');
        return wav;
    }
    // Short WAV files named prefix0.wav, prefix1.wav, ...
    std::vector<std::wstring> Files(const std::wstring& prefix, int count)
    {
        const std::string wav = SmallWav();
        std::vector<std::wstring> files;
        for (int i = 0; i < count; ++i) {
            files.push_back(folder.File(prefix + std::to_wstring(i) + L".wav"));
            WriteBytes(files.back(), wav);
        }
        return files;
    }
    // The titles of the list's links as stored, in order.
    std::wstring Stored(uint32_t listId)
    {
        Db db(DocumentsDb());
        return db.Texts("SELECT i.name FROM playlink t JOIN playitem i ON t.itemid = i.rowid WHERE t.listid = " +
                        std::to_string(listId) + " ORDER BY t.pos");
    }
    int64_t StoredCount(uint32_t listId)
    {
        Db db(DocumentsDb());
        return db.Int("SELECT count(*) FROM playlink WHERE listid = " + std::to_string(listId));
    }
    static std::wstring Names(const std::wstring& prefix, int from, int to)
    {
        std::wstring text;
        for (int i = from; i < to; ++i)
            text += (text.empty() ? L"" : L" ") + prefix + std::to_wstring(i);
        return text;
    }
    // The titles of the list's entries in memory.
    std::wstring InMemory(uint32_t listId)
    {
        std::wstring titles;
        OnThread([&](CMngrThr& t) {
            if (PlayList* list = t.Model().FindList(listId)) titles = Titles(*list);
        });
        return titles;
    }
    // Waits until done() holds, checking meanwhile that the thread keeps answering.
    template <class Done>
    bool AnsweringUntil(Done done)
    {
        return ::AnsweringUntil({thread->MessageWindow()}, done);
    }
    std::vector<size_t> Counts(uint32_t listId)
    {
        std::lock_guard<std::mutex> lock(ui->mutex);
        std::vector<size_t> counts;
        for (const auto& [id, count] : ui->refreshed) {
            if (id == listId) counts.push_back(count);
        }
        return counts;
    }

    TempFolder folder;
    SharedState shared;
    ThreadUi* ui = nullptr;
    std::unique_ptr<CMngrThr> thread;
};
