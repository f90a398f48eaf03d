/*
 * Runs a drawbridge crossing from the bus's arrival to its release and checks the order and timing
 * of the steps. When the bus has stood, both leaves rise; the later one up starts the boat, timed
 * actions follow from that moment, and the later leaf down releases the bus. StepUntil returns the
 * seconds spent in that one call, so moments further on are checked as sums of its results. Build
 * has to come first in a test, since it wires the crossing and then attaches the patch.
 */
#include "game/situations/BoatCrossing.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/ParticleSystem.h"
#include "tests/game/situations/CrossingTestSupport.h"

namespace {

using crossing_test::CountLog;
using crossing_test::Sound;
using crossing_test::SwingClip;
using engine::GameObject;
using Type = StopSituation::SituationType;

class BoatCrossingTest : public crossing_test::CrossingTest {
protected:
    // half is the time in seconds for one way, up or down. Passing null for an event name makes a
    // clip without that event, which BoatBadLeafTest uses to get a leaf the crossing cannot work
    // with.
    DrawBridge* MakeLeaf(const std::string& name, float half, const char* up = "BridgeUp",
                         const char* down = "BridgeDown") {
        GameObject* g = GameObject::Create(name, patchObject->transform());
        auto* anim = g->AddComponent<engine::Animation>();
        anim->SetClip(SwingClip("", "localEulerAngles.x", half, up, down));
        anim->playAutomatically = false;
        return g->AddComponent<DrawBridge>();
    }
    // Either leaf may be null. The sounds are only created as children and not assigned, since the
    // crossing is expected to find them itself. Attach comes last, when the leaves, the boat and
    // the situations are all in place.
    void Build(DrawBridge* a, DrawBridge* b) {
        GameObject* o = GameObject::Create("BoatCrossing", patchObject->transform());
        passingSound = Sound(o->transform(), "boatPassingSound");
        hornSound = Sound(o->transform(), "boatHornSound");
        openSound = Sound(o->transform(), "bridgeOpenSound");
        closeSound = Sound(o->transform(), "bridgeCloseSound");
        GameObject* boat = GameObject::Create("Boat", o->transform());
        auto* boatAnim = boat->AddComponent<engine::Animation>();
        boatAnim->SetClip(SwingClip("", "localPosition.x", 5.0f, nullptr, nullptr));
        boatAnim->playAutomatically = false;
        wake = GameObject::Create("Wake", boat->transform())->AddComponent<engine::ParticleSystem>();
        wake->playOnAwake = false;
        crossing = o->AddComponent<BoatCrossing>();
        crossing->patch = patch;
        crossing->boatAnimation = boatAnim;
        crossing->boatParticleSystems.emplace_back(wake);
        crossing->bridgeA = a;
        crossing->bridgeB = b;
        south = MakeSituation("South", {0, 0, -8}, {0, 0, 1}, Type::BoatCrossing);
        north = MakeSituation("North", {0, 0, 8}, {0, 0, -1}, Type::BoatCrossing);
        crossing->stopSituations = {south, north};
        Attach();
    }
    bool BoatGoing() const { return crossing->boatAnimation->isPlaying(); }

    BoatCrossing* crossing = nullptr;
    engine::ParticleSystem* wake = nullptr;
    engine::AudioSource* passingSound = nullptr;
    engine::AudioSource* hornSound = nullptr;
    engine::AudioSource* openSound = nullptr;
    engine::AudioSource* closeSound = nullptr;
    StopSituation* south = nullptr;
    StopSituation* north = nullptr;
};

struct LeafCase {
    const char* name;
    float halfA, halfB;  // seconds each leaf takes to rise (and to come down)
};

// GoogleTest calls this to print the parameter; without it the struct would appear as raw bytes.
void PrintTo(const LeafCase& c, std::ostream* os) { *os << c.name; }

class BoatLeafOrderTest : public BoatCrossingTest, public ::testing::WithParamInterface<LeafCase> {};

TEST_P(BoatLeafOrderTest, BoatWaitsForBothLeavesUpAndTheBusForBothDown) {
    const LeafCase& c = GetParam();
    Build(MakeLeaf("A", c.halfA), MakeLeaf("B", c.halfB));
    EXPECT_EQ(crossing->boatPassing.Get(), passingSound);
    EXPECT_EQ(crossing->bridgeClose.Get(), closeSound);
    DriveIn(south);
    EXPECT_FALSE(north->on);
    const float slow = std::max(c.halfA, c.halfB);

    // Both rise when the bus has stood; the boat only when the later one is up.
    const float firstUp =
        StepUntil([&] { return crossing->bridgeA->IsUp() || crossing->bridgeB->IsUp(); }, 10.0f);
    EXPECT_NEAR(firstUp, south->delayAfterStop + std::min(c.halfA, c.halfB), 0.1f);
    EXPECT_TRUE(openSound->isPlaying());
    // Leaves of equal speed come up together, and then the boat may already be under way.
    if (c.halfA != c.halfB) {
        EXPECT_FALSE(BoatGoing());
    }
    const float boat = StepUntil([&] { return BoatGoing(); }, 10.0f);
    // With A at 1 s and B at 2 s, firstUp is the delay plus 1 and boat is 1 more, which makes the
    // delay plus 2.
    EXPECT_NEAR(firstUp + boat, south->delayAfterStop + slow, 0.1f);
    EXPECT_TRUE(wake->isPlaying());
    EXPECT_GE(crossing->hornDelay, 2.0f);
    EXPECT_LE(crossing->hornDelay, 4.0f);

    // After the boat starts: passing sound at +1 s, horn at its delay, "Lower" at +6.5 s.
    const float passing = StepUntil([&] { return passingSound->isPlaying(); }, 3.0f);
    EXPECT_NEAR(passing, 1.0f, 0.05f);
    const float horn = StepUntil([&] { return hornSound->isPlaying(); }, 5.0f);
    // passing is about 1 s, so horn alone is the horn delay less 1, between 1 and 3 s and inside
    // the 5 s limit.
    EXPECT_NEAR(passing + horn, crossing->hornDelay, 0.05f);
    const float lower = StepUntil([&] { return closeSound->isPlaying(); }, 8.0f);
    EXPECT_NEAR(passing + horn + lower, 6.5f, 0.05f);
    EXPECT_EQ(releases, 0);

    // Released when the later leaf is down, the wake stopped.
    const float released = StepUntil([&] { return releases > 0; }, 10.0f);
    EXPECT_NEAR(released, slow, 0.1f);
    EXPECT_FALSE(crossing->bridgeA->IsUp());
    EXPECT_FALSE(crossing->bridgeB->IsUp());
    EXPECT_FALSE(wake->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Orders, BoatLeafOrderTest,
                         ::testing::Values(LeafCase{"SameTime", 2.0f, 2.0f}, LeafCase{"AFirst", 1.0f, 2.0f},
                                           LeafCase{"BFirst", 2.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoatCrossingTest, ATouchWithoutAStopOnlySwitchesTheOtherSideOff) {
    Build(MakeLeaf("A", 1.0f), MakeLeaf("B", 1.0f));
    south->dontWaitForStop = false;
    south->OnBodyEnter(bus->transform());
    south->OnBodyExit(bus->transform());
    // 300 steps are 6 s, time enough for a one-second leaf to rise if the touch had started
    // anything.
    Step(300);
    EXPECT_FALSE(north->on);
    EXPECT_FALSE(crossing->bridgeA->IsUp());
    EXPECT_FALSE(BoatGoing());
}

// A false set flag leaves that leaf out altogether. The event names apply to leaf A only; leaf B
// gets the normal ones.
struct BadLeafCase {
    const char* name;
    bool setA, setB;
    const char* upEvent;
    const char* downEvent;
};

void PrintTo(const BadLeafCase& c, std::ostream* os) { *os << c.name; }

class BoatBadLeafTest : public BoatCrossingTest, public ::testing::WithParamInterface<BadLeafCase> {};

TEST_P(BoatBadLeafTest, AnUnusableBridgeReleasesTheBusAtOnce) {
    const BadLeafCase& c = GetParam();
    DrawBridge* a = c.setA ? MakeLeaf("A", 1.0f, c.upEvent, c.downEvent) : nullptr;
    DrawBridge* b = c.setB ? MakeLeaf("B", 1.0f) : nullptr;
    Build(a, b);
    // Reported once while the crossing is built and attached, before a bus arrives.
    EXPECT_EQ(CountLog(engine::LogType::Error, "BoatCrossing"), 1);
    DriveIn(south);
    const float released = StepUntil([&] { return releases > 0; }, 5.0f);
    EXPECT_NEAR(released, south->delayAfterStop, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Leaves, BoatBadLeafTest,
                         ::testing::Values(BadLeafCase{"NoLeafA", false, true, "BridgeUp", "BridgeDown"},
                                           BadLeafCase{"NoLeafB", true, false, "BridgeUp", "BridgeDown"},
                                           BadLeafCase{"NoUpEvent", true, true, nullptr, "BridgeDown"},
                                           BadLeafCase{"NoDownEvent", true, true, "BridgeUp", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoatCrossingTest, ReattachingThePatchRearmsTheCrossing) {
    Build(MakeLeaf("A", 1.0f), MakeLeaf("B", 1.0f));
    DriveIn(south);
    // A full run is the delay plus 1 s up, 6.5 s until lowering and 1 s down, well inside 20 s.
    StepUntil([&] { return releases > 0; }, 20.0f);
    ASSERT_EQ(releases, 1);
    patch->onActiveChange.Raise(patch, false);
    patch->onActiveChange.Raise(patch, true);
    south->OnBodyExit(bus->transform());
    // The first run had switched the north side off, so driving in there also shows that attaching
    // switched it on again.
    DriveIn(north);
    StepUntil([&] { return releases > 1; }, 20.0f);
    EXPECT_EQ(releases, 2);
}

}  // namespace
