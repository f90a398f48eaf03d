/*
 * Runs tween requests on a live GameObject frame by frame and checks the values written, the order
 * of callbacks and the state of the queue. A TovTweenTransform request goes to the object's
 * TovTweenObjManager; with an idle queue the motion takes its first step inside the call,
 * otherwise it waits. Step then advances the running motion, and its callback comes a frame after
 * the last write, in the frame that starts the next motion. The first step uses the previous
 * frame's time, so a frame of the wanted length must come before a request. Later tests cover
 * RectTransform values and the demonstration components.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "framework/tween/TovTweenMotion.h"
#include "framework/tween/TovTweenObjManager.h"
#include "framework/tween/TovTweenRectTransformTesting.h"
#include "framework/tween/TovTweenTransform.h"
#include "framework/tween/TovTweenTransformTesting.h"
#include "framework/tween/TweenClasses.h"
#include "tests/testing/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Tov::Base::Tween::TovTweenEaseType;
using Tov::Base::Tween::TovTweenMotion;
using Tov::Base::Tween::TovTweenMotionParams;
using Tov::Base::Tween::TovTweenMotionType;
using Tov::Base::Tween::TovTweenObjManager;
using Tov::Base::Tween::TovTweenTransform;
using Axis = engine::RectTransform::Axis;
using E = TovTweenEaseType;

// Frames of a quarter second: exact in binary, so progress lands on 0.25, 0.5, ...
constexpr float kQuarter = 0.25f;

// The fixture adds no manager: the first request does, so a test looks it up after a request or
// adds it itself.
class TovTweenTransformTest : public WorldTest {
protected:
    TovTweenTransformTest() {
        go = GameObject::Create("Tweened");
        t = go->transform();
        // Every request below is made after a frame of kQuarter, so a motion's first
        // step (run inside the request) advances by a quarter.
        Step(1, kQuarter);
    }

    std::vector<std::string> log;
    TovTweenTransform::Transform* t = nullptr;
    GameObject* go = nullptr;

    // The text is copied into the callback because that runs frames later, when the argument is
    // gone. The fixture itself is held by raw pointer and must outlive the callback.
    Tov::Base::Tween::TovTweenCallback Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    // A finished motion's component stays attached until the frame's destroy flush, so the count
    // is meaningful only after a Step.
    int MotionComponents() const { return static_cast<int>(go->GetComponents<TovTweenMotion>().size()); }
};

TEST_F(TovTweenTransformTest, FirstStepRunsAtOnceAndCallbackFollowsTheLastWriteByAFrame) {
    // Without a duration or ease the motion is linear and takes one second: x is 4 * 0.25 = 1 in
    // the request, 2 after one frame and 4 after three. The fourth frame only calls back.
    TovTweenTransform::TovMoveLocal(t, {4, 0, 0}, Note("done"));
    EXPECT_FLOAT_EQ(t->localPosition().x, 1.0f);
    Step(1, kQuarter);
    EXPECT_FLOAT_EQ(t->localPosition().x, 2.0f);
    Step(2, kQuarter);
    EXPECT_EQ(t->localPosition(), Vector3(4, 0, 0));
    EXPECT_TRUE(log.empty());
    Step(1, kQuarter);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    EXPECT_EQ(t->localPosition(), Vector3(4, 0, 0));
    auto* manager = go->GetComponent<TovTweenObjManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_EQ(MotionComponents(), 0);  // removed with the frame's destroy flush
    Step(3, kQuarter);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TovTweenTransformTest, QueuedMotionsRunInOrderEachFromWhereThePreviousLeft) {
    TovTweenTransform::TovMoveLocal(t, {4, 0, 0}, Note("first"));
    TovTweenTransform::TovMoveLocal(t, {4, 8, 0}, Note("second"));
    EXPECT_FLOAT_EQ(t->localPosition().y, 0.0f);  // the second waits
    Step(4, kQuarter);
    // The first's completion frame starts the second, whose first step runs in it.
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    // The start is read when the motion begins. Read at the request, when x was 1, it would give x
    // = 1 + 3 * 0.25 = 1.75 here.
    EXPECT_EQ(t->localPosition(), Vector3(4, 2, 0));
    Step(4, kQuarter);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(t->localPosition(), Vector3(4, 8, 0));
}

TEST_F(TovTweenTransformTest, CallbackQueuesBehindMotionsAlreadyWaiting) {
    // A quarter-second motion ends on its first step and calls back a frame later. C is requested
    // inside A's callback while B is waiting, so it must line up behind B.
    TovTweenTransform::TovMoveLocal(t, {1, 0, 0}, 0.25f, E::LinearNone, [this] {
        log.push_back("A");
        TovTweenTransform::TovMoveLocal(t, {3, 0, 0}, 0.25f, E::LinearNone, Note("C"));
    });
    TovTweenTransform::TovMoveLocal(t, {2, 0, 0}, 0.25f, E::LinearNone, Note("B"));
    Step(10, kQuarter);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(t->localPosition(), Vector3(3, 0, 0));
}

TEST_F(TovTweenTransformTest, CallbackMayStopTheRestOfTheQueue) {
    TovTweenTransform::TovMoveLocal(t, {1, 0, 0}, 0.25f, E::LinearNone, [this] {
        log.push_back("A");
        // The queue is emptied while A is still being completed. The manager has to look at it
        // afresh after the callback, or B would start and take x to 9.
        TovTweenTransform::StopAll(t);
    });
    TovTweenTransform::TovMoveLocal(t, {9, 0, 0}, 0.25f, E::LinearNone, Note("B"));
    Step(6, kQuarter);
    EXPECT_EQ(log, std::vector<std::string>{"A"});
    EXPECT_EQ(t->localPosition(), Vector3(1, 0, 0));
}

TEST_F(TovTweenTransformTest, StopCurrentDropsTheRunningMotionWithoutItsCallback) {
    TovTweenTransform::TovMoveLocal(t, {4, 0, 0}, Note("first"));
    TovTweenTransform::TovScale(t, {3, 3, 3}, Note("second"));
    TovTweenTransform::TovRotate(t, {0, 0, 40}, Note("third"));
    Step(1, kQuarter);
    EXPECT_FLOAT_EQ(t->localPosition().x, 2.0f);
    // The call itself starts the scaling, with the last frame's quarter second: 1 + (3 - 1) * 0.25
    // = 1.5.
    TovTweenTransform::StopCurrent(t);
    // The first stays where it was; the second's first step has run already.
    EXPECT_FLOAT_EQ(t->localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.5f);
    Step(12, kQuarter);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "third"}));
    EXPECT_FLOAT_EQ(t->localPosition().x, 2.0f);
    EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
    EXPECT_NEAR(t->localEulerAngles().z, 40.0f, 1e-3);
}

TEST_F(TovTweenTransformTest, StopAllThenANewRequestStartsAtOnceFromTheCurrentValue) {
    TovTweenTransform::TovMoveLocal(t, {4, 0, 0}, Note("first"));
    TovTweenTransform::TovMoveLocal(t, {0, 4, 0}, Note("second"));
    Step(1, kQuarter);
    // Unlike StopCurrent this leaves nothing to start, so the next request finds an idle queue and
    // need not wait.
    TovTweenTransform::StopAll(t);
    EXPECT_FALSE(go->GetComponent<TovTweenObjManager>()->IsRunning());
    EXPECT_EQ(go->GetComponent<TovTweenObjManager>()->QueuedCount(), 0u);
    TovTweenTransform::TovMoveLocal(t, {2, 0, 8}, Note("third"));
    EXPECT_EQ(t->localPosition(), Vector3(2, 0, 2));  // from (2, 0, 0), a quarter of the way
    Step(8, kQuarter);
    EXPECT_EQ(log, std::vector<std::string>{"third"});
    EXPECT_EQ(t->localPosition(), Vector3(2, 0, 8));
}

TEST_F(TovTweenTransformTest, StoppingAnObjectNeverTweenedDoesNothing) {
    GameObject* other = GameObject::Create("Other");
    TovTweenTransform::StopCurrent(other->transform());
    TovTweenTransform::StopAll(other->transform());
    TovTweenTransform::StopAll(nullptr);
    // Stopping must look for a manager without creating one, or it would leave a component on an
    // object that never moved.
    EXPECT_EQ(other->GetComponent<TovTweenObjManager>(), nullptr);
    TovTweenTransform::TovMoveLocal(t, {1, 0, 0});
    Step(5, kQuarter);
    TovTweenTransform::StopCurrent(t);  // queue idle
    TovTweenTransform::StopAll(t);
    EXPECT_EQ(t->localPosition(), Vector3(1, 0, 0));
}

// A curve and the length in seconds of a frame that overruns its one-second motion.
struct BigStepCase {
    E ease;
    float dt;
};

TEST_F(TovTweenTransformTest, LargeFrameJumpsPastTheEndOntoTheExactTarget) {
    for (BigStepCase c : {BigStepCase{E::LinearNone, 10.0f}, BigStepCase{E::BackOut, 3.0f},
                          BigStepCase{E::ElasticOut, 1.5f}, BigStepCase{E::BounceIn, 100.0f}}) {
        log.clear();
        t->SetLocalPosition({0, 0, 0});
        TovTweenTransform::TovMoveLocal(t, {5, -3, 7}, 1.0f, c.ease, Note("done"));
        // Linear easing carried on to progress 10.25 would put x at 51.25, so progress has to be
        // held at 1, where these four curves give exactly 1.
        Step(1, c.dt);
        EXPECT_EQ(t->localPosition(), Vector3(5, -3, 7)) << static_cast<int>(c.ease);
        EXPECT_TRUE(log.empty());
        Step(1, c.dt);
        EXPECT_EQ(log, std::vector<std::string>{"done"});
        // If the long frame stayed the latest one, the next request would reach its target inside
        // the call and there would be no jump left to test.
        Step(1, kQuarter);  // back to the fixture's frame time for the next request
    }
}

TEST_F(TovTweenTransformTest, ExpoInStopsAThousandthShortAndABadEaseStaysAtTheStart) {
    TovTweenTransform::TovMoveLocal(t, {1000, 0, 0}, E::ExpoIn, Note("expo"));
    Step(5, kQuarter);
    // The last write still goes through the curve: 1000 * 0.999 = 999, not the target.
    EXPECT_NEAR(t->localPosition().x, 999.0f, 1e-3);
    // 37 names no curve, so its factor is 0 throughout: the object stays where the motion found
    // it, yet the motion finishes and calls back.
    TovTweenTransform::TovMoveLocal(t, {0, 50, 0}, static_cast<E>(37), Note("bad"));
    Step(5, kQuarter);
    EXPECT_NEAR(t->localPosition().x, 999.0f, 1e-3);
    EXPECT_EQ(t->localPosition().y, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"expo", "bad"}));
}

TEST_F(TovTweenTransformTest, DestroyingTheObjectMidMotionEndsEverythingWithoutCallbacks) {
    TovTweenTransform::TovMoveLocal(t, {4, 0, 0}, Note("first"));
    TovTweenTransform::TovMoveLocal(t, {8, 0, 0}, Note("second"));
    Step(1, kQuarter);
    // The Ref turns false once the object is gone, which the raw pointer go cannot show.
    engine::Ref<GameObject> ref(go);
    engine::Destroy(go);
    Step(10, kQuarter);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(log.empty());
}

TEST_F(TovTweenTransformTest, CallbackThatDestroysItsObjectStartsNothingAfterIt) {
    for (bool immediate : {false, true}) {
        log.clear();
        GameObject* victim = GameObject::Create("Victim");
        engine::Ref<GameObject> ref(victim);
        TovTweenTransform::TovMoveLocal(victim->transform(), {1, 0, 0}, 0.25f, E::LinearNone, [&, victim] {
            log.push_back("A");
            // DestroyImmediate removes the object while its own callback is running, so the
            // manager must not touch its members afterwards. With Destroy the removal comes later,
            // and B must be held back all the same.
            if (immediate)
                engine::DestroyImmediate(victim);
            else
                engine::Destroy(victim);
        });
        TovTweenTransform::TovMoveLocal(victim->transform(), {2, 0, 0}, 0.25f, E::LinearNone, Note("B"));
        Step(6, kQuarter);
        EXPECT_FALSE(ref) << immediate;
        EXPECT_EQ(log, std::vector<std::string>{"A"}) << immediate;
    }
}

TEST_F(TovTweenTransformTest, ShakeMovesOnlyItsAxisWithinTheMagnitudeAndEndsAtTheOrigin) {
    // The fixed seed repeats the same offsets on each run, on which the check for a largest offset
    // above 2 depends.
    engine::Random::InitState(1234);
    const Vector3 origin{3, -2, 5};
    t->SetLocalPosition(origin);
    const float dt = 0.02f;
    Step(1, dt);
    TovTweenTransform::TovShake(t, Axis::Horizontal, 1.0f, 10.0f, Note("shaken"));
    EXPECT_EQ(t->localPosition(), origin);  // factor 0 on the first step
    float largest = 0;
    int frames = 0;
    // The frame limit ends the loop if the callback never comes.
    while (log.empty() && frames < 200) {
        Step(1, dt);
        ++frames;
        Vector3 p = t->localPosition();
        EXPECT_EQ(p.y, origin.y);
        EXPECT_EQ(p.z, origin.z);
        EXPECT_LE(std::abs(p.x - origin.x), 10.0f);
        largest = std::max(largest, std::abs(p.x - origin.x));
    }
    EXPECT_EQ(log, std::vector<std::string>{"shaken"});
    EXPECT_EQ(t->localPosition(), origin);
    EXPECT_GT(largest, 2.0f);  // it did shake
    // One second is 50 frames of 0.02 s; the margin covers the first step inside the request, the
    // extra callback frame and rounding.
    EXPECT_NEAR(frames, 50, 2);
}

TEST_F(TovTweenTransformTest, ShakeDiesAwayOverTheLastQuarter) {
    engine::Random::InitState(99);
    TovTweenTransform::TovShake(t, Axis::Vertical, 1.0f, 10.0f);
    // progress 0.25 at the first step; then the frame where progress reaches 1 writes
    // with damper 0, whatever the random value.
    Step(2, kQuarter);
    // The shake is vertical, so x must not move; y is not checked here because it depends on the
    // random draw.
    EXPECT_EQ(t->localPosition().x, 0.0f);
    Step(1, kQuarter);
    EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
}

TEST_F(TovTweenTransformTest, RotationInterpolatesEulerAnglesWithoutWrapping) {
    t->SetLocalEulerAngles({0, 350, 0});
    // The angles are blended as plain numbers with a change of 10 - 350 = -340, giving 265 in the
    // request and 180 a frame later. The short way round would pass 360 half way.
    TovTweenTransform::TovRotate(t, {0, 10, 0}, 1.0f, E::LinearNone);
    Step(1, kQuarter);  // half way: 350 - 170
    EXPECT_NEAR(t->localEulerAngles().y, 180.0f, 1e-3);
    Step(3, kQuarter);
    EXPECT_NEAR(t->localEulerAngles().y, 10.0f, 1e-3);
}

TEST_F(TovTweenTransformTest, GlobalMoveUsesWorldPosition) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    t->SetParent(parent->transform(), false);
    TovTweenTransform::TovMove(t, {20, 4, 0}, Note("done"));
    Step(4, kQuarter);
    // World 20 under a parent at 10 is local 10; writing the target as a local position would end
    // at world 20 + 10 = 30.
    EXPECT_NEAR(t->position().x, 20.0f, 1e-4);
    EXPECT_NEAR(t->localPosition().x, 10.0f, 1e-4);
    EXPECT_NEAR(t->position().y, 4.0f, 1e-4);
}

TEST_F(TovTweenTransformTest, ZeroOrNegativeDurationWritesTheTargetAtOnce) {
    // NaN fails any comparison, so a check for duration <= 0 would miss it. All three go straight
    // to the target, but the callback still waits for the next frame.
    for (float duration : {0.0f, -1.0f, std::nanf("")}) {
        log.clear();
        t->SetLocalPosition({0, 0, 0});
        TovTweenTransform::TovMoveLocal(t, {3, 0, 0}, duration, E::QuadOut, Note("done"));
        EXPECT_EQ(t->localPosition(), Vector3(3, 0, 0)) << duration;
        EXPECT_TRUE(log.empty());
        Step(1, kQuarter);
        EXPECT_EQ(log, std::vector<std::string>{"done"}) << duration;
    }
}

TEST_F(TovTweenTransformTest, ZeroDurationInAFrameWithoutTimeGivesNoNaN) {
    engine::Time::SetTimeScale(0.0f);
    Step(1, kQuarter);  // deltaTime is now 0
    // No time has passed and the duration is 0, so a plain division for the progress would be 0 /
    // 0.
    TovTweenTransform::TovScale(t, {2, 2, 2}, 0.0f, E::LinearNone, Note("done"));
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    // The callback waits for a frame, not for game time, so it comes even while time stands still.
    Step(1, kQuarter);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    // The scale belongs to engine::Time and not to the tweened object, so it is put back here.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TovTweenTransformTest, MotionsFreezeWithTheTimeScale) {
    TovTweenTransform::TovMoveLocal(t, {4, 0, 0}, Note("done"));
    engine::Time::SetTimeScale(0.0f);
    Step(20, kQuarter);
    EXPECT_FLOAT_EQ(t->localPosition().x, 1.0f);
    EXPECT_TRUE(log.empty());
    engine::Time::SetTimeScale(0.5f);
    Step(2, kQuarter);  // 2 x 0.125 s of game time: progress 0.5
    EXPECT_FLOAT_EQ(t->localPosition().x, 2.0f);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TovTweenTransformTest, UnknownMotionTypeIsSkippedAndTheQueueGoesOn) {
    auto* manager = go->AddComponent<TovTweenObjManager>();
    TovTweenMotionParams bad;
    bad.motionType = TovTweenMotionType::NONE;
    bad.duration = 1;
    bad.onMotionFinished = Note("bad");
    // The manager is called directly to pass a type with no motion behind it. The entry must leave
    // the queue without its callback; left at the head, it would block the next motion.
    manager->RunMotion(bad);
    EXPECT_FALSE(manager->IsRunning());
    TovTweenTransform::TovMoveLocal(t, {4, 0, 0}, Note("good"));
    Step(4, kQuarter);
    EXPECT_EQ(log, std::vector<std::string>{"good"});
    bool logged = false;
    for (const auto& entry : engine::Debug::Captured())
        logged = logged || entry.message.find("Unknown motion type") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(TovTweenTransformTest, StopWithFireCallsTheCallbackOnceEvenIfItStopsAgain) {
    TovTweenTransform::TovMoveLocal(t, {4, 0, 0}, [this] {
        log.push_back("first");
        // Nested: stops the same motion again, which must neither fire twice nor start
        // the next motion twice.
        go->GetComponent<TovTweenObjManager>()->StopCurrent(true);
    });
    TovTweenTransform::TovMoveLocal(t, {4, 4, 0}, Note("second"));
    TovTweenTransform::TovMoveLocal(t, {4, 4, 4}, Note("third"));
    auto* manager = go->GetComponent<TovTweenObjManager>();
    manager->StopCurrent(true);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_TRUE(manager->IsRunning());
    // A running motion keeps its place in the queue, so 2 means second, running, and third,
    // waiting. Had the nested stop removed an entry too, 1 would be left.
    EXPECT_EQ(manager->QueuedCount(), 2u);
    for (int i = 0; i < 10; ++i) {
        Step(1, kQuarter);
        // Two components here would mean two motions writing to the object at once.
        EXPECT_LE(MotionComponents(), 1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(t->localPosition(), Vector3(4, 4, 4));
}

TEST_F(TovTweenTransformTest, StopWithFireLetsTheCallbackQueueMore) {
    TovTweenTransform::TovMoveLocal(t, {4, 0, 0}, [this] {
        log.push_back("first");
        // Second is already waiting when this is requested, so it goes behind it; the object ends
        // at the origin only if this motion runs last.
        TovTweenTransform::TovMoveLocal(t, {0, 0, 0}, Note("later"));
    });
    TovTweenTransform::TovMoveLocal(t, {4, 4, 0}, Note("second"));
    go->GetComponent<TovTweenObjManager>()->StopCurrent(true);
    Step(12, kQuarter);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "later"}));
    EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
}

TEST_F(TovTweenTransformTest, StopKeepsTheEntryWhichRestartsOnTheNextRequest) {
    TovTweenTransform::TovMoveLocal(t, {4, 0, 0}, Note("first"));
    auto* manager = go->GetComponent<TovTweenObjManager>();
    // Stop halts the head entry but leaves it queued, where StopCurrent drops it and starts the
    // next. With false there is no callback, so first is logged once, by its second run.
    manager->Stop(false);
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_EQ(manager->QueuedCount(), 1u);
    Step(1, kQuarter);
    EXPECT_EQ(MotionComponents(), 0);
    // This request finds a stopped queue and starts its head: first runs again from x = 1, and
    // second waits behind it.
    TovTweenTransform::TovMoveLocal(t, {4, 4, 0}, Note("second"));
    Step(12, kQuarter);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TovTweenTransformTest, DeactivatingMidMotionDoesNotBlockTheQueue) {
    TovTweenTransform::TovMoveLocal(t, {4, 0, 0}, Note("first"));
    Step(1, kQuarter);
    go->SetActive(false);                                       // the engine ends the object's routines
    // The move's routine has ended without reporting completion. A manager that kept waiting for
    // that report would never reach this scaling.
    TovTweenTransform::TovScale(t, {2, 2, 2}, Note("second"));  // requested while hidden
    Step(3, kQuarter);
    EXPECT_FLOAT_EQ(t->localPosition().x, 2.0f);
    EXPECT_TRUE(log.empty());
    go->SetActive(true);  // the cut-off motion resumes from where it is, then the rest
    Step(12, kQuarter);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(t->localPosition(), Vector3(4, 0, 0));
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
}

// ---- rectangle transforms ----

class TovTweenRectTest : public TovTweenTransformTest {
protected:
    // The base constructor has already created go and run its frame. Both rt and t belong to that
    // object, so a test can check one while tweening through the other.
    TovTweenRectTest() { rt = go->AddComponent<engine::RectTransform>(); }
    engine::RectTransform* rt = nullptr;
};

TEST_F(TovTweenRectTest, ScaleChangesTheSizeDeltaNotTheScale) {
    rt->SetSizeDelta({100, 50});
    TovTweenTransform::TovScale(rt, Vector2{200, 150}, Note("done"));
    Step(5, kQuarter);
    EXPECT_EQ(rt->sizeDelta(), Vector2(200, 150));
    EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(log, std::vector<std::string>{"done"});
}

TEST_F(TovTweenRectTest, LocalMoveChangesTheAnchoredPosition) {
    rt->SetAnchoredPosition({10, 20});
    TovTweenTransform::TovMoveLocal(rt, Vector2{50, -20}, 1.0f, E::QuadIn);
    // QuadIn at 0.25 is 0.0625, so the request's own step takes x from 10 to 12.5.
    EXPECT_NEAR(rt->anchoredPosition().x, 10 + 40 * 0.0625f, 1e-4);
    Step(4, kQuarter);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(50, -20));
}

TEST_F(TovTweenRectTest, ShakeIgnoresItsEaseArgument) {
    rt->SetAnchoredPosition({5, 5});
    auto run = [&](E ease) {
        Step(1, 0.02f);  // the first step advances by the last frame's time
        // Seeding just before the request gives both runs the same random numbers from the first
        // step on; otherwise their paths could not be compared for equality.
        engine::Random::InitState(7);
        std::vector<Vector2> path;
        TovTweenTransform::TovShake(rt, Axis::Horizontal, 1.0f, ease, 10.0f, Note("done"));
        // Sixty frames are 1.2 s, longer than the shake, so each run is over before the next
        // begins. The first point stored is the one left by the request itself.
        for (int i = 0; i < 60; ++i) {
            path.push_back(rt->anchoredPosition());
            Step(1, 0.02f);
        }
        return path;
    };
    std::vector<Vector2> linear = run(E::LinearNone);
    std::vector<Vector2> bounce = run(E::BounceOut);
    EXPECT_EQ(linear, bounce);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(5, 5));
    for (const Vector2& p : linear) {
        EXPECT_EQ(p.y, 5.0f);
        EXPECT_LE(std::abs(p.x - 5.0f), 10.0f);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"done", "done"}));
}

// ---- demonstration components and registration ----

TEST_F(TovTweenTransformTest, TestingComponentRunsItsChosenMotionByMessage) {
    // Must come first, because the component below is added by its class name. The static_cast
    // does not check the type; it only passes a null on to the assertion.
    Tov::Base::Tween::RegisterFrameworkTweenClasses();
    auto* demo = static_cast<Tov::Base::Tween::TovTweenTransformTesting*>(
        go->AddComponent("TovTweenTransformTesting"));
    ASSERT_NE(demo, nullptr);
    demo->testType = Tov::Base::Tween::TovTweenTransformTesting::TestType::SCALE;
    demo->testValue = {2, 2, 2};
    Step(1, kQuarter);  // Start takes the transform
    // The method is called by name, and only after the Step that runs Start.
    go->SendMessage("RunTest");
    Step(5, kQuarter);
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    EXPECT_NE(go->AddComponent("TovTweenObjManager"), nullptr);
}

TEST_F(TovTweenRectTest, RectTestingComponentMovesLocallyAndStops) {
    auto* demo = go->AddComponent<Tov::Base::Tween::TovTweenRectTransformTesting>();
    demo->testValue = {40, 0, 0};
    demo->testDuration = 2.0f;
    Step(1, kQuarter);
    demo->RunTest();
    // Queues a second motion to the same target. A frame is 0.25 / 2 = 0.125 of the duration, so
    // the first has x at 5 now and at 10 after the Step.
    demo->RunTest();
    Step(1, kQuarter);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 10.0f);  // 2 steps of 0.125 progress
    demo->StopCurrent();                               // the second starts from here
    // The second motion has taken one step inside StopCurrent, to 10 + 30 * 0.125 = 13.75. Ending
    // it here must leave x there through ten more frames.
    demo->StopAll();
    Step(10, kQuarter);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 13.75f);  // (40 - 10) / 8 from its first step
}

}  // namespace
