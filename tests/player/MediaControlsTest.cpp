// The system's media controls: what the player plays and where it stands reaches
// them, and what the user asks there (posted from the system's threads) reaches the
// player as its own commands. A fake stands in for the controls, which Wine lacks;
// without any the player goes on, with the media keys as hot keys.
#include "engine/PlayEngine.h"
#include "manager/media/CoverFile.h"
#include "player/MediaControlsFeed.h"
#include "support/PlayerHarness.h"

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// What the player told the controls, read on the test's (the player's) thread.
struct ControlsRecord {
    bool attached = false;
    bool detached = false;
    HWND window = nullptr;
    int calls = 0;
    std::optional<MediaPlayback> playback;
    std::optional<MediaTrack> track;
    bool trackCleared = false;
    std::vector<MediaTimeline> timelines;
    int repeat = -1;
    int shuffle = -1;
    int thumbnails = 0;  // SetThumbnail calls
    std::vector<uint8_t> thumbnail;
    std::string thumbnailMime;
};

class FakeMediaControls : public MediaControls {
public:
    FakeMediaControls(std::shared_ptr<ControlsRecord> record, bool available)
        : record_(std::move(record)), available_(available)
    {
    }
    bool Attach(HWND window) override
    {
        if (!available_) return false;
        record_->attached = true;
        record_->window = window;
        return true;
    }
    void Detach() override { record_->detached = true; }
    void SetPlayback(MediaPlayback state) override
    {
        ++record_->calls;
        record_->playback = state;
    }
    void SetTrack(const MediaTrack* track) override
    {
        ++record_->calls;
        record_->trackCleared = !track;
        record_->track = track ? std::optional<MediaTrack>(*track) : std::nullopt;
    }
    void SetTimeline(const MediaTimeline& timeline) override
    {
        ++record_->calls;
        record_->timelines.push_back(timeline);
    }
    void SetRepeat(int mode) override
    {
        ++record_->calls;
        record_->repeat = mode;
    }
    void SetShuffle(bool on) override
    {
        ++record_->calls;
        record_->shuffle = on ? 1 : 0;
    }
    void SetThumbnail(const std::vector<uint8_t>& bytes, const std::string& mime) override
    {
        ++record_->calls;
        ++record_->thumbnails;
        record_->thumbnail = bytes;
        record_->thumbnailMime = mime;
    }

private:
    std::shared_ptr<ControlsRecord> record_;
    bool available_;
};

// A press in the system's overlay: the system calls on a thread of its own.
void PressFromSystemThread(HWND window, MediaRequest request, LPARAM value = 0)
{
    std::thread([=] { PostMediaRequest(window, request, value); }).join();
}

class MediaControlsTest : public PlayerTestBase {
protected:
    void StartWithControls(bool available)
    {
        parts_.mediaControls = std::make_unique<FakeMediaControls>(record_, available);
        StartPlayer(false);
    }
    bool WaitState(int state)
    {
        return PumpWhileNot([&] { return frame_->Engine() && frame_->Engine()->GetState() == state; }, 20000);
    }
    bool WaitPlayback(MediaPlayback state)
    {
        return PumpWhileNot([&] { return record_->playback == state; }, 20000);
    }
    bool WaitTitle(const std::wstring& title)
    {
        return PumpWhileNot([&] { return record_->track && record_->track->title == title; }, 20000);
    }

    std::shared_ptr<ControlsRecord> record_ = std::make_shared<ControlsRecord>();
};

std::shared_ptr<const CoverPicture> Picture(const std::string& bytes)
{
    auto picture = std::make_shared<CoverPicture>();
    picture->bytes.assign(bytes.begin(), bytes.end());
    picture->mime = "image/jpeg";
    return picture;
}

// The feed passes on what changed only, and everything again to new controls.
TEST(MediaControlsFeed, PassesOnChangesOnly)
{
    auto record = std::make_shared<ControlsRecord>();
    FakeMediaControls controls(record, true);
    MediaControlsFeed feed;
    MediaControlsFeed::State state;
    state.playback = MediaPlayback::Playing;
    state.track = MediaTrack{L"Title", L"Artist", L"Album", L"C:\\a.mp3"};
    state.timeline = {100'000'000, 5'000'000};
    feed.Update(state);  // not connected: nothing
    EXPECT_EQ(record->calls, 0);

    feed.Connect(&controls);
    feed.Update(state);
    EXPECT_EQ(record->calls, 5);  // track, playback, timeline, repeat, shuffle
    ASSERT_TRUE(record->track);
    EXPECT_EQ(record->track->album, L"Album");

    struct Step {
        const char* what;
        void (*change)(MediaControlsFeed::State&);
        int calls;          // calls this step makes
        bool timelineSent;  // among them the timeline
    };
    const Step steps[] = {
        {"the same again", [](MediaControlsFeed::State&) {}, 0, false},
        {"position within its second", [](MediaControlsFeed::State& s) { s.timeline.position = 9'000'000; }, 0, false},
        {"position into the next second", [](MediaControlsFeed::State& s) { s.timeline.position = 10'000'000; }, 1,
         true},
        {"a seek back", [](MediaControlsFeed::State& s) { s.timeline.position = 0; }, 1, true},
        {"pause", [](MediaControlsFeed::State& s) { s.playback = MediaPlayback::Paused; }, 2, true},
        {"the length becomes known", [](MediaControlsFeed::State& s) { s.timeline.end = 200'000'000; }, 1, true},
        {"repeat", [](MediaControlsFeed::State& s) { s.repeat = 2; }, 1, false},
        {"shuffle", [](MediaControlsFeed::State& s) { s.shuffle = true; }, 1, false},
        {"a picture", [](MediaControlsFeed::State& s) { s.thumbnail = Picture("front"); }, 1, false},
        {"another title, the same picture", [](MediaControlsFeed::State& s) { s.track->title = L"Other"; }, 1, false},
        {"the picture goes", [](MediaControlsFeed::State& s) { s.thumbnail.reset(); }, 1, false},
        {"another picture", [](MediaControlsFeed::State& s) { s.thumbnail = Picture("back"); }, 1, false},
        // Clearing the track clears its picture in the controls.
        {"nothing current",
         [](MediaControlsFeed::State& s) {
             s.track.reset();
             s.thumbnail.reset();
         },
         1, false},
    };
    for (const Step& step : steps) {
        const int before = record->calls;
        const size_t timelines = record->timelines.size();
        step.change(state);
        feed.Update(state);
        EXPECT_EQ(record->calls - before, step.calls) << step.what;
        EXPECT_EQ(record->timelines.size() > timelines, step.timelineSent) << step.what;
    }
    EXPECT_TRUE(record->trackCleared);
    EXPECT_EQ(record->thumbnails, 3);
    EXPECT_EQ(std::string(record->thumbnail.begin(), record->thumbnail.end()), "back");
    EXPECT_EQ(record->repeat, 2);
    EXPECT_EQ(record->shuffle, 1);

    auto fresh = std::make_shared<ControlsRecord>();
    FakeMediaControls other(fresh, true);
    feed.Connect(&other);
    feed.Update(state);
    EXPECT_EQ(fresh->calls, 5);
}

TEST_F(MediaControlsTest, TheControlsFollowThePlayerAndDriveIt)
{
    StartWithControls(true);
    ASSERT_TRUE(record_->attached);
    EXPECT_EQ(record_->window, window_);

    PlayFiles({Media(L"tagged.wav"), Media(L"forty.wav"), Media(L"four-minutes.wav")});
    ASSERT_TRUE(NextPlay().any);
    ASSERT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));
    ASSERT_TRUE(WaitPlayback(MediaPlayback::Playing));
    ASSERT_TRUE(WaitTitle(L"Night Drive"));
    EXPECT_EQ(record_->track->artist, L"The Testers");
    EXPECT_EQ(record_->track->album, L"Fixtures");
    EXPECT_EQ(record_->track->path, Media(L"tagged.wav"));
    ASSERT_TRUE(PumpWhileNot([&] { return !record_->timelines.empty() && record_->timelines.back().end > 0; }, 10000));
    EXPECT_NEAR(static_cast<double>(record_->timelines.back().end), 40e7, 1e7);

    // Pause and Play from the overlay, and the state goes back to it.
    // The manager window's taskbar button hears of it too.
    EXPECT_TRUE(shared_.playing.load());
    PressFromSystemThread(window_, MediaRequest::Pause);
    ASSERT_TRUE(WaitState(CPlayEngine::STATE_PAUSED));
    ASSERT_TRUE(WaitPlayback(MediaPlayback::Paused));
    EXPECT_FALSE(shared_.playing.load());
    PressFromSystemThread(window_, MediaRequest::Play);
    ASSERT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));
    ASSERT_TRUE(WaitPlayback(MediaPlayback::Playing));

    // A seek on the overlay's timeline: the player goes there and the timeline follows.
    PressFromSystemThread(window_, MediaRequest::Seek, 20'000);
    ASSERT_TRUE(PumpWhileNot([&] { return frame_->Position() >= 200'000'000; }, 10000));
    EXPECT_LT(frame_->Position(), 260'000'000);
    ASSERT_TRUE(PumpWhileNot([&] { return record_->timelines.back().position >= 200'000'000; }, 10000));

    // Next and Previous go through the manager, as the player's own buttons do.
    PressFromSystemThread(window_, MediaRequest::Next);
    Played next = NextPlay();
    ASSERT_TRUE(next.any);
    EXPECT_EQ(next.path, Media(L"forty.wav"));
    ASSERT_TRUE(WaitTitle(L"forty"));
    EXPECT_TRUE(record_->track->artist.empty());
    PressFromSystemThread(window_, MediaRequest::Previous);
    Played previous = NextPlay();
    ASSERT_TRUE(previous.any);
    EXPECT_EQ(previous.path, Media(L"tagged.wav"));
    ASSERT_TRUE(WaitTitle(L"Night Drive"));

    // Repeat and shuffle both ways: asked on the overlay, and changed on the puck.
    struct {
        MediaRequest request;
        LPARAM value;
        int repeat;
        bool shuffle;
    } asks[] = {
        {MediaRequest::Repeat, 2, 2, false}, {MediaRequest::Repeat, 1, 1, false},  {MediaRequest::Shuffle, 1, 1, true},
        {MediaRequest::Repeat, 0, 0, true},  {MediaRequest::Shuffle, 0, 0, false},
    };
    for (const auto& ask : asks) {
        PressFromSystemThread(window_, ask.request, ask.value);
        ASSERT_TRUE(PumpWhileNot(
            [&] { return frame_->RepeatMode() == ask.repeat && frame_->ShuffleOn() == ask.shuffle; }, 10000))
            << ask.value;
        EXPECT_EQ(record_->repeat, ask.repeat);
        EXPECT_EQ(record_->shuffle, ask.shuffle ? 1 : 0);
        EXPECT_EQ(shared_.repeat.load(), ask.repeat);
    }
    frame_->RunHotRegion(HOT_REPEAT);
    frame_->RunHotRegion(HOT_SHUFFLE);
    EXPECT_EQ(record_->repeat, 2);
    EXPECT_EQ(record_->shuffle, 1);

    // Stop from the overlay.
    PressFromSystemThread(window_, MediaRequest::Stop);
    ASSERT_TRUE(WaitPlayback(MediaPlayback::Stopped));

    DestroyWindow(window_);
    window_ = nullptr;
    EXPECT_TRUE(record_->detached);
}

// A reader of cover pictures that reports the threads it runs on and waits, on its
// job thread, until the test opens the gate; then it reads the file.
struct CoverGate {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
    std::vector<DWORD> threads;
    std::vector<std::wstring> paths;

    size_t Reads()
    {
        std::lock_guard<std::mutex> hold(lock);
        return paths.size();
    }
    void Open()
    {
        std::lock_guard<std::mutex> hold(lock);
        open = true;
        opened.notify_all();
    }
};

std::vector<uint8_t> FileBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The picture of the file played reaches the controls after the track, read where the
// window does not wait for it; a file without one takes the picture away.
TEST_F(MediaControlsTest, TheCoverFollowsTheTrackAndIsReadOffTheWindowThread)
{
    StartWithControls(true);
    auto gate = std::make_shared<CoverGate>();
    frame_->SetCoverReader([gate](const std::wstring& path, CoverPicture& picture) {
        {
            std::unique_lock<std::mutex> hold(gate->lock);
            gate->threads.push_back(GetCurrentThreadId());
            gate->paths.push_back(path);
            gate->opened.wait_for(hold, std::chrono::seconds(30), [&] { return gate->open; });
        }
        return ReadCoverFile(path, picture);
    });
    const std::vector<uint8_t> cover = FileBytes(Media(L"cover.png"));
    ASSERT_GT(cover.size(), 8u);

    PlayFiles({Media(L"cover.mp3"), Media(L"forty.wav")});
    ASSERT_TRUE(NextPlay().any);
    ASSERT_TRUE(WaitTitle(L"Covered"));
    ASSERT_TRUE(PumpWhileNot([&] { return gate->Reads() == 1; }, 10000));
    {
        std::lock_guard<std::mutex> hold(gate->lock);
        EXPECT_EQ(gate->paths[0], Media(L"cover.mp3"));
        EXPECT_NE(gate->threads[0], GetCurrentThreadId());
    }
    // While the read waits, the player plays on and the controls follow it.
    ASSERT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));
    ASSERT_TRUE(WaitPlayback(MediaPlayback::Playing));
    EXPECT_EQ(record_->thumbnails, 0);

    gate->Open();
    ASSERT_TRUE(PumpWhileNot([&] { return record_->thumbnails > 0; }, 10000));
    EXPECT_EQ(record_->thumbnail, cover);
    EXPECT_EQ(record_->thumbnailMime, "image/png");
    EXPECT_EQ(record_->thumbnails, 1);

    // The next file has no picture: the controls show none with its track.
    PressFromSystemThread(window_, MediaRequest::Next);
    ASSERT_TRUE(NextPlay().any);
    ASSERT_TRUE(WaitTitle(L"forty"));
    EXPECT_EQ(record_->thumbnails, 2);
    EXPECT_TRUE(record_->thumbnail.empty());
    // Its read finds nothing, and nothing more is told.
    ASSERT_TRUE(PumpUntil([](const MSG& m) { return m.wParam == CodeOf(ToPlayer::CoverRead); }));
    std::lock_guard<std::mutex> hold(gate->lock);
    EXPECT_EQ(gate->paths[1], Media(L"forty.wav"));
    EXPECT_NE(gate->threads[1], GetCurrentThreadId());
    EXPECT_EQ(record_->thumbnails, 2);
}

// Where the system has no such controls the player works as before, and the media
// keys are its hot keys; where it has them, the keys are left to the controls.
TEST_F(MediaControlsTest, WithoutControlsThePlayerGoesOnWithHotKeys)
{
    for (bool available : {false, true}) {
        SCOPED_TRACE(available ? "controls" : "no controls");
        record_ = std::make_shared<ControlsRecord>();
        StartWithControls(available);
        PlayFiles({Media(L"forty.wav")});
        ASSERT_TRUE(NextPlay().any);
        ASSERT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));
        PostMessageW(window_, WM_APPCOMMAND, 0, MAKELPARAM(0, FAPPCOMMAND_KEY | APPCOMMAND_MEDIA_PAUSE));
        ASSERT_TRUE(WaitState(CPlayEngine::STATE_PAUSED));
        // Nothing more reaches controls that would not attach.
        if (!available) {
            EXPECT_EQ(record_->calls, 0);
        }
        // A key the player holds as a hot key cannot be registered again.
        const bool keyFree = RegisterHotKey(nullptr, 0x7000, MOD_NOREPEAT, VK_MEDIA_NEXT_TRACK) != FALSE;
        if (keyFree) UnregisterHotKey(nullptr, 0x7000);
        EXPECT_EQ(keyFree, available);

        HANDLE thread = nullptr;
        DuplicateHandle(GetCurrentProcess(), frame_->ManagerThread()->ThreadHandle(), GetCurrentProcess(), &thread, 0,
                        FALSE, DUPLICATE_SAME_ACCESS);
        DestroyWindow(window_);
        window_ = nullptr;
        WaitForSingleObject(thread, 10000);
        CloseHandle(thread);
    }
}

}  // namespace
