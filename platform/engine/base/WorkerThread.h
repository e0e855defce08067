#pragma once
/// @file WorkerThread.h
/// One background thread that runs jobs in the order they were queued (file reads, image
/// decoding, parsing). A job runs off the game thread, so it must not touch nodes, GL, the
/// release pool or any unlocked shared state; it hands its result back with
/// Director::runOnGameThread (or a completion passed to `post`).
///
/// The queue and its wake-up share one mutex, and the worker waits in a loop on the queue's
/// state, so a job queued at any moment is never missed.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class WorkerThread {
public:
    /// Starts the thread; `name` appears in log lines.
    explicit WorkerThread(const char* name);
    /// Finishes the job in progress, drops the queued ones and joins the thread.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    /// Queues job. Safe from any thread.
    void post(std::function<void()> job);
    /// Queues job on the worker and then, with its result, `done` on the game thread (through
    /// the director's queue, so at the start of a later frame).
    void post(std::function<void()> job, std::function<void()> done);
    /// Jobs queued and not yet started.
    size_t pending() const;
    /// Blocks until every job queued so far has finished (for tests and shutdown).
    void waitIdle();

private:
    void run();

    const char* name_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
