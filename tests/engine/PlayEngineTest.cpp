// The player's engine on the test's thread, as on the player's: graphs built, run,
// sought and released on threads of their own, opens that never come back given up on
// and bounded, the video window handed from one graph to the next, and the end.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/PlayEngine.h"
#include "engine/PlayEngineHost.h"
#include "fw/ScopedHandle.h"

namespace {

// Records what the engine tells the player, and makes a real hidden video window when
// asked for one.
class PlayerSide : public CPlayEngineHost {
public:
    ~PlayerSide()
    {
        if (window) DestroyWindow(window);
    }
    HWND GetVideoWindow() override
    {
        ++windowRequests;
        if (!window)
            window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr);
        return window;
    }
    void DestroyVideoWindow() override
    {
        if (!window) return;
        DestroyWindow(window);
        window = nullptr;
        ++windowDestroys;
    }
    void FitVideo(SIZE size) override { fits.push_back(size); }
    void ApplyZoom(SIZE) override {}
    void OnOpened(HRESULT runResult) override { opened.push_back(runResult); }
    void OnOpenFailed(HRESULT hr) override { failed.push_back(hr); }
    void OnGraphEvent(long code, LONG_PTR, LONG_PTR, OAFilterState) override { events.push_back(code); }
    void OnGraphStateChanged() override { ++stateChanges; }

    bool Received(long code) const
    {
        for (long e : events)
            if (e == code) return true;
        return false;
    }

    HWND window = nullptr;
    int windowRequests = 0;
    int windowDestroys = 0;
    std::vector<SIZE> fits;
    std::vector<HRESULT> opened;
    std::vector<HRESULT> failed;
    std::vector<long> events;
    int stateChanges = 0;
};

// An opener that holds its graph thread until the test lets it go, as a medium that
// hangs the platform's graph builder does; then it opens as usual.
class HeldOpener {
public:
    HeldOpener()
        : entered_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), release_(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~HeldOpener() { Release(); }
    CGraphThread::Opener Opener()
    {
        HANDLE entered = entered_.get();
        HANDLE release = release_.get();
        return [entered, release](CMediaGraph& graph, const OpenRequest& request) {
            SetEvent(entered);
            WaitForSingleObject(release, INFINITE);
            return CGraphThread::DefaultOpen(graph, request);
        };
    }
    // Whether a graph thread is being held.
    bool Entered() const { return WaitForSingleObject(entered_.get(), 0) == WAIT_OBJECT_0; }
    void Release() { SetEvent(release_.get()); }

private:
    UniqueHandle entered_;
    UniqueHandle release_;
};

class PlayEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_HRESULT_SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        engine_ = std::make_unique<CPlayEngine>(host_);
    }
    void TearDown() override
    {
        // Held threads, let go, end by themselves; the rest end at the shutdown.
        held_.Release();
        engine_->Close();
        EXPECT_TRUE(PumpUntil([&] { return engine_->GraphThreadsLeftBehind() == 0; }));
        EXPECT_TRUE(engine_->Shutdown(10000));
        engine_.reset();
        CoUninitialize();
    }

    static std::wstring Media(const wchar_t* name) { return TestMedia(name); }
    static OpenRequest Request(const std::wstring& path, int renderer = 1)
    {
        OpenRequest request;
        request.path = path;
        request.rendererIndex = renderer;
        return request;
    }
    bool WaitOpened(size_t count = 1)
    {
        return PumpUntil([&] { return host_.opened.size() >= count; });
    }
    LONGLONG Position()
    {
        LONGLONG position = -1;
        PumpUntil([&] { return engine_->GetPosition(&position) == S_OK; });
        return position;
    }
    void Shorten(DWORD openMs, size_t maxLeft = 3)
    {
        CPlayEngine::Limits limits;
        limits.openMs = openMs;
        limits.maxLeft = maxLeft;
        engine_->SetLimits(limits);
    }

    PlayerSide host_;
    HeldOpener held_;
    std::unique_ptr<CPlayEngine> engine_;
};

}  // namespace

TEST_F(PlayEngineTest, OpensRunsSeeksAndClosesOnTheGraphsThread)
{
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Open(Request(Media(L"tone.wav")))));
    EXPECT_EQ(CPlayEngine::STATE_OPENING, engine_->GetState());
    EXPECT_FALSE(engine_->HasGraph());
    EXPECT_EQ(Hex(VFW_E_WRONG_STATE), Hex(engine_->Pause()));
    ASSERT_TRUE(WaitOpened());
    EXPECT_HRESULT_SUCCEEDED(host_.opened[0]);
    EXPECT_EQ(CPlayEngine::STATE_RUNNING, engine_->GetState());
    LONGLONG duration = 0;
    ASSERT_EQ(Hex(S_OK), Hex(engine_->GetDuration(&duration)));
    EXPECT_NEAR(3 * kUnitsPerSecond, duration, kUnitsPerSecond / 4);
    // Sound only: the video window was neither asked for nor kept.
    EXPECT_EQ(0, host_.windowRequests);
    EXPECT_EQ(nullptr, engine_->GetRenderer());
    EXPECT_TRUE(PumpUntil([&] { return Position() > kUnitsPerSecond / 4; }));

    ASSERT_EQ(Hex(S_OK), Hex(engine_->Pause()));
    EXPECT_EQ(CPlayEngine::STATE_PAUSED, engine_->GetState());
    // A seek: the old position is not reported while it is on its way, the new one after.
    ASSERT_EQ(Hex(S_OK), Hex(engine_->SetPosition(2 * kUnitsPerSecond)));
    EXPECT_NEAR(2 * kUnitsPerSecond, Position(), kUnitsPerSecond / 10);
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Run()));
    EXPECT_TRUE(PumpUntil([&] { return host_.Received(EC_COMPLETE); }));
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Stop()));
    EXPECT_EQ(Hex(VFW_E_WRONG_STATE), Hex(engine_->Stop()));

    const uint32_t graph = engine_->GraphId();
    EXPECT_NE(0u, graph);
    engine_->Close();
    EXPECT_FALSE(engine_->HasGraph());
    EXPECT_EQ(0u, engine_->GraphId());
    EXPECT_EQ(Hex(E_NOINTERFACE), Hex(engine_->SetPosition(0)));
    EXPECT_TRUE(PumpUntil([&] { return engine_->LiveGraphThreads() == 0; }));
    EXPECT_TRUE(host_.failed.empty());
}

TEST_F(PlayEngineTest, AFileThatCannotBeOpenedIsReportedAndItsThreadEnds)
{
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Open(Request(Media(L"notes.txt")))));
    ASSERT_TRUE(PumpUntil([&] { return !host_.failed.empty(); }));
    EXPECT_EQ(Hex(VFW_E_CANNOT_RENDER), Hex(host_.failed[0]));
    EXPECT_EQ(CPlayEngine::STATE_NOGRAPH, engine_->GetState());
    EXPECT_TRUE(host_.opened.empty());
    EXPECT_TRUE(PumpUntil([&] { return engine_->LiveGraphThreads() == 0; }));
    EXPECT_EQ(0u, engine_->GraphThreadsLeftBehind());
}

TEST_F(PlayEngineTest, AnOpenThatNeverComesBackIsGivenUpAndTheNextOnePlays)
{
    Shorten(300);
    engine_->SetGraphOpener(held_.Opener());
    const ULONGLONG start = GetTickCount64();
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Open(Request(Media(L"tone.wav")))));
    // The test's thread, the player's in the program, goes on handling messages while
    // the graph's thread is held.
    ASSERT_TRUE(PumpUntil([&] { return !host_.failed.empty(); }));
    EXPECT_GE(GetTickCount64() - start, 300u);
    EXPECT_EQ(Hex(CPlayEngine::kOpenTimedOut), Hex(host_.failed[0]));
    EXPECT_EQ(CPlayEngine::STATE_NOGRAPH, engine_->GetState());
    EXPECT_EQ(1u, engine_->GraphThreadsLeftBehind());

    engine_->SetGraphOpener(nullptr);
    engine_->SetLimits(CPlayEngine::Limits{});
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Open(Request(Media(L"tone.wav")))));
    ASSERT_TRUE(WaitOpened());
    EXPECT_EQ(CPlayEngine::STATE_RUNNING, engine_->GetState());

    // The thread given up on finishes its open some day: it closes by itself, and the
    // engine does not hear of it.
    held_.Release();
    EXPECT_TRUE(PumpUntil([&] { return engine_->LiveGraphThreads() == 1; }));
    EXPECT_EQ(0u, engine_->GraphThreadsLeftBehind());
    EXPECT_EQ(1u, host_.opened.size());
    EXPECT_EQ(1u, host_.failed.size());
}

TEST_F(PlayEngineTest, ThreadsGivenUpOnAreBounded)
{
    Shorten(200, 2);
    engine_->SetGraphOpener(held_.Opener());
    for (size_t i = 1; i <= 2; ++i) {
        ASSERT_EQ(Hex(S_OK), Hex(engine_->Open(Request(Media(L"tone.wav")))));
        ASSERT_TRUE(PumpUntil([&] { return host_.failed.size() == i; }));
    }
    EXPECT_EQ(2u, engine_->GraphThreadsLeftBehind());
    // Refused at once, without a thread; the player skips the entry as it skips any
    // file that cannot be opened.
    EXPECT_EQ(Hex(CPlayEngine::kTooManyStuck), Hex(engine_->Open(Request(Media(L"tone.wav")))));
    EXPECT_EQ(2u, engine_->LiveGraphThreads());
    EXPECT_EQ(CPlayEngine::STATE_NOGRAPH, engine_->GetState());

    // Once they end, opens are taken again.
    held_.Release();
    ASSERT_TRUE(PumpUntil([&] { return engine_->LiveGraphThreads() == 0; }));
    engine_->SetLimits(CPlayEngine::Limits{});
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Open(Request(Media(L"tone.wav")))));
    EXPECT_TRUE(WaitOpened());
}

TEST_F(PlayEngineTest, AnOpenReplacedBeforeItEndsIsWaitedForAMomentThenLeftToClose)
{
    engine_->SetGraphOpener(held_.Opener());
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Open(Request(Media(L"tone.wav")))));
    ASSERT_TRUE(PumpUntil([&] { return held_.Entered(); }));
    engine_->SetGraphOpener(nullptr);
    const ULONGLONG start = GetTickCount64();
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Open(Request(Media(L"short.wav")))));
    EXPECT_EQ(CPlayEngine::STATE_OPENING, engine_->GetState());
    ASSERT_TRUE(WaitOpened());
    EXPECT_GE(GetTickCount64() - start, engine_->GetLimits().replacedOpenMs);
    EXPECT_EQ(1u, engine_->GraphThreadsLeftBehind());
    LONGLONG duration = 0;
    ASSERT_EQ(Hex(S_OK), Hex(engine_->GetDuration(&duration)));
    EXPECT_NEAR(kUnitsPerSecond / 2, duration, kUnitsPerSecond / 10);

    held_.Release();
    EXPECT_TRUE(PumpUntil([&] { return engine_->LiveGraphThreads() == 1; }));
    EXPECT_EQ(1u, host_.opened.size());
    EXPECT_TRUE(host_.failed.empty());
}

TEST_F(PlayEngineTest, AnOpenWaitsForTheGraphBeforeToBeReleased)
{
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Open(Request(Media(L"tone.wav")))));
    ASSERT_TRUE(WaitOpened());
    const uint32_t first = engine_->GraphId();
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Open(Request(Media(L"short.wav")))));
    // Not started while the first is being released.
    EXPECT_EQ(0u, engine_->GraphId());
    ASSERT_TRUE(WaitOpened(2));
    EXPECT_NE(first, engine_->GraphId());
    EXPECT_EQ(1u, engine_->LiveGraphThreads());
    EXPECT_EQ(0u, engine_->GraphThreadsLeftBehind());
}

TEST_F(PlayEngineTest, TheVideoWindowPassesFromGraphToGraphAndGoesWithTheLast)
{
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Open(Request(Media(L"clip.avi")))));
    ASSERT_TRUE(WaitOpened());
    ASSERT_TRUE(engine_->GetRenderer()) << "the video was not rendered";
    ASSERT_TRUE(host_.window);
    EXPECT_EQ(1u, host_.fits.size());

    // The next video waits for the first graph's release and then draws into the same
    // window: it is not destroyed in between.
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Open(Request(Media(L"clip.avi")))));
    EXPECT_EQ(nullptr, engine_->GetRenderer());
    ASSERT_TRUE(WaitOpened(2));
    EXPECT_TRUE(engine_->GetRenderer());
    EXPECT_EQ(0, host_.windowDestroys);
    EXPECT_EQ(2u, host_.fits.size());

    // Sound after video: the window goes once the video's graph is released.
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Open(Request(Media(L"tone.wav")))));
    ASSERT_TRUE(WaitOpened(3));
    EXPECT_TRUE(PumpUntil([&] { return host_.windowDestroys == 1; }));
    EXPECT_EQ(nullptr, host_.window);
    EXPECT_TRUE(PumpUntil([&] { return engine_->LiveGraphThreads() == 1; }));
}

TEST_F(PlayEngineTest, SeeksOfAVideoThatHasPlayedToItsEndLeaveItClosable)
{
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Open(Request(Media(L"clip.avi")))));
    ASSERT_TRUE(WaitOpened());
    ASSERT_TRUE(engine_->GetRenderer());
    for (int loop = 0; loop < 2; ++loop) {
        host_.events.clear();
        ASSERT_TRUE(PumpUntil([&] { return host_.Received(EC_COMPLETE); }));
        ASSERT_EQ(Hex(S_OK), Hex(engine_->SetPosition(0)));
        EXPECT_LT(Position(), kUnitsPerSecond);
    }
    EXPECT_TRUE(engine_->Shutdown(5000));
    EXPECT_EQ(0u, engine_->LiveGraphThreads());
}

TEST_F(PlayEngineTest, ShutdownWaitsForGraphsBeingReleasedButNotForOnesGivenUpOn)
{
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Open(Request(Media(L"tone.wav")))));
    ASSERT_TRUE(WaitOpened());
    Shorten(200);
    engine_->SetGraphOpener(held_.Opener());
    ASSERT_EQ(Hex(S_OK), Hex(engine_->Open(Request(Media(L"tone.wav")))));
    ASSERT_TRUE(PumpUntil([&] { return !host_.failed.empty(); }));

    // Waiting for the one given up on would take the whole time allowed.
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(engine_->Shutdown(20000));
    EXPECT_LT(GetTickCount64() - start, 15000u);
    EXPECT_EQ(1u, engine_->LiveGraphThreads());
    EXPECT_EQ(1u, engine_->GraphThreadsLeftBehind());
}
