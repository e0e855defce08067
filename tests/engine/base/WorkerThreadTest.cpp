// The background worker: order, hand-back to the game thread, shutdown with work queued.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/base/WorkerThread.h"
#include "support/Stage.h"

namespace {

using namespace engine;

TEST(WorkerThread, RunsJobsInOrderOffTheGameThreadAndCompletesOnIt) {
    test::Stage stage;
    const std::thread::id game = std::this_thread::get_id();
    // Both vectors go without a lock because each is filled by one thread and read here after
    // waitIdle or the frame, once that thread has finished with it.
    std::vector<int> ran;        // touched only by the worker
    std::vector<int> completed;  // touched only by the game thread
    std::atomic<bool> offGame{true}, onGame{true};
    {
        WorkerThread w("test");
        for (int i = 0; i < 50; ++i)
            w.post([&, i] { if (std::this_thread::get_id() == game) offGame = false; ran.push_back(i); },
                   [&, i] { if (std::this_thread::get_id() != game) onGame = false; completed.push_back(i); });
        w.waitIdle();
        EXPECT_TRUE(completed.empty());  // completions wait for a frame
        stage.frame();
    }
    ASSERT_EQ(ran.size(), 50u);
    ASSERT_EQ(completed.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(ran[i], i);
        EXPECT_EQ(completed[i], i);
    }
    EXPECT_TRUE(offGame);
    EXPECT_TRUE(onGame);
}

TEST(WorkerThread, JobsPostedFromManyThreadsAreAllRun) {
    std::atomic<int> count{0};
    {
        WorkerThread w("test");
        std::vector<std::thread> posters;
        // Eight threads posting 200 jobs each give the 1600 checked below. They are joined before
        // waitIdle, so no job can arrive after the wait.
        for (int t = 0; t < 8; ++t)
            posters.emplace_back([&] { for (int i = 0; i < 200; ++i) w.post([&] { ++count; }); });
        for (auto& t : posters) t.join();
        w.waitIdle();
    }
    EXPECT_EQ(count.load(), 1600);
}

TEST(WorkerThread, DestroyingFinishesTheRunningJobAndDropsTheQueuedOnes) {
    std::atomic<int> count{0};
    std::atomic<bool> started{false}, release{false};
    auto* w = new WorkerThread("test");
    // This job holds the worker until release is set, which keeps the ten later jobs queued. Each
    // of those would add 100, so a total of exactly 1 proves that none of them ran.
    w->post([&] { started = true; while (!release) std::this_thread::yield(); ++count; });
    for (int i = 0; i < 10; ++i) w->post([&] { count += 100; });
    while (!started) std::this_thread::yield();
    // The delete needs its own thread: the destructor waits for the running job, and that job
    // waits for this thread to set release.
    std::thread destroyer([&] { delete w; });
    while (w->pending() != 0) std::this_thread::yield();  // the destructor dropped the queue
    // Releasing before the queue is empty would let the worker pick up a queued job.
    release = true;
    destroyer.join();
    EXPECT_EQ(count.load(), 1);
}

}  // namespace
