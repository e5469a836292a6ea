#include "manager/AddReader.h"

#include "fw/Wnd.h"
#include "manager/Protocol.h"
#include "manager/media/CueFile.h"

#include <objbase.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Threads that read while reads go well, and the most there may be with stand-ins.
constexpr size_t kReaders = 2;
constexpr size_t kMaxReaders = 6;
// What was read goes out once this much is ready, once nothing is left to read, or once
// the first of it has waited this long: a message per file would cost the manager
// thread more than the store does (each post and each wake-up is a round trip to the
// Wine server).
constexpr size_t kBatchReads = 32;
constexpr std::chrono::milliseconds kBatchAge{50};

// COM for a reader thread, which the Windows Media Format reader needs.
class ComApartment {
public:
    ComApartment() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment()
    {
        if (started_) CoUninitialize();
    }

private:
    bool started_;
};

}  // namespace

// Everything the reader threads touch, kept alive by each of them and by the
// AddReader: a thread left behind in a read finds it still there when it returns.
struct AddReader::Shared {
    std::mutex lock;
    std::condition_variable work;   // paths were queued, or reading ends
    std::condition_variable ended;  // a reader thread ended
    std::deque<Request> queue;
    std::vector<Clock::time_point> reading;  // when each read under way began
    size_t readers = 0;                      // threads running
    size_t idle = 0;                         // of them, those waiting for a path
    FileReads read;                          // read and not posted yet
    Clock::time_point firstRead;             // when the first of them was read
    bool posted = false;                     // a FilesRead is on its way
    HWND to = nullptr;                       // null once the reading is stopped
    MediaReader readFile;
};

AddReader::AddReader(HWND to, MediaReader read) : shared_(std::make_shared<Shared>())
{
    shared_->to = to;
    shared_->readFile = std::move(read);
}

AddReader::~AddReader()
{
    Stop(std::chrono::milliseconds(0));
}

void AddReader::Read(std::vector<Request> requests)
{
    if (requests.empty()) return;
    std::lock_guard<std::mutex> guard(shared_->lock);
    if (!shared_->to) return;
    for (Request& request : requests)
        shared_->queue.push_back(std::move(request));
    if (shared_->idle > 0) shared_->work.notify_all();
    while (shared_->readers < kReaders) {
        if (!StartReader(shared_)) break;
    }
}

void AddReader::Drop(uint64_t add)
{
    std::lock_guard<std::mutex> guard(shared_->lock);
    auto& queue = shared_->queue;
    queue.erase(std::remove_if(queue.begin(), queue.end(), [add](const Request& r) { return r.add == add; }),
                queue.end());
}

void AddReader::Received()
{
    std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->posted = false;
    if (BatchDue(*shared_)) PostReads(*shared_);
}

bool AddReader::PostPending()
{
    std::lock_guard<std::mutex> guard(shared_->lock);
    if (shared_->read.empty()) return false;
    if (!shared_->posted) PostReads(*shared_);
    return true;
}

bool AddReader::BatchDue(const Shared& shared)
{
    return !shared.posted && !shared.read.empty() &&
           (shared.read.size() >= kBatchReads || shared.queue.empty() || Clock::now() - shared.firstRead >= kBatchAge);
}

void AddReader::PostReads(Shared& shared)
{
    // Under the lock: once Stop has taken the window away, nothing reaches it (it may be
    // gone, and its handle even given to another window).
    if (!shared.to) return;
    auto reads = std::make_unique<FileReads>(std::move(shared.read));
    shared.read.clear();
    shared.posted = PostAppMsg<ToManager::FilesRead>(shared.to, std::move(reads));
}

void AddReader::StandInForSlowReads(std::chrono::milliseconds grace)
{
    std::lock_guard<std::mutex> guard(shared_->lock);
    if (!shared_->to || shared_->queue.empty()) return;
    const Clock::time_point overdue = Clock::now() - grace;
    const size_t slow = static_cast<size_t>(std::count_if(shared_->reading.begin(), shared_->reading.end(),
                                                          [overdue](Clock::time_point t) { return t <= overdue; }));
    while (shared_->readers - slow < kReaders && shared_->readers < kMaxReaders) {
        if (!StartReader(shared_)) break;
    }
}

void AddReader::Stop(std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(shared_->lock);
    shared_->to = nullptr;
    shared_->queue.clear();
    shared_->work.notify_all();
    Shared& shared = *shared_;
    shared.ended.wait_for(lock, wait, [&shared] { return shared.readers == 0; });
}

bool AddReader::StartReader(const std::shared_ptr<Shared>& shared)
{
    try {
        std::thread(&AddReader::Run, shared).detach();
    } catch (const std::system_error&) {
        return false;
    }
    ++shared->readers;
    return true;
}

void AddReader::Run(std::shared_ptr<Shared> shared)
{
    ComApartment com;
    std::unique_lock<std::mutex> lock(shared->lock);
    while (shared->to) {
        if (shared->queue.empty()) {
            // A thread that stood in for a slow read goes once the work is done.
            if (shared->readers > kReaders) break;
            ++shared->idle;
            shared->work.wait(lock);
            --shared->idle;
            continue;
        }
        Request request = std::move(shared->queue.front());
        shared->queue.pop_front();
        const Clock::time_point began = Clock::now();
        shared->reading.push_back(began);
        lock.unlock();

        FileEntries result;
        result.add = request.add;
        result.index = request.index;
        try {
            result.entries = ReadEntries(request.file, shared->readFile);
        } catch (...) {
            // The path gives no entries; the thread goes on with the next.
            ReportCaughtException(L"add reader", WM_APPMSG);
        }

        lock.lock();
        shared->reading.erase(std::find(shared->reading.begin(), shared->reading.end(), began));
        if (shared->read.empty()) shared->firstRead = Clock::now();
        shared->read.push_back(std::move(result));
        if (BatchDue(*shared)) PostReads(*shared);
    }
    --shared->readers;
    shared->ended.notify_all();
}

bool AddReader::IsSheet(const MediaFields& file)
{
    return file.begin == 0 && file.end == 0 && IsCueSheetPath(file.path);
}

std::vector<MediaFields> AddReader::ReadEntries(const MediaFields& file, const MediaReader& read)
{
    std::vector<MediaFields> entries;
    if (IsSheet(file)) {
        std::vector<CueItem> tracks;
        ReadCueFile(file.path, read, tracks);
        entries.reserve(tracks.size());
        for (const CueItem& track : tracks) {
            MediaFields& fields = entries.emplace_back();
            fields.path.assign(track.path.begin(), track.path.end());
            fields.begin = track.begin;
            fields.end = track.end;
            fields.title.assign(track.title.begin(), track.title.end());
            fields.artist.assign(track.artist.begin(), track.artist.end());
            fields.album.assign(track.album.begin(), track.album.end());
            fields.track = track.track;
            fields.duration = track.duration;
        }
        return entries;
    }
    MediaFields& fields = entries.emplace_back(file);
    // A stretch with an end lasts from its begin to its end, whatever the file's length.
    if (fields.duration <= 0 && fields.end > fields.begin) fields.duration = fields.end - fields.begin;
    if (fields.title.empty()) {
        const int64_t given = fields.duration;
        read(fields);
        if (fields.duration <= 0) fields.duration = given;
    } else if (fields.duration <= 0) {
        // The texts are the list's, as a CUE track's are its sheet's.
        MediaFields whole;
        whole.path = fields.path;
        whole.begin = fields.begin;
        read(whole);
        fields.duration = whole.duration;
    }
    return entries;
}
