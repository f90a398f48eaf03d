/*
 * Checks the two services of the thread manager: running actions on worker threads, at most eight
 * at once, and queueing actions for the main thread. Workers progress in real time, while waiting
 * and queued actions are picked up only when the world steps, so the tests combine real-time
 * polling with explicit steps. A gate holds workers in place so that slot counts can be read
 * reliably.
 */
#include "framework/core/TovBaseThreadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/testing/WorldFixture.h"

using Tov::Base::TovBaseThreadManager;

namespace {

// Actions that block until the test lets them go, one by one.
class Gate {
public:
    // The condition is checked before sleeping, so a release that came earlier is not missed.
    // After 10 s the wait gives up, so a forgotten release cannot block a worker for good.
    void WaitFor(int id) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::seconds(10), [&] { return all_ || released_.count(id); });
    }
    void Release(int id) {
        std::lock_guard lock(mutex_);
        released_.insert(id);
        // Workers wait for different ids on one condition variable; waking a single one could pick
        // a worker whose id is still closed.
        cv_.notify_all();
    }
    void ReleaseAll() {
        std::lock_guard lock(mutex_);
        all_ = true;
        cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::set<int> released_;
    bool all_ = false;
};

// Polls for about 5 s of real time without stepping the world, so only worker threads can make the
// condition true.
template <class Pred>
bool WaitReal(Pred pred) {
    for (int i = 0; i < 5000; ++i) {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}

class ThreadManagerTest : public WorldTest {
protected:
    ~ThreadManagerTest() override {
        // Workers use the gate through the fixture, so they must be let go and finished before its
        // members are destroyed.
        gate.ReleaseAll();
        WaitReal([] { return TovBaseThreadManager::NumThreads() == 0; });
    }
    Gate gate;
};

TEST_F(ThreadManagerTest, AtMostEightActionsRunAndTheNinthWaitsForAFreeSlot) {
    std::atomic<int> entered{0};
    for (int i = 0; i < 9; ++i)
        TovBaseThreadManager::RunAsync([this, &entered, i] {
            entered++;
            gate.WaitFor(i);
        });
    // A slot is taken when the action is handed over, before its thread has necessarily begun;
    // hence the separate wait for entered below.
    EXPECT_EQ(TovBaseThreadManager::NumThreads(), 8);
    ASSERT_TRUE(WaitReal([&] { return entered.load() == 8; }));
    Step(3);
    EXPECT_EQ(entered.load(), 8) << "the ninth must wait while eight run";

    gate.Release(0);
    ASSERT_TRUE(WaitReal([] { return TovBaseThreadManager::NumThreads() == 7; }));
    // A free slot alone starts nothing: the ninth action begins only at the next step.
    EXPECT_EQ(entered.load(), 8);
    Step();
    EXPECT_EQ(TovBaseThreadManager::NumThreads(), 8);
    EXPECT_TRUE(WaitReal([&] { return entered.load() == 9; }));
}

TEST_F(ThreadManagerTest, ThrowingActionStillFreesItsSlot) {
    std::atomic<bool> ran{false};
    TovBaseThreadManager::RunAsync([&] {
        ran = true;
        throw std::runtime_error("disposal failed");
    });
    EXPECT_TRUE(WaitReal([] { return TovBaseThreadManager::NumThreads() == 0; }));
    EXPECT_TRUE(ran.load());
}

TEST_F(ThreadManagerTest, ManagerIsOnePersistentObject) {
    auto* a = TovBaseThreadManager::Current();
    auto* b = TovBaseThreadManager::Current();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->gameObject()->name(), "TovBaseThreadManager");
    EXPECT_TRUE(a->gameObject()->persistent());
}

TEST_F(ThreadManagerTest, QueuedActionsRunOnMainThreadNextUpdateAndMayQueueMore) {
    // Creates the manager on the main thread before a worker queues anything.
    TovBaseThreadManager::Current();
    std::vector<int> order;
    TovBaseThreadManager::QueueOnMainThread([&] {
        order.push_back(1);
        TovBaseThreadManager::QueueOnMainThread([&] { order.push_back(3); });
    });
    // Joining at once fixes the order: action 2 is queued after 1 and before any step. Action 3 is
    // queued while the first pass runs, so it waits for the second.
    std::thread([&] { TovBaseThreadManager::QueueOnMainThread([&] { order.push_back(2); }); }).join();
    EXPECT_TRUE(order.empty());
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ThreadManagerTest, DelayedActionRunsInFirstFrameTwoSecondsOn) {
    TovBaseThreadManager::Current();
    Step(5);
    float called = engine::Time::time();
    float ranAt = -1;
    TovBaseThreadManager::QueueOnMainThread([&] { ranAt = engine::Time::time(); }, 2.0f);
    // At 0.03 s a frame, 2 s falls between frames 66 and 67, so the action runs about 2.01 s on.
    // The bound of 200 frames ends the loop if it never runs.
    for (int i = 0; i < 200 && ranAt < 0; ++i) Step(1, 0.03f);
    ASSERT_GE(ranAt, 0);
    EXPECT_GE(ranAt, called + 2.0f);
    EXPECT_LT(ranAt, called + 2.0f + 0.03f + 1e-4f);
}

TEST_F(ThreadManagerTest, ADelayQueuedFromAWorkerIsCountedFromTheNextMainThreadPass) {
    TovBaseThreadManager::Current();
    Step(5);
    std::atomic<bool> queued{false};
    float ranAt = -1;
    std::thread worker([&] {
        TovBaseThreadManager::QueueOnMainThread([&] { ranAt = engine::Time::time(); }, 1.0f);
        queued = true;
    });
    worker.join();
    ASSERT_TRUE(queued);
    // This pass turns the worker's request into a due time, so the second is measured from here
    // and not from the call.
    Step(1);
    const float madeDue = engine::Time::time();
    for (int i = 0; i < 200 && ranAt < 0; ++i) Step(1);
    ASSERT_GE(ranAt, 0);
    EXPECT_GE(ranAt, madeDue + 1.0f - 1e-4f);
    EXPECT_LT(ranAt, madeDue + 1.0f + kFrameDt + 1e-4f);
}

}  // namespace
