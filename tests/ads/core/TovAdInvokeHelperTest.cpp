/*
 * Checks delayed calls that run in game time on a helper object in the world. Invoke returns a
 * handle for cancelling; the calls are pending on that object, so they end with it, and the next
 * Invoke brings a new one.
 */
#include "ads/core/invoke/TovAdInvokeHelper.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/testing/WorldFixture.h"

using Tov::Advertisement::Core::InvokeHelper::InvokeHandle;
using Tov::Advertisement::Core::InvokeHelper::TovAdInvokeHelper;

namespace {

class InvokeHelperTest : public WorldTest {};

TEST_F(InvokeHelperTest, RunsOnceAfterGameTimeAndNeverInsideTheCall) {
    int runs = 0;
    TovAdInvokeHelper::Invoke([&] { ++runs; }, 0.0f);
    EXPECT_EQ(runs, 0);
    Step();
    EXPECT_EQ(runs, 1);
    TovAdInvokeHelper::Invoke([&] { ++runs; }, 1.0f);
    // 49 frames of 0.02 s make 0.98 s, just short of the delay; two more reach 1.02 s.
    Step(49, 0.02f);
    EXPECT_EQ(runs, 1);
    Step(2, 0.02f);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(TovAdInvokeHelper::PendingCount(), 0);  // finished calls are dropped
}

TEST_F(InvokeHelperTest, ZeroDelayReArmWaitsForTheNextFrame) {
    int runs = 0;
    // Captured by reference so the function can pass itself on. If a re-armed call ran in the same
    // frame, that frame would not end.
    std::function<void()> again = [&] {
        ++runs;
        TovAdInvokeHelper::Invoke(again, 0.0f);
    };
    TovAdInvokeHelper::Invoke(again, 0.0f);
    Step();
    EXPECT_EQ(runs, 1);
    Step();
    EXPECT_EQ(runs, 2);
}

TEST_F(InvokeHelperTest, CancelTakesOnlyItsOwnCall) {
    int a = 0, b = 0;
    InvokeHandle first = TovAdInvokeHelper::Invoke([&] { ++a; }, 0.1f);
    InvokeHandle stale = first;
    Step(10, 0.02f);
    EXPECT_EQ(a, 1);
    TovAdInvokeHelper::Invoke([&] { ++b; }, 0.1f);
    TovAdInvokeHelper::CancelInvoke(stale);  // already run: harmless, and not the new call
    InvokeHandle empty;
    TovAdInvokeHelper::CancelInvoke(empty);
    Step(10, 0.02f);
    EXPECT_EQ(b, 1);
    InvokeHandle c = TovAdInvokeHelper::Invoke([&] { ++a; }, 0.1f);
    TovAdInvokeHelper::CancelInvoke(c);
    // Cancelling also empties the caller's handle.
    EXPECT_FALSE(c);
    Step(10, 0.02f);
    EXPECT_EQ(a, 1);
}

TEST_F(InvokeHelperTest, DestroyingTheObjectCancelsEverythingAndANewOneComes) {
    int runs = 0;
    TovAdInvokeHelper::Invoke([&] { ++runs; }, 0.1f);
    engine::GameObject* object = TovAdInvokeHelper::Instance()->gameObject();
    ASSERT_NE(object, nullptr);
    // The pending call goes with the object and is not carried over to its successor.
    engine::Destroy(object);
    Step(10, 0.02f);
    EXPECT_EQ(runs, 0);
    TovAdInvokeHelper::Invoke([&] { ++runs; }, 0.0f);
    Step();
    EXPECT_EQ(runs, 1);
}

}  // namespace
