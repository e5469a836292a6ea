#include "manager/JobThreads.h"

#include "fw/Wnd.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

// Everything the job threads touch, kept alive by each of them and by the JobThreads: a
// thread left behind finds it still there when it returns.
struct JobThreads::Shared {
    std::mutex lock;
    std::condition_variable ended;  // a job ended
    HWND to = nullptr;              // null once the threads are stopped
    size_t running = 0;
    JobId lastId = 0;
    std::map<JobId, std::shared_ptr<std::atomic<bool>>> stops;  // of the jobs running
};

JobThreads::JobThreads(HWND to) : shared_(std::make_shared<Shared>())
{
    shared_->to = to;
}

JobThreads::~JobThreads()
{
    Stop(std::chrono::milliseconds(0));
}

JobThreads::JobId JobThreads::StartThread(Work work)
{
    std::lock_guard<std::mutex> guard(shared_->lock);
    if (!shared_->to) return 0;
    const JobId id = ++shared_->lastId;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread(&JobThreads::Run, shared_, id, stop, std::move(work)).detach();
    } catch (const std::system_error&) {
        return 0;
    }
    shared_->stops.emplace(id, std::move(stop));
    ++shared_->running;
    return id;
}

void JobThreads::Cancel(JobId id)
{
    std::lock_guard<std::mutex> guard(shared_->lock);
    auto job = shared_->stops.find(id);
    if (job != shared_->stops.end()) job->second->store(true);
}

void JobThreads::Stop(std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(shared_->lock);
    shared_->to = nullptr;
    for (auto& [id, stop] : shared_->stops)
        stop->store(true);
    Shared& shared = *shared_;
    shared.ended.wait_for(lock, wait, [&shared] { return shared.running == 0; });
}

void JobThreads::Run(std::shared_ptr<Shared> shared, JobId id, std::shared_ptr<std::atomic<bool>> stop, Work work)
{
    Poster post;
    try {
        post = work(*stop);
    } catch (...) {
        // The job posts nothing: jobs catch what they can recover from themselves.
        ReportCaughtException(L"job thread", WM_APPMSG);
    }
    {
        std::lock_guard<std::mutex> guard(shared->lock);
        // Under the lock: once Stop has taken the window away, nothing reaches it.
        if (post && shared->to && !stop->load()) post(shared->to);
        shared->stops.erase(id);
        --shared->running;
        shared->ended.notify_all();
    }
    // A result not posted is freed here, on the job's own thread.
}
