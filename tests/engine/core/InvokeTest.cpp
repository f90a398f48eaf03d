/*
 * Checks delayed and repeating calls made by handler name, using a Timer that logs each call with
 * the frame it ran in. Steps of a chosen length move game time, so the expected frame numbers
 * follow from delay, period and step. An optional callback runs inside the call and can schedule,
 * cancel, query or destroy, which is how changes made in the middle of a frame are tested.
 */
#include <gtest/gtest.h>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

Lines& Calls() {
    static Lines calls;
    return calls;
}

class Timer : public Behaviour {
public:
    std::function<void(Timer*, const std::string&)> onCall;
    void Call(const std::string& name) {
        // The frame number is part of the line, so A@5 means A ran in the fifth frame; the
        // fixture's tests count frames from 1. Logging comes before the callback, so a callback
        // that destroys the timer still leaves its line.
        Calls().push_back(name + "@" + std::to_string(Time::frameCount()));
        if (onCall)
            onCall(this, name);
    }
    void A() { Call("A"); }
    void B() { Call("B"); }
    void C() { Call("C"); }
    // Invoke takes a string, so a method has to be registered under that name to be found.
    static void describe(ClassBuilder<Timer>& b) {
        b.Handler("A", &Timer::A).Handler("B", &Timer::B).Handler("C", &Timer::C);
    }
};

class InvokeTest : public WorldTest {
protected:
    // The log is static and would otherwise carry lines over from the previous test.
    InvokeTest() {
        Calls().clear();
        ClassRegistry::Register<Timer>("Timer");
        timer = GameObject::Create("T")->AddComponent<Timer>();
    }
    Timer* timer;
};

TEST_F(InvokeTest, FiresOnTheFirstFrameAtOrPastItsTimeInScaledTime) {
    timer->Invoke("A", 0.1f);  // at time 0: due at 0.1
    // Four steps reach 0.08, short of 0.1; the fifth reaches it, hence A@5.
    Step(4, 0.02f);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(timer->IsInvoking("A"));
    Step(1, 0.02f);
    EXPECT_EQ(Calls(), (Lines{"A@5"}));
    EXPECT_FALSE(timer->IsInvoking());
    // With a scale of 0 the ten steps add no game time, so B never reaches its 0.02 and the log
    // keeps its single line.
    Time::SetTimeScale(0);
    timer->Invoke("B", 0.02f);
    Step(10, 0.02f);
    EXPECT_EQ(Calls().size(), 1u) << "paused game time holds delayed calls";
}

// A zero delay set from inside a delayed call waits for the next frame, so a chain of such calls
// moves one link per frame instead of running out within one.
TEST_F(InvokeTest, AnInvokeScheduledInsideAnInvokeFiresNextFrame) {
    timer->onCall = [](Timer* t, const std::string& name) {
        if (name == "A")
            t->Invoke("B", 0);
    };
    timer->Invoke("A", 0);
    Step();
    EXPECT_EQ(Calls(), (Lines{"A@1"}));
    Step();
    EXPECT_EQ(Calls(), (Lines{"A@1", "B@2"}));
}

struct CancelCase {
    const char* name;
    std::function<void(Timer*, const std::string&)> onCall;
    Lines expected;  // after 3 frames of 0.02 s
};

class CancelInsideTest : public InvokeTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelInsideTest, ACancelInsideACallbackTakesEffect) {
    timer->onCall = GetParam().onCall;
    // A and B are both due in the first frame; C repeats every frame.
    timer->Invoke("A", 0);
    timer->Invoke("B", 0);
    // With a period equal to the step, C is due in frames 1, 2 and 3, and being scheduled last it
    // comes after A and B in frame 1.
    timer->InvokeRepeating("C", 0, 0.02f);
    Step(3, 0.02f);
    EXPECT_EQ(Calls(), GetParam().expected);
}

// In CancelOtherDueThisFrame B is already due when A cancels it, yet it must not run.
// RepeatingCancelsItself cancels C during its own first call, which must also stop the repeats in
// frames 2 and 3. DestroyOwnerInside destroys just the component, and its pending B and C go with
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CancelInsideTest,
    ::testing::Values(CancelCase{"NoCancel", nullptr, {"A@1", "B@1", "C@1", "C@2", "C@3"}},
                      CancelCase{"CancelOtherDueThisFrame",
                                 [](Timer* t, const std::string& n) {
                                     if (n == "A")
                                         t->CancelInvoke("B");
                                 },
                                 {"A@1", "C@1", "C@2", "C@3"}},
                      CancelCase{"RepeatingCancelsItself",
                                 [](Timer* t, const std::string& n) {
                                     if (n == "C")
                                         t->CancelInvoke("C");
                                 },
                                 {"A@1", "B@1", "C@1"}},
                      CancelCase{"CancelAll",
                                 [](Timer* t, const std::string& n) {
                                     if (n == "A")
                                         t->CancelInvoke();
                                 },
                                 {"A@1"}},
                      CancelCase{"DestroyOwnerInside",
                                 [](Timer* t, const std::string& n) {
                                     if (n == "A")
                                         DestroyImmediate(t);
                                 },
                                 {"A@1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InvokeTest, IsInvokingInsideItsOwnCall) {
    std::vector<bool> seen;
    timer->onCall = [&](Timer* t, const std::string& n) { seen.push_back(t->IsInvoking(n)); };
    timer->Invoke("A", 0);
    timer->InvokeRepeating("B", 0, 1);
    Step();
    EXPECT_EQ(seen, (std::vector<bool>{false, true})) << "a one-shot is spent, a repeating one stays";
}

TEST_F(InvokeTest, DelayedCallsDieWithTheirComponentButRunWhileDisabled) {
    Timer* other = GameObject::Create("O")->AddComponent<Timer>();
    other->Invoke("A", 0.02f);
    other->SetEnabled(false);
    timer->Invoke("B", 0.04f);
    // The deferred destroy takes effect in frame 1, before B falls due in frame 2. The disabled
    // timer still makes its call at 0.02.
    Destroy(timer);
    Step(3, 0.02f);
    EXPECT_EQ(Calls(), (Lines{"A@1"}));
}

TEST_F(InvokeTest, UnknownHandlerLogsAndIsDropped) {
    timer->InvokeRepeating("Nope", 0, 0.02f);
    // The entry would come due repeatedly, so a single error shows that it is dropped at the first
    // failed lookup.
    Step(3);
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
    EXPECT_FALSE(timer->IsInvoking());
}

TEST_F(InvokeTest, RepeatingKeepsItsRhythmInScaledTime) {
    timer->InvokeRepeating("A", 0.05f, 0.1f);
    Step(30, 0.01f);  // t = 0.01 .. 0.30: calls at 0.05, 0.15, 0.25
    EXPECT_EQ(Calls(), (Lines{"A@5", "A@15", "A@25"}));
}

// A very long frame makes one call of a repeating delayed call; the calls it jumped over
// are dropped, not made up one a frame, and the rhythm keeps its phase.
TEST_F(InvokeTest, ARepeatingCallMakesOneCallInAVeryLongFrameWithoutCatchingUp) {
    timer->InvokeRepeating("A", 0.1f, 0.1f);
    Step(1, 1.0f);  // t = 1.0: ten periods at once
    EXPECT_EQ(Calls(), (Lines{"A@1"}));
    Step(4, 0.02f);  // t = 1.08: the next is due at 1.1
    EXPECT_EQ(Calls(), (Lines{"A@1"}));
    // The fifth short step brings the time from 1.0 to 1.1, in frame 6.
    Step(1, 0.02f);
    EXPECT_EQ(Calls(), (Lines{"A@1", "A@6"}));
}

}  // namespace
