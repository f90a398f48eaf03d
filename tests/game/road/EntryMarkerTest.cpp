/*
 * Drives the bus against entry markers and counts the enter and exit events they raise. A contact
 * counts as an enter when the bus heads more than ninety degrees away from the marker's outward
 * direction, and otherwise as an exit. Each marker ignores contacts in its first frames and
 * reports one contact until it is reset, so the tests step past that start before they touch it.
 * Later tests move the bus through real trigger volumes and check speed bumps.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "tests/game/road/RoadTestSupport.h"

namespace road_test {
namespace {

class EntryMarkerTest : public RoadTest {
protected:
    // One straight patch attached by its south entry at the origin, facing +Z; its north
    // marker faces +Z (out of the patch).
    EntryMarker* ArmedNorthMarker() {
        // The bus waits 50 units behind the patch's south entry, so contacts come from the tests
        // and not from where it starts.
        MakeBus({0, 0, -50});
        patch = Straight("S");
        Step();
        patch->AttachAndActivate({0, 0, 0}, {0, 0, 1}, 0);
        EntryMarker* north = patch->GetAllEntries()[1];
        // The marker's own events and the class-wide ones get separate counters, so a test can
        // tell whether both were raised for the same contact.
        north->onBusEnter.Add(this, "e", [this](EntryMarker*) { ++enters; });
        north->onBusExit.Add(this, "x", [this](EntryMarker*) { ++exits; });
        EntryMarker::onBusEnterAny.Add(this, "e", [this](EntryMarker*) { ++enterAny; });
        EntryMarker::onBusExitAny.Add(this, "x", [this](EntryMarker*) { ++exitAny; });
        return north;
    }

    Patch* patch = nullptr;
    int enters = 0, exits = 0, enterAny = 0, exitAny = 0;
};

struct AngleCase {
    const char* name;
    // In degrees, so 180 drives straight into the patch and 0 straight out of it.
    float busYaw;  // the marker faces yaw 0
    bool enter;
};

class EntryMarkerAngleTest : public EntryMarkerTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(EntryMarkerAngleTest, MoreThanNinetyDegreesIsAnEnter) {
    EntryMarker* marker = ArmedNorthMarker();
    // Five frames is the shortest wait after which a marker reports; with fewer, the contact below
    // would be dropped.
    Step(5);
    Touch(marker, GetParam().busYaw);
    EXPECT_EQ(enters, GetParam().enter ? 1 : 0);
    EXPECT_EQ(enterAny, enters);
    EXPECT_EQ(exits, GetParam().enter ? 0 : 1);
    EXPECT_EQ(exitAny, exits);
    // An exit spends the marker just as an enter does.
    EXPECT_TRUE(marker->dispatchedEvent);
}

// The yaws 90.5 and 89.5 close in on the limit from both sides. The right angle itself is tested
// further down on plain vectors, where no conversion from degrees can round it to one side.
INSTANTIATE_TEST_SUITE_P(Cases, EntryMarkerAngleTest,
                         ::testing::Values(AngleCase{"Against", 180, true},
                                           AngleCase{"JustPastRight", 90.5f, true},
                                           AngleCase{"JustPastLeft", -90.5f, true},
                                           AngleCase{"Along", 0, false},
                                           AngleCase{"JustShort", 89.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DirectionCase {
    const char* name;
    Vector3 bus;  // the marker faces +Z
    bool enter;
};

// CountsAsEnter is called on the class with two directions, so these cases need no scene, bus or
// road fixture.
class EntryMarkerDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(EntryMarkerDirectionTest, ExactlyNinetyDegreesIsAnExit) {
    EXPECT_EQ(EntryMarker::CountsAsEnter({0, 0, 1}, GetParam().bus), GetParam().enter);
}

// The marker faces +Z, so the sign of the bus vector's z decides: -0.001 is already an enter,
// while 0 and 0.001 are exits. The vectors need not have unit length, and a tilt such as {0, 0.9,
// -0.1} is still an enter.
INSTANTIATE_TEST_SUITE_P(Cases, EntryMarkerDirectionTest,
                         ::testing::Values(DirectionCase{"RightAngleRight", {1, 0, 0}, false},
                                           DirectionCase{"RightAngleLeft", {-1, 0, 0}, false},
                                           DirectionCase{"RightAngleUp", {0, 1, 0}, false},
                                           DirectionCase{"SlightlyAgainst", {1, 0, -0.001f}, true},
                                           DirectionCase{"SlightlyAlong", {1, 0, 0.001f}, false},
                                           DirectionCase{"TiltedAgainst", {0, 0.9f, -0.1f}, true},
                                           DirectionCase{"Against", {0, 0, -1}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GuardCase {
    // Frames between the marker's start and the contact; 4 is the last that is ignored and 5 the
    // first that counts.
    int framesAfterStart;
    bool reported;
};

class EntryMarkerGuardTest : public EntryMarkerTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(EntryMarkerGuardTest, ContactsOfTheFirstFiveFramesAreIgnored) {
    EntryMarker* marker = ArmedNorthMarker();  // started in this frame
    Step(GetParam().framesAfterStart);
    // Makes sure the marker started in the frame this test counts from; otherwise each case would
    // test a different frame than it names.
    ASSERT_EQ(engine::Time::frameCount() - marker->startFrameCount, GetParam().framesAfterStart);
    Touch(marker, 180);
    EXPECT_EQ(enters, GetParam().reported ? 1 : 0);
    // An ignored contact must not spend the marker, or the bus could no longer be noticed after
    // the guard has run out.
    EXPECT_EQ(marker->dispatchedEvent, GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(Frames, EntryMarkerGuardTest,
                         ::testing::Values(GuardCase{0, false}, GuardCase{1, false}, GuardCase{4, false},
                                           GuardCase{5, true}, GuardCase{6, true}),
                         [](const auto& info) {
                             return "After" + std::to_string(info.param.framesAfterStart);
                         });

TEST_F(EntryMarkerTest, SpentUntilResetThenReportsAfresh) {
    EntryMarker* marker = ArmedNorthMarker();
    Step(5);
    Touch(marker, 180);
    // The first contact spent the marker, so neither a repeated enter nor a contact in the exit
    // direction is reported.
    Touch(marker, 180);
    Touch(marker, 0);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);

    // A step lasts 0.02 s here, so 200 steps make 4 s and the exit below is not taken for a quick
    // one.
    Step(200);  // more than 3 s after the enter
    marker->Reset();
    EXPECT_FALSE(marker->dispatchedEvent);
    Touch(marker, 0);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(CountErrors("Quick enter exit?"), 0);
}

TEST_F(EntryMarkerTest, QuickExitAfterAnEnterIsLoggedAndStillRaised) {
    EntryMarker* marker = ArmedNorthMarker();
    Step(5);
    Touch(marker, 180);
    Step(100);  // 2 s: within the 3 s
    // Without the reset the marker would still be spent and the exit would not be looked at at
    // all.
    marker->Reset();
    Touch(marker, 0);
    EXPECT_EQ(CountErrors("Quick enter exit?"), 1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(exitAny, 1);
}

TEST_F(EntryMarkerTest, OnlyTheBusOwnNodeCounts) {
    EntryMarker* marker = ArmedNorthMarker();
    Step(5);
    GameObject* car = GameObject::Create("Car");
    // Car and bus both face against the marker, so direction alone would make each contact an
    // enter. What tells them apart is which object the collider sits on, and even a child of the
    // bus does not count.
    car->transform()->SetRotation(engine::Quat::Euler(0, 180, 0));
    auto* carBox = car->AddComponent<engine::BoxCollider>();
    GameObject* part = GameObject::Create("Mirror", Bus::GetInstance()->transform());
    auto* partBox = part->AddComponent<engine::BoxCollider>();
    SetBusPose(marker->transform()->position(), 180);

    marker->OnTriggerEnter(carBox);
    marker->OnTriggerEnter(partBox);
    EXPECT_EQ(enters, 0);
    // Foreign contacts must leave the marker armed for the bus that follows.
    EXPECT_FALSE(marker->dispatchedEvent);
    marker->OnTriggerEnter(busCollider);
    EXPECT_EQ(enters, 1);
}

TEST_F(EntryMarkerTest, StartingNamesTheMarkerByTheCount) {
    // The count belongs to the class and may have been raised by earlier tests, so the checks
    // compare with its value here. A straight patch has two entries and adds two.
    const int before = EntryMarker::exitCount;
    MakeBus();
    Patch* p = Straight("S");
    Step();
    EXPECT_EQ(EntryMarker::exitCount, before + 2);
    EXPECT_EQ(p->GetAllEntries()[0]->name(), "EntryMarker " + std::to_string(before + 1));
    EXPECT_EQ(p->GetAllEntries()[1]->name(), "EntryMarker " + std::to_string(before + 2));
}

// The bus body moving through real trigger volumes across a seam and back.
TEST_F(EntryMarkerTest, DrivingOverASeamMovesTheChainOnceAndBackReportsNothing) {
    MakeBus({0, 0, 20});
    Patch* first = Straight("First");
    for (int i = 0; i < 4; ++i) Straight("S" + std::to_string(i));
    Step();
    // The first straight runs from z = -4 to z = 36, so the bus at z = 20 stands inside it with
    // the next patch beginning at the seam.
    Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, first, 0);
    Patch* ahead = Patch::GetWaitingPatches()[0];
    int moves = 0, exitsOfFirst = 0;
    Patch::onBusEnterAny.Add(this, "m", [&](Patch* p, EntryMarker*) {
        ++moves;
        EXPECT_EQ(p, ahead);
    });
    first->onBusExit.Add(this, "x", [&](Patch*) { ++exitsOfFirst; });
    // Takes the markers past their guard before the bus reaches them.
    Step(6);

    // Small moves with a step after each let the physics see the bus overlap the markers; one jump
    // from 20 to 50 would pass over them.
    for (float z = 20; z <= 50; z += 0.5f) {  // the seam lies at z = 36
        SetBusPose({0, 0, z}, 0);
        Step();
    }
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(exitsOfFirst, 1);
    EXPECT_EQ(Patch::GetCurrentPatch(), ahead);

    for (float z = 50; z >= 20; z -= 0.5f) {
        // Turned round, the bus would now give an enter at the first patch's marker and an exit at
        // the other, but both were spent on the way out.
        SetBusPose({0, 0, z}, 180);
        Step();
    }
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(exitsOfFirst, 1);
    EXPECT_EQ(Patch::GetCurrentPatch(), ahead);
    EXPECT_EQ(CountErrors(""), 0);
}

// --- speed bumps ------------------------------------------------------------------

TEST_F(EntryMarkerTest, SpeedBumpShakesTheBusOnlyForTheBus) {
    MakeBus();
    // The third value of an entry gives it a speed bump; here only the south entry has one.
    Patch* p = MakePatch({"Bumps", {{kSouth.position, kSouth.yaw, true}, kNorth}, {}});
    Step();
    SpeedBump* bump = p->GetAllEntries()[0]->speedBump.Get();
    int shakes = 0;
    Bus::GetInstance()->onShakeFromBump.Add(this, "s", [&] { ++shakes; });
    GameObject* other = GameObject::Create("Other");
    bump->OnTriggerEnter(other->AddComponent<engine::BoxCollider>());
    EXPECT_EQ(shakes, 0);
    bump->OnTriggerEnter(busCollider);
    EXPECT_EQ(shakes, 1);

    bump->Toggle(false);
    // Switching off moves the bump far up instead of removing it, and switching on puts it back at
    // the stored local position.
    EXPECT_TRUE(Near(bump->transform()->localPosition(), bump->origLocalPosition + Vector3(0, 10000, 0)));
    bump->Toggle(true);
    EXPECT_TRUE(Near(bump->transform()->localPosition(), bump->origLocalPosition));
}

}  // namespace
}  // namespace road_test
