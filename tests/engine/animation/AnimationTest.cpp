/*
 * Runs an Animation on a single object in chosen time steps and checks the pose, the playing state
 * and the events that result. A test adds clips, plays or blends them and steps the world; the
 * animation then advances its states, calls the EventLog handlers by name and writes the pose,
 * which most tests read back as local x. Both components sit on the same object, so handlers can
 * stop, hold or destroy the animation in the middle of its own update. Many step sizes are sums of
 * powers of two, which is why some times are compared exactly.
 */
#include "engine/animation/Animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderClasses.h"
#include "tests/testing/ParamNames.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

// One handler call as it was seen: the frame tells in which step it came, the state's time how far
// the clip was at that moment.
struct Fired {
    std::string name;
    int frame;
    float time;  // the state's time when the handler ran
    Value arg;
};

// Receives the clip events and writes down when they came.
class EventLog : public Behaviour {
public:
    std::vector<Fired> own;
    std::vector<Fired>* out = &own;  // outlives the object when the test points it elsewhere
    bool holdOnLowered = true;
    bool destroyOnA = false;

    // With several enabled states the last one in the list supplies the time, so the value is
    // clear only while a single clip plays.
    void Record(const std::string& name, const Value& v) {
        auto* anim = GetComponent<Animation>();
        float t = 0;
        if (anim)
            for (AnimationState* s : anim->states())
                if (s->enabled())
                    t = s->time();
        out->push_back({name, Time::frameCount(), t, v});
    }
    void E0(const Value& v) { Record("E0", v); }
    void A(const Value& v) {
        // Recorded first, because the object and its own list are gone after the destruction
        // below.
        Record("A", v);
        if (destroyOnA)
            DestroyImmediate(gameObject());
    }
    void B(const Value& v) { Record("B", v); }
    void End(const Value& v) { Record("End", v); }
    void OnLowered() {
        Record("OnLowered", {});
        // Sets the speed from inside the event call. This is how the gate tests check that a
        // handler can hold the clip at the event being delivered.
        if (holdOnLowered)
            for (AnimationState* s : GetComponent<Animation>()->states()) s->SetSpeed(0);
    }
    void OnRaised() { Record("OnRaised", {}); }

    const std::vector<Fired>& fired() const { return *out; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& f : *out) names.push_back(f.name);
        return names;
    }

    static void describe(ClassBuilder<EventLog>& b) {
        // Clip events are matched by these strings. Handlers may take the event's argument or,
        // like OnLowered, nothing.
        b.Handler("E0", &EventLog::E0)
            .Handler("A", &EventLog::A)
            .Handler("B", &EventLog::B)
            .Handler("End", &EventLog::End)
            .Handler("OnLowered", &EventLog::OnLowered)
            .Handler("OnRaised", &EventLog::OnRaised);
    }
};

using Names = std::vector<std::string>;

// Gives each test an object with the log and an Animation that has no clips yet, so a test
// controls what is added and when it starts.
class AnimationTest : public WorldTest {
protected:
    AnimationTest() {
        RegisterRenderClasses();
        RegisterAnimationClasses();
        ClassRegistry::Register<EventLog>("AnimationEventLog");
        go = GameObject::Create("Animated");
        log = go->AddComponent<EventLog>();
        anim = go->AddComponent<Animation>();
    }

    // Two seconds: x from 0 to 10, events at 0, 0.5, 1.5 (with an argument) and at the end.
    static AnimationClipPtr EventClip(WrapMode wrap = WrapMode::Once) {
        // x is 5 * time, so a position can be turned into a clip time and back: 7.5 means 1.5 s.
        auto clip = AnimationClip::Create("events");
        clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 2, 10));
        clip->AddEvent(0.0f, "E0");
        clip->AddEvent(0.5f, "A");
        clip->AddEvent(1.5f, "B", Value(7));
        clip->AddEvent(2.0f, "End");
        clip->wrapMode = wrap;
        return clip;
    }
    // The gate: lowers over 1 s, holds at "OnLowered", rises, "OnRaised" at the end.
    static AnimationClipPtr GateClip() {
        // Leaves wrapMode at its default, which ends the clip at 2 s just as Once does.
        auto clip = AnimationClip::Create("gate");
        clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 2, 10));
        clip->AddEvent(1.0f, "OnLowered");
        clip->AddEvent(2.0f, "OnRaised");
        return clip;
    }
    static AnimationClipPtr ConstantX(const std::string& name, float x, float length = 2) {
        // A constant curve makes x show the weights directly: with "a" at 0 and "b" at 10, x = 2.5
        // means that "b" has a quarter of the total. Looping keeps the clip from ending during a
        // blend.
        auto clip = AnimationClip::Create(name);
        clip->SetCurve("", "localPosition.x", AnimationCurve::Constant(0, length, x));
        clip->wrapMode = WrapMode::Loop;
        return clip;
    }
    float X() const { return go->transform()->localPosition().x; }

    GameObject* go = nullptr;
    EventLog* log = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, EventsFireAtTheirTimes) {
    anim->AddClip(EventClip());
    ASSERT_TRUE(anim->Play("events"));
    Step(10, 0.25f);  // frames 1..10, state time 0.25 per frame
    // The parentheses around Names{...} are needed, as the macro would otherwise split its
    // arguments at the commas in the braces.
    ASSERT_EQ(log->Names(), (Names{"E0", "A", "B", "End"}));
    // An event at time 0 is not skipped: the first advance, from 0 to 0.25, includes its starting
    // point.
    EXPECT_EQ(log->fired()[0].frame, 1);
    EXPECT_EQ(log->fired()[1].frame, 2);  // time reaches 0.5 exactly in frame 2
    EXPECT_EQ(log->fired()[2].frame, 6);
    // 8 * 0.25 reaches the end at 2.0. The two frames after it must not fire "End" again.
    EXPECT_EQ(log->fired()[3].frame, 8);
    EXPECT_EQ(log->fired()[2].arg.AsInt(), 7);
    EXPECT_TRUE(log->fired()[0].arg.IsNone());
    EXPECT_FALSE(anim->isPlaying()) << "a Once clip stops at its end";
    EXPECT_EQ(X(), 10) << "and leaves the last frame's pose";
}

TEST_F(AnimationTest, LargeStepFiresEveryPassedEventOnceInOrder) {
    anim->AddClip(EventClip());
    anim->Play("events");
    // One step five times the clip's length. Events between the old and the new time must neither
    // be lost nor come out of order.
    Step(1, 10.0f);
    EXPECT_EQ(log->Names(), (Names{"E0", "A", "B", "End"}));
    EXPECT_FALSE(anim->IsPlaying("events"));
    Step(3, 10.0f);
    EXPECT_EQ(log->fired().size(), 4u);
}

TEST_F(AnimationTest, LoopingClipFiresOncePerPass) {
    anim->AddClip(EventClip(WrapMode::Loop));
    anim->Play("events");
    Step(1, 4.25f);  // two passes and a bit: 0 .. 4.25
    // The passes cover 0 to 2 and 2 to 4. "End" and the next "E0" both fall on the seam and each
    // fires once, and the last "E0" belongs to the third pass, begun at 4.0.
    EXPECT_EQ(log->Names(), (Names{"E0", "A", "B", "End", "E0", "A", "B", "End", "E0"}));
    Step(1, 0.25f);
    // The total is now 4.5 s, which is 0.5 s into the third pass: exactly at "A", with x = 2.5.
    EXPECT_EQ(log->fired().back().name, "A");
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
}

TEST_F(AnimationTest, PingPongFiresOnTheWayBackToo) {
    anim->AddClip(EventClip(WrapMode::PingPong));
    anim->Play("events");
    Step(1, 3.75f);  // forward to 2, back to 0.25
    // After the turn at 2 s the clip passes 1.5 and 0.5 again and stops at 0.25. "End" fires once
    // at the turning point, and the start is not reached a second time.
    EXPECT_EQ(log->Names(), (Names{"E0", "A", "B", "End", "B", "A"}));
    EXPECT_NEAR(X(), 1.25f, 1e-4f);
}

TEST_F(AnimationTest, SpeedZeroInAHandlerHoldsTheClipAtTheEvent) {
    anim->AddClip(GateClip());
    anim->Play("gate");
    Step(4, 0.3f);  // would reach 1.2; the handler holds it at 1.0
    ASSERT_EQ(log->Names(), Names{"OnLowered"});
    // Exactly the event's time and not 1.2: once the handler sets the speed to 0, the rest of the
    // step is dropped.
    EXPECT_EQ(anim->operator[]("gate").time(), 1.0f);
    EXPECT_EQ(X(), 5);
    Step(20, 0.3f);
    EXPECT_EQ(X(), 5);
    // A held clip still counts as playing, so isPlaying cannot be used to tell whether it moves.
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(log->fired().size(), 1u) << "a held event does not fire again";

    for (AnimationState* s : anim->states()) s->SetSpeed(1);
    Step(3, 0.3f);
    // Goes on from 1.0 by 3 * 0.3 s to 1.9 s, so x is 9.5. The next step passes 2 s, fires
    // "OnRaised" and ends the clip.
    EXPECT_NEAR(X(), 9.5f, 1e-4f);
    Step(1, 0.3f);
    EXPECT_EQ(log->Names(), (Names{"OnLowered", "OnRaised"}));
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, HoldWithinOneLargeStepSkipsTheLaterEvents) {
    anim->AddClip(GateClip());
    anim->Play("gate");
    // The step would pass both events and the end. The speed has to be checked after each event
    // call, or "OnRaised" would fire and the clip would stop.
    Step(1, 5.0f);
    EXPECT_EQ(log->Names(), Names{"OnLowered"});
    EXPECT_EQ(X(), 5);
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(AnimationTest, CrossFadeWeightsOverTime) {
    anim->AddClip(ConstantX("a", 0));
    anim->AddClip(ConstantX("b", 10));
    anim->Play("a");
    Step(1, 0.1f);
    EXPECT_EQ(X(), 0);
    // Fades "b" in and "a" out over one second. "b" starts from its beginning, whatever the time
    // of "a".
    anim->CrossFade("b", 1.0f);
    EXPECT_EQ(anim->operator[]("b").time(), 0);
    Step(1, 0.25f);
    EXPECT_NEAR(anim->operator[]("a").weight(), 0.75f, 1e-5f);
    EXPECT_NEAR(anim->operator[]("b").weight(), 0.25f, 1e-5f);
    // 0 * 0.75 + 10 * 0.25 = 2.5.
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
    Step(1, 0.5f);
    EXPECT_NEAR(anim->operator[]("a").weight(), 0.25f, 1e-5f);
    EXPECT_NEAR(X(), 7.5f, 1e-4f);
    Step(1, 0.25f);
    // At 0.25 + 0.5 + 0.25 = 1 s the fade is complete; a state that CrossFade brings down to
    // weight 0 is stopped, not left running unseen.
    EXPECT_FALSE(anim->IsPlaying("a")) << "faded out and stopped";
    EXPECT_TRUE(anim->IsPlaying("b"));
    EXPECT_EQ(anim->operator[]("b").weight(), 1.0f);
    EXPECT_EQ(X(), 10);
}

TEST_F(AnimationTest, BlendLeavesOtherStatesAlone) {
    anim->AddClip(ConstantX("a", 0));
    anim->AddClip(ConstantX("b", 10));
    anim->Play("a");
    // A fade length of 0 sets the weight at once. Unlike CrossFade, Blend does not lower the
    // weight of "a".
    anim->Blend("b", 1.0f, 0.0f);
    Step(1, 0.1f);
    EXPECT_EQ(anim->operator[]("a").weight(), 1.0f);
    EXPECT_EQ(anim->operator[]("b").weight(), 1.0f);
    // Both weights are 1, so the sum of 2 is scaled back: (0 + 10) / 2 = 5.
    EXPECT_NEAR(X(), 5, 1e-4f) << "weights above 1 in a layer are normalised";
    anim->Blend("b", 0.0f, 1.0f);
    Step(1, 0.5f);
    // Half of the one-second fade from 1 to 0 has passed.
    EXPECT_NEAR(anim->operator[]("b").weight(), 0.5f, 1e-5f);
    EXPECT_TRUE(anim->IsPlaying("a"));
}

TEST_F(AnimationTest, PartialWeightBlendsWithTheCurrentPose) {
    anim->AddClip(ConstantX("b", 10));
    go->transform()->SetLocalPosition({2, 0, 0});
    anim->Blend("b", 0.5f, 0.0f);
    Step(1, 0.1f);
    // A total weight below 1 leaves the rest to the pose already there: 0.5 * 10 + 0.5 * 2 = 6.
    EXPECT_NEAR(X(), 6, 1e-4f);
}

TEST_F(AnimationTest, PlayModesAndLayers) {
    anim->AddClip(ConstantX("a", 0));
    anim->AddClip(ConstantX("b", 10));
    anim->AddClip(ConstantX("top", 3));
    // The layer belongs to the state and is set before playing, because a plain Play stops the
    // other states of its own layer only.
    anim->operator[]("top").SetLayer(1);
    anim->Play("a");
    anim->Play("top");
    EXPECT_TRUE(anim->IsPlaying("a")) << "another layer keeps playing";
    anim->Play("b");
    EXPECT_FALSE(anim->IsPlaying("a"));
    EXPECT_TRUE(anim->IsPlaying("top"));
    Step(1, 0.1f);
    // A full weight in layer 1 leaves nothing for layer 0, so "b" with its 10 has no influence.
    EXPECT_EQ(X(), 3) << "the higher layer wins at full weight";
    // StopAll reaches across layers: "top" in layer 1 stops as well as "b".
    anim->Play("a", PlayMode::StopAll);
    EXPECT_FALSE(anim->IsPlaying("top"));
    EXPECT_FALSE(anim->IsPlaying("b"));
}

TEST_F(AnimationTest, PlayDoesNotRewindAPlayingState) {
    anim->AddClip(EventClip());
    anim->Play("events");
    Step(2, 0.25f);
    anim->Play("events");
    Step(1, 0.25f);
    // Three steps of 0.25 s: the second Play call did not set the time back.
    EXPECT_EQ(anim->operator[]("events").time(), 0.75f);
    anim->Rewind();
    Step(1, 0.25f);
    EXPECT_EQ(anim->operator[]("events").time(), 0.25f);
    // "A" at 0.5 fired before the rewind; afterwards the time has come only to 0.25, so just "E0"
    // repeats.
    EXPECT_EQ(log->Names(), (Names{"E0", "A", "E0"})) << "a rewind lets the events fire again";
}

struct WrapCase {
    WrapMode mode;
    float time;
    float x;
    bool playing;
};

class AnimationWrapTest : public AnimationTest, public testing::WithParamInterface<WrapCase> {};

TEST_P(AnimationWrapTest, PoseAndPlayingAfterTime) {
    const WrapCase& c = GetParam();
    auto clip = AnimationClip::Create("w");
    clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 2, 10));
    anim->AddClip(clip);
    // Set on the state and not on the clip, so the state's own wrap mode must be the one that
    // counts.
    anim->operator[]("w").SetWrapMode(c.mode);
    anim->Play("w");
    Step(1, c.time);
    EXPECT_NEAR(X(), c.x, 1e-4f);
    EXPECT_EQ(anim->isPlaying(), c.playing);
}

// The curve rises by 5 per second. At 2.5 s Loop is 0.5 s into its second pass, so x is 2.5, while
// PingPong has turned back to 1.5 s, so x is 7.5. ClampForever holds 10 and goes on playing;
// Default ends like Once.
INSTANTIATE_TEST_SUITE_P(Modes, AnimationWrapTest,
                         testing::Values(WrapCase{WrapMode::Once, 1.0f, 5, true},
                                         WrapCase{WrapMode::Once, 3.0f, 10, false},
                                         WrapCase{WrapMode::Default, 3.0f, 10, false},
                                         WrapCase{WrapMode::Loop, 2.5f, 2.5f, true},
                                         WrapCase{WrapMode::PingPong, 2.5f, 7.5f, true},
                                         WrapCase{WrapMode::ClampForever, 7.0f, 10, true}),
                         testing_support::NameBy([](const WrapCase& c) {
                             const char* mode = c.mode == WrapMode::Once           ? "Once"
                                                : c.mode == WrapMode::Loop         ? "Loop"
                                                : c.mode == WrapMode::PingPong     ? "PingPong"
                                                : c.mode == WrapMode::ClampForever ? "ClampForever"
                                                                                   : "Default";
                             // NumberName turns the time into text that may stand in a test name,
                             // where a decimal point is not allowed.
                             return std::string(mode) + "At" + testing_support::NumberName(c.time);
                         }));

TEST_F(AnimationTest, SampleAppliesThePoseWithoutEvents) {
    anim->AddClip(EventClip());
    anim->SetClip(anim->GetClip("events"));
    // Without a name Play takes the default clip set above. It comes before Sample so that the
    // state is enabled and has a weight to apply.
    anim->Play();
    // 0.75 of two seconds is 1.5 s, so x is 7.5. Jumping past "E0" and "A" to the time of "B" must
    // fire none of them.
    anim->operator[]("events").SetNormalizedTime(0.75f);
    anim->Sample();
    anim->Stop();
    EXPECT_EQ(X(), 7.5f);
    EXPECT_FALSE(anim->isPlaying());
    Step(3, 0.5f);
    EXPECT_EQ(X(), 7.5f) << "stopped: the pose stays";
    EXPECT_TRUE(log->fired().empty());
}

TEST_F(AnimationTest, ClipListAndUnknownNames) {
    anim->AddClip(EventClip());
    // Filed under a name other than the clip's own "gate"; lookups and removal go by the name
    // given here.
    anim->AddClip(GateClip(), "gate2");
    EXPECT_EQ(anim->GetClipCount(), 2);
    EXPECT_NE(anim->GetClip("gate2"), nullptr);
    EXPECT_FALSE(anim->Play("nothing"));
    // An unknown name still yields a state that can be written to, so a caller's SetSpeed does no
    // harm. It logs an error, as the failed Play did, hence the count of 2.
    AnimationState& ghost = (*anim)["nothing"];
    ghost.SetSpeed(0);
    EXPECT_EQ(Debug::Count(LogType::Error), 2);
    anim->RemoveClip("gate2");
    EXPECT_EQ(anim->GetClipCount(), 1);
    EXPECT_EQ(anim->GetState("gate2"), nullptr);
    EXPECT_FLOAT_EQ(anim->operator[]("events").length(), 2.0f);
}

TEST_F(AnimationTest, PlaysTheDefaultClipAutomatically) {
    GameObject* other = GameObject::Create("Auto");
    auto* a = other->AddComponent<Animation>();
    auto clip = ConstantX("idle", 4);
    // SetClip also adds the clip to the list. Playing starts with the next frame and not here,
    // which leaves time to switch playAutomatically off, as is done for "Manual" below.
    a->SetClip(clip);
    EXPECT_EQ(a->GetClipCount(), 1);
    EXPECT_FALSE(a->isPlaying());
    Step(1, 0.1f);
    EXPECT_TRUE(a->IsPlaying("idle"));
    EXPECT_EQ(other->transform()->localPosition().x, 4);

    GameObject* manual = GameObject::Create("Manual");
    auto* m = manual->AddComponent<Animation>();
    m->playAutomatically = false;
    m->SetClip(clip);
    Step(1, 0.1f);
    EXPECT_FALSE(m->isPlaying());
}

TEST_F(AnimationTest, ChildPathsRotationActiveFlagAndMaterialColour) {
    GameObject* fx = GameObject::Create("FX", go->transform());
    GameObject* lid = GameObject::Create("Lid", fx->transform());
    GameObject* spark = GameObject::Create("Spark", fx->transform());
    auto* r = lid->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(Material::Create("Diffuse"));
    r->material()->SetColor(Color::white());

    auto clip = AnimationClip::Create("open");
    clip->SetCurve("FX/Lid", "localEulerAngles.x", AnimationCurve::Linear(0, 0, 1, 80));
    // Switches "Spark" off at once and on at 0.5 s, so the checks at 0.25 s and 0.75 s fall on
    // either side of the key.
    clip->SetCurve("FX/Spark", "active", AnimationCurve::Steps({{0, 0}, {0.5f, 1}, {1, 1}}));
    clip->SetCurve("FX/Lid", "material._Color.a", AnimationCurve::Linear(0, 1, 1, 0));
    // No child has this name. The curve must be passed over without keeping the others in the clip
    // from being applied.
    clip->SetCurve("FX/Missing", "localScale.y", AnimationCurve::Linear(0, 1, 1, 2));
    anim->AddClip(clip);
    anim->Play("open");
    Step(1, 0.25f);
    EXPECT_NEAR(lid->transform()->localEulerAngles().x, 20, 1e-3f);
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_NEAR(r->material()->color().a, 0.75f, 1e-5f);
    // The curve drives alpha alone, so the other channels must keep the white set above.
    EXPECT_EQ(r->material()->color().r, 1);
    Step(1, 0.5f);
    EXPECT_TRUE(spark->activeSelf());
    EXPECT_NEAR(lid->transform()->localEulerAngles().x, 60, 1e-3f);
    Step(1, 0.5f);
    // The steps add up to 1.25 s, past the end at 1 s, so the values of the last keys are applied
    // and nothing is carried further.
    EXPECT_NEAR(lid->transform()->localEulerAngles().x, 80, 1e-3f);
    EXPECT_EQ(r->material()->color().a, 0);
}

TEST_F(AnimationTest, QuaternionCurves) {
    auto clip = AnimationClip::Create("turn");
    const Quaternion end = Quat::Euler(0, 90, 0);
    // Only y and w have curves; x and z keep the 0 of the object's unrotated start. The check is
    // made at the end key, where the components are those of a true 90 degree turn.
    clip->SetCurve("", "localRotation.y", AnimationCurve::Linear(0, 0, 1, end.y));
    clip->SetCurve("", "localRotation.w", AnimationCurve::Linear(0, 1, 1, end.w));
    anim->AddClip(clip);
    anim->Play("turn");
    Step(1, 1.0f);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 90, 1e-3f);
}

TEST_F(AnimationTest, UnknownPropertyIsLeftOut) {
    auto clip = AnimationClip::Create("bad");
    clip->SetCurve("", "localWobble.q", AnimationCurve::Linear(0, 0, 1, 1));
    // The name is checked when the curve is set, so the clip holds no curve that would fail later
    // during playing.
    EXPECT_TRUE(clip->curves().empty());
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
}

TEST_F(AnimationTest, HandlerThatDestroysTheObject) {
    std::vector<Fired> fired;
    // The log component dies with its object, so the records go to a list owned by the test. The
    // log pointer must not be used after the step.
    log->out = &fired;
    anim->AddClip(EventClip());
    log->destroyOnA = true;
    anim->Play("events");
    Step(1, 10.0f);
    // "E0" and "A" came through; "B" and "End", due in the same step, must not be delivered to the
    // destroyed object.
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[1].name, "A");
    // Further frames check that nothing left over from the destroyed animation is still being
    // updated.
    Step(2, 0.5f);
}

TEST_F(AnimationTest, HandlerThatStopsTheClipEndsItsEvents) {
    // Its "A" handler shares the object with EventLog, and both receive the event. Stop is thus
    // called while the events of a 10 s step are being delivered, and "B" and "End" must be
    // dropped.
    struct Stopper : Behaviour {
        void A() { GetComponent<Animation>()->Stop(); }
        static void describe(ClassBuilder<Stopper>& b) { b.Handler("A", &Stopper::A); }
    };
    ClassRegistry::Register<Stopper>("AnimationStopper");
    go->AddComponent<Stopper>();
    anim->AddClip(EventClip());
    anim->Play("events");
    Step(1, 10.0f);
    EXPECT_EQ(log->Names(), (Names{"E0", "A"}));
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, InactiveObjectDoesNotAdvance) {
    anim->AddClip(EventClip());
    anim->Play("events");
    Step(1, 0.25f);
    go->SetActive(false);
    Step(4, 0.25f);
    go->SetActive(true);
    // The four frames spent inactive would have added a full second. The time is read right after
    // reactivation, before another step could change it.
    EXPECT_EQ(anim->operator[]("events").time(), 0.25f);
}

TEST_F(AnimationTest, ScaledTime) {
    anim->AddClip(EventClip());
    anim->Play("events");
    Time::SetTimeScale(0.5f);
    Step(1, 1.0f);
    // One second of real step at scale 0.5 moves the clip by 0.5 s.
    EXPECT_EQ(anim->operator[]("events").time(), 0.5f);
    // The scale is global state, so it is put back for the tests that follow. A failed EXPECT does
    // not leave the function early, so this line is still reached.
    Time::SetTimeScale(1);
}

}  // namespace
