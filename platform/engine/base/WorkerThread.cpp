/*
 * Runs queued jobs one at a time on a single thread. mutex_ guards the queue and both flags; wake_
 * tells the worker of work or a stop, and idle_ tells waitIdle that the queue ran dry.
 */
#include "engine/base/WorkerThread.h"

#include "engine/director/Director.h"

namespace engine {

// thread_ is declared last, so the mutex, conditions and flags exist before run() starts using
// them.
WorkerThread::WorkerThread(const char* name) : name_(name), thread_([this] { run(); }) {}

WorkerThread::~WorkerThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void WorkerThread::post(std::function<void()> job) {
    if (!job) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerThread::post(std::function<void()> job, std::function<void()> done) {
    // Both calls form one job, so done is posted only after job returns, and is dropped with it if
    // the worker stops first.
    post([job = std::move(job), done = std::move(done)]() mutable {
        if (job) job();
        if (done) Director::getInstance()->runOnGameThread(std::move(done));
    });
}

size_t WorkerThread::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size();
}

// Must not be called from a job: busy_ stays true while that job runs, so the wait would not end.
void WorkerThread::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return (jobs_.empty() && !busy_) || stopping_; });
}

void WorkerThread::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) break;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the pop, so waitIdle can't see an empty queue while the job
        // has yet to run.
        busy_ = true;
        // Unlocked during the job so that other threads, and the job itself, can post.
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace engine
