/*
 * These tests build a train crossing with two gates, a train, three sounds and two stop zones,
 * drive a bus into a stop and step simulated frames. They check that bell, lamps, beams, train,
 * horn and bus release come in order, and that the later steps are timed from gate A's animation
 * events. The fixture assembles the scene under one patch object and attaches it last. Each test
 * then measures elapsed time with StepUntil or reads the release counter kept by the shared base
 * fixture.
 */
#include "game/situations/TrainCrossing.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/tween/Tween.h"
#include "minigames/painting/TexturePlane.h"
#include "tests/game/situations/CrossingTestSupport.h"

namespace {

using crossing_test::CountLog;
using crossing_test::Sound;
using crossing_test::SwingClip;
using engine::GameObject;
using engine::Vector3;
using Type = StopSituation::SituationType;

constexpr float kGateHalf = 1.5f;  // seconds to lower the beam, and to raise it

// Build must run before a test touches the pointers below, which stay null until then. Gates a
// test wants to customise are made first with MakeGate and passed in.
class TrainCrossingTest : public crossing_test::CrossingTest {
protected:
    // Builds a gate whose beam clip fires the named events, one for the lowered half and one for
    // the raised half. Passing null for a name leaves that event out, which is how a test gets a
    // gate that cannot report back.
    TrainGate* MakeGate(const std::string& name, const char* downEvent = "OnLowered", const char* upEvent = "OnRaised") {
        GameObject* g = GameObject::Create(name, patchObject->transform());
        GameObject::Create("Beam", g->transform());
        auto* anim = g->AddComponent<engine::Animation>();
        anim->SetClip(SwingClip("Beam", "localEulerAngles.z", kGateHalf, downEvent, upEvent));
        anim->playAutomatically = false;
        auto* gate = g->AddComponent<TrainGate>();
        // Both lamp slots are filled through pointers to the gate's fields. The lamps start opaque
        // red, so a later alpha of 0 proves that something switched them off.
        for (auto* slot : {&gate->lightLeft, &gate->lightRight}) {
            GameObject* l = GameObject::Create("Lamp", g->transform());
            auto* plane = l->AddComponent<TexturePlane>();
            plane->color = engine::Color(1, 0, 0, 1);
            *slot = plane;
        }
        return gate;
    }

    // A null gate is replaced by one with both events. Attach comes last, once the references and
    // stop list are filled in.
    void Build(TrainGate* a = nullptr, TrainGate* b = nullptr) {
        GameObject* o = GameObject::Create("TrainCrossing", patchObject->transform());
        ding = Sound(o->transform(), "DingSoundContainer");
        horn = Sound(o->transform(), "HornSoundContainer");
        train = GameObject::Create("animatedtrain", o->transform());
        passing = Sound(train->transform(), "TrainSoundContainer");
        auto* trainAnim = train->AddComponent<engine::Animation>();
        // The train's clip gets no events, so its movement cannot advance the sequence.
        trainAnim->SetClip(SwingClip("", "localPosition.x", 4.0f, nullptr, nullptr));
        trainAnim->playAutomatically = false;
        crossing = o->AddComponent<TrainCrossing>();
        crossing->patch = patch;
        crossing->train = train;
        crossing->gateA = a ? a : MakeGate("GateA");
        crossing->gateB = b ? b : MakeGate("GateB");
        south = MakeSituation("South", {0, 0, -8}, {0, 0, 1}, Type::TrainCrossing);
        north = MakeSituation("North", {0, 0, 8}, {0, 0, -1}, Type::TrainCrossing);
        crossing->stopSituations = {south, north};
        Attach();
    }
    // Returns the playback speed of the gate's first animation state, where 0 means the beam is
    // held still. The -1 for a gate without states keeps that case from passing as held.
    float HeldSpeed(TrainGate* g) const {
        auto* anim = g->GetComponent<engine::Animation>();
        return anim->states().empty() ? -1.0f : anim->states()[0]->speed();
    }
    // Alpha alone is not enough: a blink tween still running could light the lamp again on a later
    // frame, so the tween count must be 0 too.
    bool LampsDark(TrainGate* g) const {
        return g->lightLeft->color.a == 0.0f && g->lightRight->color.a == 0.0f &&
               engine::Tween::Count(g->gameObject()) == 0;
    }

    TrainCrossing* crossing = nullptr;
    GameObject* train = nullptr;
    engine::AudioSource* ding = nullptr;
    engine::AudioSource* horn = nullptr;
    engine::AudioSource* passing = nullptr;
    StopSituation* south = nullptr;
    StopSituation* north = nullptr;
};

TEST_F(TrainCrossingTest, FindsItsSoundsAndHidesTheTrain) {
    Build();
    EXPECT_EQ(crossing->ding.Get(), ding);
    EXPECT_EQ(crossing->horn.Get(), horn);
    EXPECT_EQ(crossing->passing.Get(), passing);
    EXPECT_FALSE(train->activeSelf());
    EXPECT_TRUE(LampsDark(crossing->gateA.Get()));
}

TEST_F(TrainCrossingTest, BellGatesTrainAndReleaseFollowGateAsEvents) {
    Build();
    TrainGate* a = crossing->gateA.Get();
    DriveIn(south);
    // The touch: bell and lamps, the other approach off.
    EXPECT_TRUE(ding->isPlaying());
    EXPECT_GT(engine::Tween::Count(a->gameObject()), 0);
    EXPECT_FALSE(north->on);
    EXPECT_FALSE(a->IsBeamDown());

    // Stood delayAfterStop: the beams lower; gate A reports down after the clip's half.
    const float down = StepUntil([&] { return a->IsBeamDown(); }, 5.0f);
    // The wait is the stop's own delay plus 1.5 s of lowering, within 0.1 s.
    EXPECT_NEAR(down, south->delayAfterStop + kGateHalf, 0.1f);
    EXPECT_TRUE(train->activeSelf());
    EXPECT_TRUE(train->GetComponent<engine::Animation>()->isPlaying());
    EXPECT_TRUE(passing->isPlaying());
    EXPECT_GE(crossing->hornDelay, 2.0f);
    EXPECT_LE(crossing->hornDelay, 4.0f);
    EXPECT_EQ(HeldSpeed(a), 0.0f);

    // The timeline after gate A is down: (seconds, horn on, passing on, beam held, released).
    struct Row {
        float at;
        bool beamHeld, released;
    };
    // The delay has been drawn by now, somewhere from 2 to 4 s, and t counts from the moment gate
    // A reported down.
    const float horn0 = crossing->hornDelay;
    float t = 0.0f;
    bool hornSeen = false;
    // The rows at 6.4 and 6.6 s bracket the end of the hold at 6.5 s. Raising takes another 1.5 s,
    // so the bus is free by 8.0 s and the last row looks at 8.1 s.
    for (const Row& row : {Row{1.0f, true, false}, Row{6.4f, true, false}, Row{6.6f, false, false},
                           Row{6.5f + kGateHalf + 0.1f, false, true}}) {
        // The clock carries over from row to row, so each row steps only the remaining time. The
        // horn is checked on every frame and latched at its first sound, because it starts between
        // rows.
        while (t < row.at) {
            Step();
            t += kFrameDt;
            if (horn->isPlaying() && !hornSeen) {
                hornSeen = true;
                EXPECT_NEAR(t, horn0, 0.05f) << "the horn sounds at its drawn delay";
            }
        }
        EXPECT_EQ(HeldSpeed(a) == 0.0f, row.beamHeld) << row.at;
        EXPECT_EQ(releases > 0, row.released) << row.at;
    }
    EXPECT_TRUE(hornSeen);
    EXPECT_FALSE(ding->isPlaying());  // stopped at the release
    EXPECT_TRUE(LampsDark(a));
    // The passing sound stops 10 s after it started.
    while (t < 9.9f) {
        Step();
        t += kFrameDt;
    }
    EXPECT_TRUE(passing->isPlaying());
    Step(10);
    EXPECT_FALSE(passing->isPlaying());
    EXPECT_FALSE(passing->loop);
    EXPECT_EQ(releases, 1);
}

TEST_F(TrainCrossingTest, GateBsEventsDoNotDriveTheRoutine) {
    Build(MakeGate("GateA"), MakeGate("GateB"));
    DriveIn(south);
    // At 0.2 s past the stop delay the 1.5 s lowering is still under way, so gate A has not
    // reported. Any train or release seen after the manual calls would have come from gate B.
    Step(static_cast<int>((south->delayAfterStop + 0.2f) / kFrameDt));
    crossing->gateB->OnLowered();
    crossing->gateB->OnRaised();
    EXPECT_FALSE(crossing->train->activeSelf());
    EXPECT_EQ(releases, 0);
}

// The bus leaves after 40 frames, in the middle of the warning. Lamps and bell must stop, yet the
// opposite stop stays off.
TEST_F(TrainCrossingTest, LeavingWhileTheLampsBlinkLeavesThemDark) {
    Build();
    south->dontWaitForStop = false;
    south->OnBodyEnter(bus->transform());
    Step(40);
    south->OnBodyExit(bus->transform());
    EXPECT_TRUE(LampsDark(crossing->gateA.Get()));
    EXPECT_TRUE(LampsDark(crossing->gateB.Get()));
    EXPECT_FALSE(ding->isPlaying());
    EXPECT_FALSE(north->on);
}

// Gate A lacks its raised event, which is logged once. The release then comes at the stop delay
// itself, without the 1.5 s of lowering.
TEST_F(TrainCrossingTest, GatesWithoutTheirEventsReleaseTheBusAtOnce) {
    Build(MakeGate("GateA", "OnLowered", nullptr), nullptr);
    EXPECT_EQ(CountLog(engine::LogType::Error, "OnRaised"), 1);
    DriveIn(south);
    const float released = StepUntil([&] { return releases > 0; }, 5.0f);
    EXPECT_NEAR(released, south->delayAfterStop, 0.05f);
}

TEST_F(TrainCrossingTest, RunsOncePerAttachmentAndReattachingRearmsIt) {
    Build();
    DriveIn(south);
    StepUntil([&] { return releases > 0; }, 15.0f);
    ASSERT_EQ(releases, 1);
    EXPECT_FALSE(north->on);
    EXPECT_FALSE(south->on);
    // Switching the patch off and on stands in for detaching and reattaching it. Both stops stay
    // off after a completed run until this happens.
    patch->onActiveChange.Raise(patch, false);
    patch->onActiveChange.Raise(patch, true);
    EXPECT_TRUE(north->on);
    EXPECT_TRUE(south->on);
    // The same bus serves both stops, so it has to leave the south one before it enters the north
    // one.
    south->OnBodyExit(bus->transform());
    DriveIn(north);
    StepUntil([&] { return releases > 1; }, 15.0f);
    EXPECT_EQ(releases, 2);
}

TEST_F(TrainCrossingTest, EndingTheSceneMidSequenceLeavesNoCallbackBehind) {
    Build();
    DriveIn(south);
    StepUntil([&] { return crossing->gateA->IsBeamDown(); }, 5.0f);
    ASSERT_TRUE(train->activeSelf());  // horn, "Raise" and the passing sound pending
    // The gates, train and sounds are all below this object, so only the log may be read
    // afterwards.
    engine::Destroy(patchObject);
    Step(600);
    EXPECT_EQ(CountLog(engine::LogType::Exception, ""), 0);
    EXPECT_EQ(CountLog(engine::LogType::Error, ""), 0);
}

}  // namespace
