/*
 * Exercises a worker pool from the outside: task order, worker names, disposal, tasks that throw,
 * a pool without workers and a task that disposes its own pool. Thread timing is steered with
 * latches: a task opens one to report that it has started and waits on another, so the test knows
 * what is running and what is still queued before it acts. The tasks capture locals of the test by
 * reference, so declaration order and the moment the pool ends matter.
 */
#include "framework/core/TovBaseThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

using Tov::Base::TovBaseThreadPool;

namespace {

// A latch the test opens; waits are bounded so that a fault fails instead of hanging.
class Latch {
public:
    void Open() {
        std::lock_guard lock(m_);
        // Stays true once set, so a Wait that begins after Open returns at once and a notification
        // sent before anyone waits is not lost.
        open_ = true;
        cv_.notify_all();
    }
    bool Wait() {
        std::unique_lock lock(m_);
        // The predicate is checked before sleeping and after each wake-up, so a spurious wake-up
        // does not count; false means ten seconds passed with the latch still shut.
        return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return open_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
};

// Turns a refusal into text: the message of the exception, or an empty string if the pool took the
// task. An accepted probe really enters the queue.
std::string QueueError(TovBaseThreadPool& pool) {
    try {
        pool.QueueTask([] {});
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(TovBaseThreadPoolTest, OneWorkerRunsTasksInQueueOrder) {
    std::vector<int> order;
    std::mutex m;
    Latch started, go;
    {
        // The vector, mutex and latches above are declared before the pool, so they outlive the
        // tasks that use them; order is read only after this block has ended the pool.
        TovBaseThreadPool pool(1);
        // The first task holds the worker so that the others queue up behind it.
        pool.QueueTask([&] {
            started.Open();
            go.Wait();
        });
        ASSERT_TRUE(started.Wait());
        // The tasks take i by value because the worker is still held by go and runs them only
        // after the loop variable is gone.
        for (int i = 0; i < 20; ++i)
            pool.QueueTask([&, i] {
                std::lock_guard lock(m);
                order.push_back(i);
            });
        Latch done;
        // Queued last, so with one worker taking tasks in order it opens only after all twenty
        // numbers are stored.
        pool.QueueTask([&] { done.Open(); });
        go.Open();
        ASSERT_TRUE(done.Wait());
    }
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(i);
    EXPECT_EQ(order, expected);
}

TEST(TovBaseThreadPoolTest, WorkersAreNamedByTheirIndex) {
    TovBaseThreadPool pool(3);
    std::set<std::string> names;
    std::mutex m;
    std::atomic<int> waiting{0};
    Latch all;
    for (int i = 0; i < 3; ++i)
        pool.QueueTask([&] {
            {
                std::lock_guard lock(m);
                names.insert(TovBaseThreadPool::CurrentWorkerName());
            }
            // Hold every worker until all three have a task, so each name shows once.
            if (++waiting == 3)
                all.Open();
            all.Wait();
        });
    // Each task inserts its name before raising the counter, so the set is complete once this
    // latch opens.
    ASSERT_TRUE(all.Wait());
    pool.Dispose();
    // A set drops repeats, so two workers sharing a name would leave fewer than three entries.
    EXPECT_EQ(names, (std::set<std::string>{"Worker 0", "Worker 1", "Worker 2"}));
    // The test's own thread is no worker and has no name.
    EXPECT_EQ(TovBaseThreadPool::CurrentWorkerName(), "");
}

TEST(TovBaseThreadPoolTest, DisposeLetsRunningTasksFinishDropsQueuedOnesAndRefusesNewOnes) {
    engine::Debug::SetStderr(false);
    // The exact error counts below need a capture without lines from earlier tests.
    engine::Debug::ClearCapture();
    TovBaseThreadPool pool(1);
    Latch started, go;
    std::atomic<bool> finished{false};
    std::atomic<int> queuedRan{0};
    std::string refusedWhileDisposing;
    pool.QueueTask([&] {
        started.Open();
        go.Wait();
        // Runs while Dispose is waiting for this very task, so the message must be the disposing
        // one; after the join the same probe gets the disposed one.
        refusedWhileDisposing = QueueError(pool);
        finished = true;
    });
    ASSERT_TRUE(started.Wait());
    pool.QueueTask([&] { ++queuedRan; });
    pool.QueueTask([&] { ++queuedRan; });

    std::thread disposer([&] { pool.Dispose(); });
    // The disposer is waiting for the running task once new tasks are refused (the empty
    // tasks queued by this probe are dropped with the others); let the task go on.
    while (QueueError(pool).empty()) std::this_thread::yield();
    // Opened only after a refusal was seen. Any earlier, the worker could finish and take the
    // counted tasks before disposal begins.
    go.Open();
    disposer.join();

    EXPECT_TRUE(finished);
    EXPECT_EQ(queuedRan, 0);
    EXPECT_EQ(refusedWhileDisposing, TovBaseThreadPool::DisposingMessage);
    EXPECT_EQ(QueueError(pool), TovBaseThreadPool::DisposedMessage);
    ASSERT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
    // The number of dropped tasks depends on how many probes got in, so only the start and end of
    // the message are compared.
    bool saidHowMany = false;
    for (const auto& e : engine::Debug::Captured())
        saidHowMany |= e.message.rfind(std::string(TovBaseThreadPool::DisposingMessage) + ": ", 0) == 0 &&
                       e.message.ends_with(" queued task(s) dropped");
    EXPECT_TRUE(saidHowMany);
    pool.Dispose();  // a second time does nothing
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
}

TEST(TovBaseThreadPoolTest, AThrowingTaskDoesNotKillItsWorker) {
    engine::Debug::SetStderr(false);
    engine::Debug::ClearCapture();
    TovBaseThreadPool pool(1);
    pool.QueueTask([] { throw std::runtime_error("boom"); });
    Latch after;
    pool.QueueTask([&] { after.Open(); });
    // The pool has a single worker, so the second task can run only if that worker outlived the
    // exception.
    EXPECT_TRUE(after.Wait());
    pool.Dispose();
    ASSERT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
    EXPECT_EQ(engine::Debug::Captured().back().message, "Worker 0: a task failed: boom");
}

TEST(TovBaseThreadPoolTest, AnEmptyPoolDisposesWithoutWaitingForTasksNoWorkerCanTake) {
    engine::Debug::SetStderr(false);
    TovBaseThreadPool pool(0);
    bool ran = false;
    pool.QueueTask([&] { ran = true; });
    // No latch bounds this call: a Dispose that waited for the queue to empty would hang here.
    pool.Dispose();
    EXPECT_FALSE(ran);
}

TEST(TovBaseThreadPoolTest, ATaskMayDisposeItsOwnPool) {
    engine::Debug::SetStderr(false);
    auto pool = std::make_unique<TovBaseThreadPool>(2);
    Latch done;
    pool->QueueTask([&] {
        // This runs on a worker, and a thread cannot join itself, so Dispose has to return without
        // waiting for the calling task; done opens only if it does.
        pool->Dispose();
        done.Open();
    });
    ASSERT_TRUE(done.Wait());
    EXPECT_EQ(QueueError(*pool), TovBaseThreadPool::DisposedMessage);
    pool.reset();  // joins the worker that disposed it
}

}  // namespace
