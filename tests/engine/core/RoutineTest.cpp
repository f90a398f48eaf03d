/*
 * Tests coroutines started on a Behaviour by recording which part of a routine ran in which frame.
 * Runner's routines write lines stamped with the frame number around their waits; the tests start
 * them, step the world and compare the trace. Guard counts live coroutine frames, which shows when
 * a finished or stopped routine is freed. One parameterised test runs the same body over several
 * ways for the owner to die or go inactive.
 */
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

Lines& Trace() {
    static Lines t;
    return t;
}
void Note(const std::string& s) {
    // The stamp ties each line to a frame: "frames0" noted in frame 1 becomes "frames0@1".
    Trace().push_back(s + "@" + std::to_string(Time::frameCount()));
}

// Counts live frames of a routine: its destructor runs when the frame is destroyed.
struct Guard {
    // Points into the Runner, whose memory therefore has to outlast the coroutine frame holding
    // the guard.
    int* alive;
    explicit Guard(int* a) : alive(a) { ++*alive; }
    ~Guard() { --*alive; }
};

class Runner : public Behaviour {
public:
    int alive = 0;
    bool flag = false;
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }

    Routine Frames(int n) {
        // As a local it lives in the coroutine frame, so destroying a suspended routine lowers the
        // count just as running to the end does.
        Guard g(&alive);
        // n waits make n + 1 segments: Frames(2) notes frames0, frames1 and frames.end.
        for (int i = 0; i < n; ++i) {
            Note("frames" + std::to_string(i));
            co_await NextFrame{};
        }
        Note("frames.end");
    }
    Routine Wait(float s) {
        Note("wait.begin");
        co_await Seconds{s};
        Note("wait.end");
    }
    Routine WaitReal(float s) {
        co_await RealSeconds{s};
        Note("real.end");
    }
    Routine AtEnd() {
        co_await EndOfFrame{};
        Note("end");
        co_await EndOfFrame{};
        Note("end2");
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate{};
        Note("fixed");
    }
    Routine UntilFlag() {
        // The lambda reads flag through this each time it is checked, so the Runner must stay
        // alive as long as the wait.
        co_await Until{[this] { return flag; }};
        Note("until");
    }
    Routine WhileFlag() {
        co_await While{[this] { return flag; }};
        Note("while");
    }
    Routine Inner() {
        Note("inner.begin");
        co_await NextFrame{};
        Note("inner.end");
    }
    Routine Outer() {
        Note("outer.begin");
        co_await Inner();
        Note("outer.end");
    }
    Routine Named(const Value& v) {
        // Read before the first wait, because a coroutine stores a reference parameter as a
        // reference and the argument may be gone after it suspends.
        Note("named" + std::to_string(v.AsInt()));
        co_await NextFrame{};
        Note("named.end");
    }
    Routine Throws() {
        // The wait puts the throw in a later resume by the frame loop, not inside StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
    static void describe(ClassBuilder<Runner>& b) { b.RoutineHandler("Named", &Runner::Named); }
};

class RoutineTest : public WorldTest {
protected:
    RoutineTest() {
        Trace().clear();
        ClassRegistry::Register<Runner>("Runner");
        // No step is taken here, so tests begin at frame 0, before the runner's first Update.
        go = GameObject::Create("R");
        runner = go->AddComponent<Runner>();
    }
    Lines Without(const std::string& prefix) {
        Lines out;
        for (auto& t : Trace())
            if (t.rfind(prefix, 0) != 0)
                out.push_back(t);
        return out;
    }
    Lines RoutineLines() {
        Lines out;
        // Both names are tested because the match is at the start only: "LateUpdate" does not
        // begin with "Update".
        for (auto& t : Trace())
            if (t.rfind("Update", 0) != 0 && t.rfind("LateUpdate", 0) != 0)
                out.push_back(t);
        return out;
    }
    GameObject* go;
    Runner* runner;
};

TEST_F(RoutineTest, FirstSegmentRunsInsideStartCoroutineThenOncePerFrameAfterUpdate) {
    Step();  // frame 1: Start and the first Update
    // Gets the first Update out of the way, so the next line in the trace can only come from
    // StartCoroutine itself.
    runner->StartCoroutine(runner->Frames(2));
    EXPECT_EQ(Trace(), (Lines{"Update@1", "LateUpdate@1", "frames0@1"}));
    Step(3);
    EXPECT_EQ(Trace(),
              (Lines{"Update@1", "LateUpdate@1", "frames0@1", "Update@2", "frames1@2", "LateUpdate@2",
                     "Update@3", "frames.end@3", "LateUpdate@3", "Update@4", "LateUpdate@4"}));
    EXPECT_EQ(runner->alive, 0);
}

TEST_F(RoutineTest, SecondsAreScaledAndRealSecondsAreNot) {
    Time::SetTimeScale(0.5f);
    runner->StartCoroutine(runner->Wait(0.1f));
    runner->StartCoroutine(runner->WaitReal(0.1f));
    // Five steps of 0.02 s make 0.1 s of real time but only 0.05 s at half scale. The scaled wait
    // therefore needs ten steps.
    Step(5, 0.02f);
    EXPECT_EQ(RoutineLines(), (Lines{"wait.begin@0", "real.end@5"}));
    Step(5, 0.02f);
    EXPECT_EQ(RoutineLines(), (Lines{"wait.begin@0", "real.end@5", "wait.end@10"}));
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdateEachFrame) {
    Step();
    Trace().clear();
    runner->StartCoroutine(runner->AtEnd());
    Step(2);
    // A routine that waits for the end of the frame from within that same phase resumes in the
    // next frame, not again in this one.
    EXPECT_EQ(Trace(), (Lines{"Update@2", "LateUpdate@2", "end@2", "Update@3", "LateUpdate@3", "end2@3"}));
}

TEST_F(RoutineTest, WaitForFixedUpdateResumesAfterTheNextFixedStep) {
    runner->StartCoroutine(runner->Fixed());
    // Two steps of 0.01 s together bring one fixed step, hence the resume in frame 2 and not in
    // frame 1.
    world.Step(0.01f);  // no fixed step yet
    EXPECT_TRUE(RoutineLines().empty());
    world.Step(0.01f);
    EXPECT_EQ(RoutineLines(), (Lines{"fixed@2"}));
}

TEST_F(RoutineTest, PredicatesAreCheckedEachFrame) {
    runner->flag = true;
    runner->StartCoroutine(runner->UntilFlag());  // holds already: no wait
    runner->StartCoroutine(runner->WhileFlag());
    EXPECT_EQ(RoutineLines(), (Lines{"until@0"}));
    Step(2);
    // Cleared after frame 2, so the next check of the predicate, in frame 3, lets the routine go
    // on.
    runner->flag = false;
    Step();
    EXPECT_EQ(RoutineLines(), (Lines{"until@0", "while@3"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    runner->StartCoroutine(runner->Outer());
    EXPECT_EQ(RoutineLines(), (Lines{"outer.begin@0", "inner.begin@0"}));
    Step();
    // The outer routine continues in the same frame in which the inner one ends; returning costs
    // no extra frame.
    EXPECT_EQ(RoutineLines(), (Lines{"outer.begin@0", "inner.begin@0", "inner.end@1", "outer.end@1"}));
}

TEST_F(RoutineTest, StartByNameWithAnArgumentAndStopByName) {
    runner->StartCoroutine("Named", 4);
    EXPECT_EQ(RoutineLines(), (Lines{"named4@0"}));
    // Stopped while still waiting, so "named.end" must not appear in the steps that follow.
    runner->StopCoroutine("Named");
    Step(2);
    EXPECT_EQ(RoutineLines(), (Lines{"named4@0"}));
    EXPECT_FALSE(runner->StartCoroutine("Missing"));
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
}

TEST_F(RoutineTest, StopOneOrAll) {
    // Five waits keep both routines suspended for the whole test, so the count can fall only by
    // stopping them.
    RoutineHandle a = runner->StartCoroutine(runner->Frames(5));
    runner->StartCoroutine(runner->Frames(5));
    EXPECT_EQ(runner->alive, 2);
    runner->StopCoroutine(a);
    EXPECT_EQ(runner->alive, 1) << "a stopped routine's frame is freed at once";
    runner->StopAllCoroutines();
    EXPECT_EQ(runner->alive, 0);
}

struct OwnerCase {
    const char* name;
    // Gets both the object and the component, since some cases act on one and some on the other.
    std::function<void(GameObject*, Runner*)> act;
    bool deferred;  // a deferred Destroy leaves the owner alive (and resuming) to the frame's end
};

class OwnerDiesTest : public RoutineTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(OwnerDiesTest, ARoutineWhoseOwnerDiesOrDeactivatesMidWaitNeverResumes) {
    runner->StartCoroutine(runner->Frames(10));
    Step(2);
    // Three lines by now: frames0, frames1 and frames2. After the next step a deferred case has
    // four and the others still three.
    size_t before = RoutineLines().size();
    Ref<GameObject> goRef = go;
    GetParam().act(go, runner);
    Step();
    EXPECT_EQ(RoutineLines().size(), before + (GetParam().deferred ? 1 : 0));
    before = RoutineLines().size();
    Step(3);
    // Where the object survived, it is switched on again from the root down, which also covers the
    // inactive parent. Reactivation must not bring the routine back.
    if (goRef)
        goRef->transform()->root()->gameObject()->SetActive(true), goRef->SetActive(true);
    Step(2);
    EXPECT_EQ(RoutineLines().size(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnerDiesTest,
    ::testing::Values(OwnerCase{"Destroy", [](GameObject* g, Runner*) { Destroy(g); }, true},
                      OwnerCase{"DestroyComponent", [](GameObject*, Runner* r) { Destroy(r); }, true},
                      OwnerCase{"DestroyImmediate", [](GameObject* g, Runner*) { DestroyImmediate(g); },
                                false},
                      OwnerCase{"Deactivate", [](GameObject* g, Runner*) { g->SetActive(false); }, false},
                      OwnerCase{"DeactivateParent",
                                [](GameObject* g, Runner*) {
                                    GameObject* p = GameObject::Create("P");
                                    // Parented first and then hidden through p, so g goes inactive
                                    // without its own flag being changed.
                                    g->transform()->SetParent(p->transform());
                                    p->SetActive(false);
                                },
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, DisablingTheBehaviourDoesNotStopItsRoutines) {
    runner->StartCoroutine(runner->Frames(2));
    // Only Update calls depend on the enabled flag; the routine still runs through both waits to
    // its end in frame 2.
    runner->SetEnabled(false);
    Step(3);
    EXPECT_EQ(RoutineLines(), (Lines{"frames0@0", "frames1@1", "frames.end@2"}));
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    go->SetActive(false);
    EXPECT_FALSE(runner->StartCoroutine(runner->Frames(1)));
    EXPECT_TRUE(Debug::Contains("is inactive"));
    // The refused routine was already created by the call to Frames, so its coroutine frame must
    // not be left alive.
    EXPECT_EQ(runner->alive, 0);
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnerStopsAtItsNextWait) {
    struct Suicidal : Behaviour {
        int after = 0;
        Routine Run() {
            // Runs in the first segment, inside StartCoroutine, so ref already reads as none when
            // that call returns.
            DestroyImmediate(gameObject());
            co_await NextFrame{};
            // Reaching this would write to an object that has been destroyed.
            after++;
        }
    };
    auto* s = GameObject::Create("S")->AddComponent<Suicidal>();
    Ref<Suicidal> ref = s;
    s->StartCoroutine(s->Run());
    EXPECT_FALSE(ref);
    Step(2);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithALogLine) {
    runner->StartCoroutine(runner->Throws());
    // Steps past the throw, so the count of 1 also shows that the failed routine is not resumed
    // and logged again.
    Step(3);
    EXPECT_TRUE(Debug::Contains("routine failed"));
    EXPECT_EQ(Debug::Count(LogType::Exception), 1);
}

}  // namespace
