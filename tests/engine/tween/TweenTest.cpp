/*
 * Checks tweens from launch to removal. A test starts a tween with a table of keys and values,
 * steps whole frames of a chosen length, and reads the object's pose, its colour or the handler
 * calls it received. Most targets come from MakeTarget, which gives them a known pose and a
 * Recorder for handlers called by name. The first group runs many tween kinds through one table;
 * later tests cover timing, loops, handlers, stopping and objects destroyed along the way.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderClasses.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

// Receives the tween handlers by name and writes down what arrived.
class Recorder : public Behaviour {
public:
    std::vector<std::string> calls;
    // Grows together with calls, so args[i] is what arrived with calls[i].
    std::vector<Value> args;
    float lastValue = 0;
    // Runs inside the Done handler, which lets a test stop tweens or destroy objects while a tween
    // is still completing.
    std::function<void()> onDone;

    void OnValue(const Value& v) {
        lastValue = v.AsFloat();
        args.push_back(v);
        calls.push_back("OnValue");
    }
    void Done(const Value& v) {
        calls.push_back("Done");
        args.push_back(v);
        // Comes last because the callback may destroy the object that owns this component. No
        // member may be used after it.
        if (onDone)
            onDone();
    }
    void Started(const Value& v) {
        calls.push_back("Started");
        args.push_back(v);
    }
    void Updated(const Value& v) {
        calls.push_back("Updated");
        args.push_back(v);
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }

    // Handlers are looked up by these strings, so a new handler method has to be added here before
    // a tween can name it.
    static void describe(ClassBuilder<Recorder>& b) {
        b.Handler("OnValue", &Recorder::OnValue)
            .Handler("Done", &Recorder::Done)
            .Handler("Started", &Recorder::Started)
            .Handler("Updated", &Recorder::Updated);
    }
};

class TweenTest : public WorldTest {
protected:
    TweenTest() {
        RegisterRenderClasses();
        ClassRegistry::Register<Recorder>("TweenRecorder");
        // A fixed seed makes the shake test take the same path on each run.
        Random::InitState(7);
    }

    // Starts at (1, 2, 3), with a different value on each axis so that mixed-up axes show. The
    // colour is white, which gives the colour and fade cases a start of 1.
    GameObject* MakeTarget(const std::string& name = "Target") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetLocalPosition({1, 2, 3});
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(Material::Create("Diffuse"));
        r->material()->SetColor(Color::white());
        // Overwritten by each call: with two targets, this points to the Recorder of the later
        // one.
        recorder = go->AddComponent<Recorder>();
        return go;
    }

    Recorder* recorder = nullptr;
};

// Needs a MeshRenderer with a material, as on the objects from MakeTarget; nothing is checked for
// null.
Color ColorOf(GameObject* go) {
    return go->GetComponent<MeshRenderer>()->material()->color();
}

// One tween kind: how to launch it, which number to watch, and what that number must be at launch,
// after half a second and after a full second.
struct KindCase {
    const char* name;
    std::function<void(GameObject*)> launch;
    std::function<float(GameObject*, Recorder*)> probe;
    float at0, atHalf, at1;
};

float PosX(GameObject* g, Recorder*) {
    // The table's targets have no parent, so local and world position agree.
    return g->transform()->localPosition().x;
}
float PosY(GameObject* g, Recorder*) {
    return g->transform()->localPosition().y;
}
float ScaleX(GameObject* g, Recorder*) {
    return g->transform()->localScale().x;
}
float Yaw(GameObject* g, Recorder*) {
    return g->transform()->eulerAngles().y;
}

// Every kind over one second, read at 0, 0.5 and 1 s; the middle value follows the ease.
const std::vector<KindCase>& KindCases() {
    static const std::vector<KindCase> cases = {
        {"MoveTo",
         [](GameObject* g) {
             // 1 + 10 * 0.25 = 3.5 at half time. The ease is given by name here and as an enum
             // value in the next case.
             Tween::MoveTo(g, {{"position", Vector3(11, 2, 3)}, {"time", 1.0f}, {"easetype", "easeInQuad"}});
         },
         PosX, 1, 3.5f, 11},
        {"MoveBy",
         [](GameObject* g) {
             // The amount is an offset from the start: the end is 1 + 4 = 5, and the middle is 1 +
             // 4 * 0.75 = 4.
             Tween::MoveBy(
                 g, {{"amount", Vector3(4, 0, 0)}, {"time", 1.0f}, {"easetype", EaseType::easeOutQuad}});
         },
         PosX, 1, 4, 5},
        {"MoveFrom",
         [](GameObject* g) {
             // The "From" kinds run backwards: the object jumps to the given position and returns
             // to where it was. The middle of -9 and 1 is -4.
             Tween::MoveFrom(g, {{"position", Vector3(-9, 2, 3)}, {"time", 1.0f}});
         },
         PosX, -9, -4, 1},
        {"MoveAdd",
         [](GameObject* g) {
             Tween::MoveAdd(g, {{"amount", Vector3(0, 8, 0)}, {"time", 1.0f}, {"easetype", "easeincubic"}});
         },
         PosY, 2, 3, 10},
        {"ScaleTo",
         [](GameObject* g) {
             Tween::ScaleTo(g, {{"scale", Vector3(3, 3, 3)}, {"time", 1.0f}, {"easetype", "easeOutCubic"}});
         },
         ScaleX, 1, 2.75f, 3},
        {"ScaleBy",
         [](GameObject* g) {
             // ScaleBy multiplies the start scale, so 1 becomes 1 * 4 = 4 and not 5.
             Tween::ScaleBy(g, {{"amount", Vector3(4, 4, 4)}, {"time", 1.0f}});
         },
         ScaleX, 1, 2.5f, 4},
        {"ScaleFrom",
         [](GameObject* g) {
             Tween::ScaleFrom(g, {{"scale", Vector3(0, 0, 0)}, {"time", 1.0f}});
         },
         ScaleX, 0, 0.5f, 1},
        {"ScaleAdd",
         [](GameObject* g) {
             // ScaleAdd adds instead: the end is 1 + 2 = 3, and the middle is 1 + 2 * 0.0625 =
             // 1.125.
             Tween::ScaleAdd(g, {{"amount", Vector3(2, 0, 0)}, {"time", 1.0f}, {"easetype", "easeInQuart"}});
         },
         ScaleX, 1, 1.125f, 3},
        {"RotateTo",
         [](GameObject* g) {
             Tween::RotateTo(g, {{"rotation", Vector3(0, 90, 0)}, {"time", 1.0f}});
         },
         Yaw, 0, 45, 90},
        {"RotateBy",
         [](GameObject* g) {
             // The amount counts full turns: 0.25 * 360 = 90 degrees. RotateAdd below takes
             // degrees.
             Tween::RotateBy(g, {{"amount", Vector3(0, 0.25f, 0)}, {"time", 1.0f}});
         },
         Yaw, 0, 45, 90},
        {"RotateFrom",
         [](GameObject* g) {
             Tween::RotateFrom(g, {{"rotation", Vector3(0, 80, 0)}, {"time", 1.0f}});
         },
         Yaw, 80, 40, 0},
        {"RotateAdd",
         [](GameObject* g) {
             Tween::RotateAdd(g,
                              {{"amount", Vector3(0, 60, 0)}, {"time", 1.0f}, {"easetype", "easeInOutQuad"}});
         },
         Yaw, 0, 30, 60},
        {"ColorTo",
         [](GameObject* g) {
             Tween::ColorTo(g, {{"color", Color(0, 0, 0, 1)}, {"time", 1.0f}});
         },
         [](GameObject* g, Recorder*) { return ColorOf(g).r; }, 1, 0.5f, 0},
        {"FadeTo",
         [](GameObject* g) {
             // Alpha falls from 1, so the middle is 1 - 0.29289322 = 0.70710678.
             Tween::FadeTo(g, {{"alpha", 0.0f}, {"time", 1.0f}, {"easetype", "easeInSine"}});
         },
         [](GameObject* g, Recorder*) { return ColorOf(g).a; }, 1, 0.70710678f, 0},
        {"ValueTo",
         [](GameObject* g) {
             // A value tween changes nothing on the object itself; its result is visible only
             // through the onupdate handler.
             Tween::ValueTo(g, {{"from", 0.0f},
                                {"to", 10.0f},
                                {"time", 1.0f},
                                {"easetype", "easeOutSine"},
                                {"onupdate", "OnValue"}});
         },
         [](GameObject*, Recorder* r) { return r->lastValue; }, 0, 7.0710678f, 10},
        {"PunchPosition",
         [](GameObject* g) {
             // The amount scales the punch curve, which is slightly negative at half time: 1 - 2 *
             // 0.0270633. At the end the object is back at 1.
             Tween::PunchPosition(g, {{"amount", Vector3(2, 0, 0)}, {"time", 1.0f}});
         },
         PosX, 1, 1 - 2 * 0.0270633f, 1},
        {"PunchScale",
         [](GameObject* g) {
             Tween::PunchScale(g, {{"amount", Vector3(1, 0, 0)}, {"time", 1.0f}});
         },
         ScaleX, 1, 1 - 0.0270633f, 1},
    };
    return cases;
}

class TweenKindTest : public TweenTest, public testing::WithParamInterface<KindCase> {};

TEST_P(TweenKindTest, EaseAtStartMiddleAndEnd) {
    const KindCase& c = GetParam();
    GameObject* go = MakeTarget();
    c.launch(go);
    // Read before any frame has run, so the "From" kinds must place the object during the launch
    // call.
    EXPECT_NEAR(c.probe(go, recorder), c.at0, 1e-4f) << "at 0";
    Step(1, 0.5f);
    EXPECT_NEAR(c.probe(go, recorder), c.atHalf, 1e-3f) << "at 0.5";
    Step(1, 0.5f);
    EXPECT_NEAR(c.probe(go, recorder), c.at1, 1e-4f) << "at 1";
    // A finished tween is removed in the frame that ends it.
    EXPECT_EQ(Tween::Count(go), 0);
    Step(3, 0.5f);
    EXPECT_NEAR(c.probe(go, recorder), c.at1, 1e-4f) << "stays at the end";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TweenKindTest, testing::ValuesIn(KindCases()),
                         [](const testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TweenTest, ShakeStaysWithinAmountAndEndsAtStart) {
    GameObject* go = MakeTarget();
    Tween::ShakePosition(go, {{"amount", Vector3(1, 0.5f, 0)}, {"time", 1.0f}});
    bool moved = false;
    // Nine frames of 0.1 s stop short of the end at 1 s; the frame of 0.2 s further down crosses
    // it.
    for (int i = 0; i < 9; ++i) {
        Step(1, 0.1f);
        const Vector3 p = go->transform()->localPosition();
        EXPECT_LE(std::abs(p.x - 1), 1.0f);
        EXPECT_LE(std::abs(p.y - 2), 0.5f);
        // An amount of 0 on an axis must leave that axis exactly alone.
        EXPECT_EQ(p.z, 3);
        moved = moved || p.x != 1;
    }
    // Without this check, a shake that never moved the object would pass the limits above.
    EXPECT_TRUE(moved);
    Step(1, 0.2f);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));
}

TEST_F(TweenTest, JumpPastTheEndLandsExactlyAndCompletesOnce) {
    GameObject* go = MakeTarget();
    // None of these numbers has an exact binary form. The exact comparison below therefore needs
    // the end value itself, not start plus difference with its rounding.
    const Vector3 end(0.1f, 0.7f, -3.3f);
    Tween::MoveTo(
        go, {{"position", end}, {"time", 1.0f}, {"easetype", "easeOutElastic"}, {"oncomplete", "Done"}});
    Step(1, 0.25f);
    // One frame far longer than the tween must neither overshoot nor repeat the completion.
    Step(1, 50.0f);
    EXPECT_EQ(go->transform()->position(), end);
    EXPECT_EQ(recorder->Count("Done"), 1);
    Step(5, 1.0f);
    EXPECT_EQ(recorder->Count("Done"), 1);
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, KeysIgnoreCase) {
    GameObject* go = MakeTarget();
    GameObject* other = GameObject::Create("Other");
    auto* otherRecorder = other->AddComponent<Recorder>();
    Tween::MoveTo(go, {{"Position", Vector3(5, 2, 3)},
                       {"TIME", 2.0f},
                       {"EaseType", "LINEAR"},
                       {"onComplete", "Done"},
                       {"onCompleteTarget", other},
                       {"OnCompleteParams", 42}});
    Step(1, 1.0f);
    // With time 2, one second is half way: (1 + 5) / 2 = 3.
    EXPECT_NEAR(go->transform()->position().x, 3.0f, 1e-5f) << "time 2 was read";
    Step(1, 1.0f);
    ASSERT_EQ(otherRecorder->calls, std::vector<std::string>{"Done"});
    EXPECT_EQ(otherRecorder->args[0].AsInt(), 42);
    EXPECT_TRUE(recorder->calls.empty()) << "completion went to the named target only";
}

TEST_F(TweenTest, HandlersByNameWithParamsOnTheTweenedObjectByDefault) {
    GameObject* go = MakeTarget();
    Tween::ScaleTo(go, {{"scale", Vector3(2, 2, 2)},
                        {"time", 0.5f},
                        {"onstart", "Started"},
                        {"onstartparams", "s"},
                        {"onupdate", "Updated"},
                        {"onupdateparams", 7},
                        {"oncomplete", "Done"},
                        {"oncompleteparams", Vector3(1, 2, 3)},
                        {"oncompletetarget", Value()}});
    Step(2, 0.25f);
    // The start is reported once, ahead of the first update. In the last frame the update comes
    // before the completion.
    ASSERT_EQ(recorder->calls, (std::vector<std::string>{"Started", "Updated", "Updated", "Done"}));
    EXPECT_EQ(recorder->args[0].AsString(), "s");
    EXPECT_EQ(recorder->args[1].AsInt(), 7);
    EXPECT_EQ(recorder->args[3].AsVector3(), Vector3(1, 2, 3));
}

TEST_F(TweenTest, MissingHandlerIsIgnored) {
    GameObject* go = MakeTarget();
    Tween::MoveTo(go, {{"position", Vector3(0, 0, 0)}, {"time", 0.1f}, {"oncomplete", "NobodyHasThis"}});
    Step(2, 0.1f);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));
    // A name without a matching handler is allowed, and the move itself still has to finish.
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
    GameObject* go = MakeTarget();
    GameObject* watcher = GameObject::Create("Watcher");
    auto* w = watcher->AddComponent<Recorder>();
    // The watcher outlives the moving object, so a call made after the object's death would show
    // up in its Recorder.
    Tween::MoveTo(go, {{"position", Vector3(9, 9, 9)},
                       {"time", 1.0f},
                       {"oncomplete", "Done"},
                       {"oncompletetarget", watcher},
                       {"onupdate", "Updated"},
                       {"onupdatetarget", watcher}});
    Step(1, 0.25f);
    EXPECT_EQ(w->Count("Updated"), 1);
    Destroy(go);
    Step(1, 0.25f);  // destroyed during this frame's flush
    Step(4, 0.25f);
    EXPECT_EQ(w->Count("Done"), 0);
    // The count was already 1 before the Destroy, so this means that no further update arrived.
    EXPECT_LE(w->Count("Updated"), 1);
    EXPECT_EQ(Tween::Count(), 0);
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
}

TEST_F(TweenTest, DestroyedCompletionTargetGetsNothing) {
    GameObject* go = MakeTarget();
    GameObject* watcher = GameObject::Create("Watcher");
    Tween::MoveTo(go, {{"position", Vector3(9, 9, 9)},
                       {"time", 0.5f},
                       {"oncomplete", "Done"},
                       {"oncompletetarget", watcher}});
    // The target dies after launch, while the tween still refers to it. The move goes on and only
    // the handler call is dropped.
    DestroyImmediate(watcher);
    Step(2, 0.5f);
    EXPECT_EQ(go->transform()->position(), Vector3(9, 9, 9));
    EXPECT_EQ(recorder->Count("Done"), 0) << "not redirected to the tweened object";
}

TEST_F(TweenTest, TargetDestroyedByItsOwnUpdateHandler) {
    GameObject* go = MakeTarget();
    // The object is destroyed from inside the completion call, while the tween system is still
    // working on that frame.
    recorder->onDone = [go] { DestroyImmediate(go); };
    Tween::ValueTo(
        go, {{"from", 0.0f}, {"to", 1.0f}, {"time", 0.2f}, {"looptype", "loop"}, {"oncomplete", "Done"}});
    // This second tween on the same object must go too, without touching the destroyed transform.
    Tween::MoveTo(go, {{"position", Vector3(0, 0, 0)}, {"time", 5.0f}});
    // A frame of 0.3 s is longer than the loop of 0.2 s, so the completion comes in this very
    // frame.
    Step(1, 0.3f);
    EXPECT_EQ(Tween::Count(), 0);
    // Later frames must get by without anything left over from the destroyed object.
    Step(3, 0.3f);
}

TEST_F(TweenTest, DelayHoldsThenStartsFromTheCurrentPose) {
    GameObject* go = MakeTarget();
    Tween::MoveTo(go,
                  {{"position", Vector3(11, 2, 3)}, {"time", 1.0f}, {"delay", 1.0f}, {"onstart", "Started"}});
    Step(1, 0.5f);
    go->transform()->SetPosition({5, 2, 3});  // moved during the delay
    Step(1, 0.5f);
    EXPECT_EQ(recorder->Count("Started"), 1);
    // The delay of 1 s has just been used up: the tween counts as started but has not moved
    // anything yet.
    EXPECT_EQ(go->transform()->position().x, 5);
    Step(1, 0.5f);
    // The start was read after the delay: half way from 5 to 11 is 8. A start taken at launch
    // would give 6.
    EXPECT_NEAR(go->transform()->position().x, 8, 1e-5f);
    Step(1, 0.5f);
    EXPECT_EQ(go->transform()->position().x, 11);
}

TEST_F(TweenTest, SpeedWinsOverTime) {
    GameObject* go = MakeTarget();
    Tween::MoveTo(go, {{"position", Vector3(11, 2, 3)}, {"time", 1.0f}, {"speed", 5.0f}});
    Step(1, 1.0f);
    // The distance is 10, so a speed of 5 takes 2 s and one second reaches 6. With the given time
    // the move would already be over.
    EXPECT_NEAR(go->transform()->position().x, 6, 1e-5f);
    Step(1, 1.0f);
    EXPECT_EQ(go->transform()->position().x, 11);
}

TEST_F(TweenTest, TimeZeroEndsAtTheFirstUpdate) {
    GameObject* go = MakeTarget();
    Tween::ValueTo(go, {{"from", Color(1, 0, 0, 0)},
                        {"to", Color(1, 0, 0, 1)},
                        {"time", 0.0f},
                        {"onupdate", "OnValue"},
                        {"oncomplete", "Done"}});
    Step(1, 0.02f);
    // A length of zero leaves no progress to divide out, so the single update carries the end
    // value and is followed by the completion.
    ASSERT_EQ(recorder->calls, (std::vector<std::string>{"OnValue", "Done"}));
    EXPECT_EQ(recorder->args[0].AsColor(), Color(1, 0, 0, 1));
}

TEST_F(TweenTest, ValueToVector3) {
    GameObject* go = MakeTarget();
    Tween::ValueTo(
        go, {{"from", Vector3(0, 0, 0)}, {"to", Vector3(2, 4, 6)}, {"time", 1.0f}, {"onupdate", "OnValue"}});
    Step(1, 0.5f);
    ASSERT_EQ(recorder->args.size(), 1u);
    EXPECT_EQ(recorder->args[0].AsVector3(), Vector3(1, 2, 3));
}

TEST_F(TweenTest, PingPongTurnsAndCompletesEachCycle) {
    GameObject* go = MakeTarget();
    Tween::MoveTo(
        go,
        {{"position", Vector3(5, 2, 3)}, {"time", 1.0f}, {"looptype", "pingPong"}, {"oncomplete", "Done"}});
    Step(1, 1.0f);
    EXPECT_EQ(go->transform()->position().x, 5);
    // On the way back, half a second brings the object from 5 to 3.
    Step(1, 0.5f);
    EXPECT_NEAR(go->transform()->position().x, 3, 1e-5f);
    Step(1, 0.5f);
    EXPECT_EQ(go->transform()->position().x, 1);
    // Each leg counts as a completion: one on arriving at 5, one on returning to 1. The tween
    // itself keeps running.
    EXPECT_EQ(recorder->Count("Done"), 2);
    EXPECT_EQ(Tween::Count(go), 1);
}

TEST_F(TweenTest, LoopRestartsFromTheStart) {
    GameObject* go = MakeTarget();
    Tween::MoveTo(go, {{"position", Vector3(5, 2, 3)}, {"time", 1.0f}, {"looptype", LoopType::loop}});
    Step(1, 1.0f);
    Step(1, 0.25f);
    // The new round starts at 1 again: 1 + 4 * 0.25 = 2. Turning back instead would give 4.
    EXPECT_NEAR(go->transform()->position().x, 2, 1e-5f);
}

TEST_F(TweenTest, SeveralTweensOnOneObject) {
    GameObject* go = MakeTarget();
    Tween::MoveTo(go, {{"position", Vector3(3, 2, 3)}, {"time", 1.0f}});
    Tween::ScaleTo(go, {{"scale", Vector3(3, 3, 3)}, {"time", 1.0f}});
    Tween::RotateTo(go, {{"rotation", Vector3(0, 90, 0)}, {"time", 1.0f}});
    Tween::ValueTo(go, {{"from", 0.0f}, {"to", 1.0f}, {"time", 1.0f}, {"onupdate", "OnValue"}});
    Tween::ValueTo(go, {{"from", 0.0f}, {"to", 1.0f}, {"time", 1.0f}, {"onupdate", "OnValue"}});
    // Tweens of different kinds run side by side on one object, and so do the two value tweens.
    EXPECT_EQ(Tween::Count(go), 5);
    Step(1, 1.0f);
    EXPECT_EQ(go->transform()->position().x, 3);
    EXPECT_EQ(go->transform()->localScale(), Vector3(3, 3, 3));
    EXPECT_NEAR(go->transform()->eulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(recorder->Count("OnValue"), 2) << "value tweens never replace each other";
}

TEST_F(TweenTest, NewerMoveToReplacesRunningOne) {
    GameObject* go = MakeTarget();
    Tween::MoveTo(go, {{"position", Vector3(11, 2, 3)}, {"time", 1.0f}, {"oncomplete", "Done"}});
    Step(1, 0.5f);
    // The first move is at 6 by now, exactly where the second one leads. If the first were still
    // running, the object would go on to 11.
    Tween::MoveTo(go, {{"position", Vector3(6, 2, 3)}, {"time", 1.0f}});
    Step(3, 0.5f);
    EXPECT_EQ(go->transform()->position().x, 6);
    // A replaced tween ends without reporting a completion.
    EXPECT_EQ(recorder->Count("Done"), 0);
}

TEST_F(TweenTest, StopByObjectTypeAndName) {
    GameObject* a = MakeTarget("A");
    GameObject* b = MakeTarget("B");
    Tween::MoveTo(a, {{"position", Vector3(9, 9, 9)}, {"time", 1.0f}});
    Tween::ScaleTo(a, {{"scale", Vector3(2, 2, 2)}, {"time", 1.0f}, {"name", "grow"}});
    Tween::ValueTo(a, {{"from", 0.0f}, {"to", 1.0f}, {"time", 1.0f}});
    Tween::MoveTo(b, {{"position", Vector3(9, 9, 9)}, {"time", 1.0f}, {"name", "grow"}});
    Tween::FadeTo(b, {{"alpha", 0.0f}, {"time", 1.0f}});
    EXPECT_EQ(Tween::Count(), 5);
    // The filter accepts a group such as "move" or "color", and also a full method name such as
    // "FadeTo". A fade belongs to the "color" group.
    EXPECT_EQ(Tween::Count(a, "move"), 1);
    EXPECT_EQ(Tween::Count(b, "color"), 1);
    EXPECT_EQ(Tween::Count(b, "FadeTo"), 1);

    Tween::Stop(a, "MOVE");
    // The scale and the value tween are left.
    EXPECT_EQ(Tween::Count(a), 2);
    // Names work across objects: this ends the scale on A and the move on B, leaving one tween on
    // each.
    Tween::StopByName("grow");
    EXPECT_EQ(Tween::Count(a), 1);
    EXPECT_EQ(Tween::Count(b), 1);
    Tween::Stop(b);
    EXPECT_EQ(Tween::Count(b), 0);
    Step(2, 0.5f);
    // No frame ran before the stop, so the start position must be untouched.
    EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 3)) << "a stopped tween leaves the object alone";
    EXPECT_EQ(b->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(TweenTest, StopFromItsOwnCompletionHandler) {
    GameObject* go = MakeTarget();
    recorder->onDone = [go] {
        // Stops everything on the object, including the tween whose completion is being reported,
        // and then adds a new one. The list of tweens thus changes while it is being worked
        // through.
        Tween::Stop(go);
        Tween::MoveTo(go, {{"position", Vector3(0, 0, 0)}, {"time", 1.0f}});
    };
    Tween::MoveTo(go, {{"position", Vector3(5, 2, 3)}, {"time", 0.5f}, {"oncomplete", "Done"}});
    // Lasts far beyond the frames stepped here, so only the Stop can end it.
    Tween::ScaleTo(go, {{"scale", Vector3(5, 5, 5)}, {"time", 10.0f}});
    Step(1, 0.5f);
    EXPECT_EQ(recorder->Count("Done"), 1);
    EXPECT_EQ(Tween::Count(go), 1) << "the scale tween stopped, the new move waits for the next frame";
    Step(1, 0.5f);
    // The new move starts at 5 and is half way to 0 after half a second.
    EXPECT_NEAR(go->transform()->position().x, 2.5f, 1e-5f);
}

TEST_F(TweenTest, IgnoreTimeScale) {
    GameObject* go = MakeTarget();
    // At scale 0 ordinary game time stands still, so only the tween that ignores the scale can
    // advance.
    Time::SetTimeScale(0);
    Tween::MoveTo(go, {{"position", Vector3(11, 2, 3)}, {"time", 1.0f}, {"ignoretimescale", true}});
    Tween::ScaleTo(go, {{"scale", Vector3(3, 3, 3)}, {"time", 1.0f}});
    Step(1, 0.5f);
    EXPECT_NEAR(go->transform()->position().x, 6, 1e-5f);
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
    // Undoes the zero from above, which was set through a static call and not on the fixture.
    Time::SetTimeScale(1);
}

TEST_F(TweenTest, WaitsWhileInactive) {
    GameObject* go = MakeTarget();
    Tween::MoveTo(go, {{"position", Vector3(11, 2, 3)}, {"time", 1.0f}});
    Step(1, 0.5f);
    go->SetActive(false);
    // Two seconds pass, longer than the whole tween. None of it may count, or the object would
    // jump to the end when it wakes.
    Step(4, 0.5f);
    EXPECT_NEAR(go->transform()->position().x, 6, 1e-5f);
    go->SetActive(true);
    // The remaining half second then finishes the move.
    Step(1, 0.5f);
    EXPECT_EQ(go->transform()->position().x, 11);
}

TEST_F(TweenTest, EaseAsEnumNumberAndUnknownName) {
    GameObject* a = MakeTarget("A");
    GameObject* b = MakeTarget("B");
    Tween::MoveTo(a, {{"position", Vector3(11, 2, 3)},
                      {"time", 1.0f},
                      {"easetype", static_cast<int>(EaseType::easeInQuad)}});
    Tween::MoveTo(b, {{"position", Vector3(11, 2, 3)}, {"time", 1.0f}, {"easetype", "wobbly"}});
    // The unknown name is reported at launch, before any frame has run.
    EXPECT_EQ(Debug::Count(LogType::Warning), 1);
    Step(1, 0.5f);
    // easeInQuad gives 1 + 10 * 0.25 = 3.5, linear 1 + 10 * 0.5 = 6.
    EXPECT_NEAR(a->transform()->position().x, 3.5f, 1e-5f);
    EXPECT_NEAR(b->transform()->position().x, 6.0f, 1e-5f) << "unknown names fall back to linear";
}

TEST_F(TweenTest, DefaultEaseIsLinear) {
    GameObject* go = MakeTarget();
    // The short form takes only position and time, so the ease must come from the default: 1 + 10
    // * 0.25 = 3.5.
    Tween::MoveTo(go, Vector3(11, 2, 3), 1.0f);
    Step(1, 0.25f);
    EXPECT_NEAR(go->transform()->position().x, 3.5f, 1e-5f);
}

// The table the game's typed tween arguments turn into: every key present, targets none.
TEST_F(TweenTest, FullArgumentTableFromTheGame) {
    GameObject* go = MakeTarget();
    // A start other than the default 1 shows that the tween returns to the object's own scale.
    go->transform()->SetLocalScale({2, 2, 2});
    TweenArgs args{{"delay", 0.0f},
                   {"time", 0.25f},
                   {"easetype", EaseType::linear},
                   {"onComplete", "Done"},
                   {"onCompleteTarget", Value()},
                   {"oncompleteparams", "popped"},
                   {"islocal", false},
                   {"amount", Vector3(0, 0, 0)},
                   {"position", Vector3(0, 0, 0)},
                   {"scale", Vector3(0, 0, 0)},
                   {"rotation", Vector3(0, 0, 0)},
                   {"looptype", LoopType::none}};
    // ScaleFrom has to pick out the keys that concern it; position, rotation and amount are
    // present but must have no effect.
    Tween::ScaleFrom(go, args);
    // The object is already at the given scale before the first frame.
    EXPECT_EQ(go->transform()->localScale(), Vector3(0, 0, 0));
    Step(1, 0.3f);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
    ASSERT_EQ(recorder->calls, std::vector<std::string>{"Done"});
    EXPECT_EQ(recorder->args[0].AsString(), "popped");
}

TEST_F(TweenTest, LocalMoveFollowsTheParent) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* go = MakeTarget();
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition({0, 0, 0});
    Tween::MoveTo(go, {{"position", Vector3(4, 0, 0)}, {"time", 1.0f}, {"islocal", true}});
    // The parent moves after the launch. A tween working in world space would pull the child to x
    // = 4 instead of 104.
    parent->transform()->SetPosition({100, 0, 0});
    Step(2, 0.5f);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(4, 0, 0));
    EXPECT_EQ(go->transform()->position(), Vector3(104, 0, 0));
}

TEST_F(TweenTest, StartedDuringAFrameMovesFromTheNextFrame) {
    struct Starter : Behaviour {
        void Update() override {
            // True in one frame only, so a single tween is started.
            if (Time::frameCount() == 2)
                Tween::MoveTo(gameObject(), Vector3(11, 2, 3), 1.0f);
        }
    };
    GameObject* go = MakeTarget();
    go->AddComponent<Starter>();
    Step(2, 0.25f);
    // The second frame started the tween but must not advance it, whatever order components and
    // tweens are updated in.
    EXPECT_EQ(go->transform()->position().x, 1);
    Step(1, 0.25f);
    // The first advance is one frame of 0.25 s: 1 + 10 * 0.25 = 3.5.
    EXPECT_NEAR(go->transform()->position().x, 3.5f, 1e-5f);
}

TEST_F(TweenTest, NoTargetLogsAnError) {
    // A null target is reported once and leaves no tween behind.
    Tween::MoveTo(nullptr, Vector3(1, 1, 1), 1.0f);
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
    EXPECT_EQ(Tween::Count(), 0);
}

}  // namespace
