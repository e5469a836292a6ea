#pragma once
// Work of a window's thread that may wait on the disk (the manager thread's walking of
// folders, reading of playlist files and writing of a list to a file; the player's
// reading of a cover picture), each job on a thread of its own, so that the window's
// thread never waits. A job's result comes back as a posted message to that thread; a
// job cancelled, or still running when the threads are stopped, posts nothing and its
// result is freed on its own thread. A job that never returns holds only its thread,
// which is left behind at the end: it touches nothing but a control block of its own.
// The owning thread only; the jobs run on their threads.
#include "manager/Protocol.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class JobThreads {
public:
    using JobId = uint64_t;

    // Results are posted to the window to.
    explicit JobThreads(HWND to);
    JobThreads(const JobThreads&) = delete;
    JobThreads& operator=(const JobThreads&) = delete;
    // Stops without waiting.
    ~JobThreads();

    // Runs job(stop) on a new thread; the payload it returns (a unique_ptr to the code's
    // payload type, null for none) is posted with Code. stop is set when the job is
    // cancelled or the threads are stopped: a long job looks at it now and then and
    // ends early. Returns the job's id; 0 when no thread could be started.
    template <auto Code, class Job>
    JobId Start(Job job)
    {
        return StartThread([job = std::move(job)](const std::atomic<bool>& stop) mutable -> Poster {
            std::shared_ptr<PayloadType<Code>> result(job(stop).release());
            if (!result) return nullptr;
            return [result](HWND to) {
                return PostAppMsg<Code>(to, std::make_unique<PayloadType<Code>>(std::move(*result)));
            };
        });
    }
    // The job's result will not be posted; the job is asked to stop.
    void Cancel(JobId id);
    // Nothing is posted from now on. Waits at most wait for the jobs to end; a job still
    // running then is left behind.
    void Stop(std::chrono::milliseconds wait);

private:
    // Posts a job's result; called under the lock while the window is still there.
    using Poster = std::function<bool(HWND)>;
    using Work = std::function<Poster(const std::atomic<bool>& stop)>;
    struct Shared;

    JobId StartThread(Work work);
    static void Run(std::shared_ptr<Shared> shared, JobId id, std::shared_ptr<std::atomic<bool>> stop, Work work);

    std::shared_ptr<Shared> shared_;
};
