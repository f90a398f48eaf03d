/*
 * Checks how patches are attached to the road and how the chain of previous, current and waiting
 * patches moves with the bus. PlaceFirst lays the current patch and hangs waiting ones on its open
 * entries and behind the bus; an enter at a waiting patch's marker makes it current, parks what is
 * no longer needed and attaches new ones ahead. The lists are static members of Patch, filled when
 * patches start, so tests step before using them. Random draws are checked for range and
 * frequency, and bad input for its log lines.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/game/road/RoadTestSupport.h"
#include "toolkit/Mathf2.h"

namespace road_test {
namespace {

namespace Vec3 = engine::Vec3;

class PatchTest : public RoadTest {};

// --- attaching --------------------------------------------------------------------

struct AttachCase {
    const char* name;
    float startYaw;  // the patch's orientation before the attachment
    // Index into the patch's entries: 0 is south, 1 is north and 2 is east.
    int entry;
    Vector3 position;
    Vector3 forward;
};

class PatchAttachTest : public RoadTest, public ::testing::WithParamInterface<AttachCase> {};

TEST_P(PatchAttachTest, ChosenEntryEndsAtThePointFacingAgainstTheFlattenedDirection) {
    const AttachCase& c = GetParam();
    MakeBus();
    Patch* patch = Tee("Tee");
    Step();
    // Turning the patch first shows that the result depends only on the requested point and
    // direction, not on how the patch lay before.
    patch->transform()->SetRotation(engine::Quat::Euler(0, c.startYaw, 0));

    EntryMarker* chosen = patch->AttachAndActivate(c.position, c.forward, c.entry);

    ASSERT_NE(chosen, nullptr);
    // The height part of the direction is dropped before its length is made 1, so {0.3, 0.9, -0.3}
    // becomes about {0.71, 0, -0.71}. The height of the position, in contrast, is kept.
    const Vector3 d = Vec3::Normalized(Vector3(c.forward.x, 0, c.forward.z));
    EXPECT_EQ(chosen, patch->GetAllEntries()[c.entry]);
    EXPECT_TRUE(Near(chosen->transform()->position(), c.position)) << c.name;
    // The direction is the way the bus drives in, while markers face out of their patch, hence the
    // minus sign.
    EXPECT_TRUE(Near(chosen->transform()->forward(), -d)) << c.name;
    // Guards against a turn that gets the marker right but tips the road or lays it upside down.
    EXPECT_TRUE(Near(patch->transform()->up(), Vector3(0, 1, 0))) << c.name;
    EXPECT_EQ(patch->chosenEntry, c.entry);
    EXPECT_TRUE(Near(patch->attachPosition, c.position));
    EXPECT_TRUE(Near(patch->attachForward, d));
    EXPECT_TRUE(patch->IsActivated());
    EXPECT_TRUE(FreeNames().empty());
    EXPECT_EQ(CountErrors(""), 0);
}

// The last two cases need a half turn, for which two opposite directions alone do not settle an
// axis; only a turn about the vertical passes the check on up. The first case needs no turn at
// all.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatchAttachTest,
    ::testing::Values(AttachCase{"SouthAtFreshStart", 0, 0, {0, 0, -4}, {0, 0, 1}},
                      AttachCase{"EastOfATurnedPatch", 37, 2, {10, 0, 5}, {1, 0, 0}},
                      AttachCase{"NorthDiagonalWithHeight", -120, 1, {-3, 2, 8}, {1, 0, 1}},
                      AttachCase{"TiltedDirectionIsFlattened", 200, 0, {0, 0, 0}, {0.3f, 0.9f, -0.3f}},
                      AttachCase{"AlreadyFacingTheOtherWay", 0, 0, {5, 0, 5}, {0, 0, -1}},
                      AttachCase{"HalfTurnNeeded", 0, 1, {0, 0, 0}, {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatchTest, AttachedAgainTheTurnAddsToTheEarlierOrientation) {
    MakeBus();
    Patch* patch = Tee("Tee");
    Step();
    // Leaves the patch turned, so the second attachment starts from a rotation that is not the one
    // it was built with.
    patch->AttachAndActivate({0, 0, 0}, {1, 0, 0}, 2);
    const engine::Quaternion first = patch->transform()->rotation();
    patch->DeActivate();
    EXPECT_TRUE(IsParked(patch));
    EXPECT_TRUE(patch->transform()->rotation() == first);  // parking keeps it

    // The turn must be worked out from the marker's present direction. Taking the patch as
    // unturned would leave the marker facing wrong by the earlier rotation.
    EntryMarker* chosen = patch->AttachAndActivate({40, 0, -20}, {0, 0, -1}, 0);
    EXPECT_TRUE(Near(chosen->transform()->position(), {40, 0, -20}));
    EXPECT_TRUE(Near(chosen->transform()->forward(), {0, 0, 1}));
}

TEST_F(PatchTest, NegativeEntryDrawsEveryEntry) {
    MakeBus();
    Patch* patch = Cross("Cross");
    Step();
    std::map<int, int> seen;
    // If the draw is even, one entry is left out in 200 rounds with a chance of about 0.75 to the
    // power of 200, so a failure here means an entry can't be drawn.
    for (int i = 0; i < 200; ++i) {
        EntryMarker* chosen = patch->AttachAndActivate({0, 0, 0}, {0, 0, 1}, -1);
        ASSERT_NE(chosen, nullptr);
        seen[patch->chosenEntry]++;
        EXPECT_EQ(chosen, patch->GetAllEntries()[patch->chosenEntry]);
        // Frees the patch again; attaching it a second time while it is in use would log an error.
        patch->DeActivate();
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(PatchTest, OnlyTheChosenEntrysSpeedBumpIsInPlace) {
    MakeBus();
    Patch* patch =
        MakePatch({"Bumps", {{kSouth.position, kSouth.yaw, true}, {kNorth.position, kNorth.yaw, true}}, {}});
    Step();
    std::vector<EntryMarker*> entries = patch->GetAllEntries();
    SpeedBump* south = entries[0]->speedBump.Get();
    SpeedBump* north = entries[1]->speedBump.Get();

    patch->AttachAndActivate({0, 0, 0}, {0, 0, 1}, 1);

    EXPECT_TRUE(Near(north->transform()->localPosition(), north->origLocalPosition));
    // The unused entry's bump is lifted far above the road, so the bus is not shaken while driving
    // over the patch's other end.
    EXPECT_TRUE(Near(south->transform()->localPosition(), south->origLocalPosition + Vector3(0, 10000, 0)));
}

TEST_F(PatchTest, ActivationEventsComeWhileThePatchIsStillFree) {
    MakeBus();
    Patch* patch = Straight("S");
    Step();
    std::vector<std::string> calls;
    patch->onActiveChange.Add(this, "t", [&](Patch* p, bool on) {
        bool listed = false;
        // Looks the patch up in the free list at the moment of the call, which is how listeners
        // see it.
        for (auto& a : Patch::availablePatches) listed |= (a == p);
        calls.push_back(std::string("own ") + (on ? "on" : "off") + (listed ? " listed" : " unlisted"));
    });
    Patch::onAnyActiveChange.Add(this, "t",
                                 [&](Patch*, bool on) { calls.push_back(on ? "any on" : "any off"); });

    patch->AttachAndActivate({0, 0, 0}, {0, 0, 1}, 0);
    patch->DeActivate();

    // The patch's own event comes before the class-wide one and before it leaves the free list.
    // When it is parked, it is already back in the list, and the class-wide event is not raised at
    // all.
    EXPECT_EQ(calls, (std::vector<std::string>{"own on listed", "any on", "own off listed"}));
}

// --- the chain --------------------------------------------------------------------

TEST_F(PatchTest, FreshStartWaitsAheadInEntryOrderThenBehind) {
    MakeBus();
    Patch* tee = Tee("Tee");
    for (int i = 0; i < 5; ++i) Straight("S" + std::to_string(i));
    Step();

    // Entry 0 is where the bus comes in, so entries 1 and 2 lie ahead.
    EXPECT_EQ(Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, tee, 0), nullptr);

    EXPECT_EQ(Patch::GetCurrentPatch(), tee);
    EXPECT_FALSE(Patch::previousPatch);
    std::vector<Patch*> waiting = Patch::GetWaitingPatches();
    ASSERT_EQ(waiting.size(), 3u);
    std::vector<EntryMarker*> teeEntries = tee->GetAllEntries();
    EXPECT_TRUE(Near(teeEntries[0]->transform()->position(), {0, 0, -4}));
    EXPECT_TRUE(Near(teeEntries[0]->transform()->forward(), {0, 0, -1}));
    // Ahead at entries 1 and 2, then the patch behind at the entered entry.
    const EntryMarker* seams[] = {teeEntries[1], teeEntries[2], teeEntries[0]};
    // Two patches meet when their markers share one point and face opposite ways, each out of its
    // own patch. The order matters, as other tests take waiting patch 0 for the one ahead.
    for (size_t i = 0; i < 3; ++i) {
        EntryMarker* theirs = waiting[i]->GetAllEntries()[waiting[i]->chosenEntry];
        EXPECT_TRUE(Near(theirs->transform()->position(), seams[i]->transform()->position())) << i;
        EXPECT_TRUE(Near(theirs->transform()->forward(), -seams[i]->transform()->forward())) << i;
        EXPECT_TRUE(waiting[i]->IsActivated());
    }
    // Six patches less the tee and the three waiting ones.
    EXPECT_EQ(Patch::availablePatches.size(), 2u);
    EXPECT_EQ(CountErrors(""), 0);
}

TEST_F(PatchTest, EnteringAWaitingPatchParksTheRestAndAttachesAhead) {
    MakeBus();
    Patch* first = Straight("First");
    for (int i = 0; i < 5; ++i) Straight("S" + std::to_string(i));
    Step();
    // A straight has one open entry ahead, so two patches wait: the first ahead, the second
    // behind.
    Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, first, 0);
    std::vector<Patch*> waiting = Patch::GetWaitingPatches();
    ASSERT_EQ(waiting.size(), 2u);
    Patch* ahead = waiting[0];
    Patch* behind = waiting[1];
    // The listeners below are added only after the road is laid, so they record the move alone.
    Step(6);
    int moves = 0;
    Patch::onBusEnterAny.Add(this, "count", [&](Patch*, EntryMarker*) { ++moves; });
    int exits = 0;
    first->onBusExit.Add(this, "exit", [&](Patch*) { ++exits; });
    std::vector<std::string> changes;
    for (auto& p : Patch::instances)
        p->onActiveChange.Add(this, "log", [&](Patch* patch, bool on) {
            changes.push_back((on ? "attach " : "park ") + patch->name());
        });

    // At the seam the bus drives north: the first patch's marker reports an exit, the
    // waiting patch's marker an enter.
    Touch(first->GetAllEntries()[1], 0);
    Touch(ahead->GetAllEntries()[ahead->chosenEntry], 0);

    EXPECT_EQ(exits, 1);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(Patch::GetCurrentPatch(), ahead);
    EXPECT_EQ(Patch::previousPatch, first);
    // The patch just left stays on the road for one more move, since the bus may still be standing
    // on it.
    EXPECT_TRUE(first->IsActivated());
    std::vector<Patch*> next = Patch::GetWaitingPatches();
    ASSERT_EQ(next.size(), 1u);
    // Only the patch behind is parked (it may be drawn again at once for the new entry).
    EXPECT_EQ(changes, (std::vector<std::string>{"park " + behind->name(), "attach " + next[0]->name()}));
    // With two entries, 1 minus the chosen index gives the other one, wherever the draw put the
    // entrance.
    EntryMarker* open = ahead->GetAllEntries()[1 - ahead->chosenEntry];
    EntryMarker* theirs = next[0]->GetAllEntries()[next[0]->chosenEntry];
    EXPECT_TRUE(Near(theirs->transform()->position(), open->transform()->position()));
    EXPECT_TRUE(Near(theirs->transform()->forward(), -open->transform()->forward()));
    // One straight of 40 from -4 ends at 36, and the second ends at 76.
    EXPECT_TRUE(Near(open->transform()->position(), {0, 0, 76}));

    // Back across the same seam: both markers are spent.
    Touch(ahead->GetAllEntries()[ahead->chosenEntry], 180);
    Touch(first->GetAllEntries()[1], 180);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(exits, 1);

    // The next move parks the previous patch.
    Touch(theirs, 0);
    // The bus heads north against a marker facing south, which is an enter: the patch at 76
    // becomes current, the one before it previous, and the first patch falls off the end.
    EXPECT_EQ(moves, 2);
    EXPECT_FALSE(first->IsActivated());
    EXPECT_TRUE(IsParked(first));
    EXPECT_EQ(Patch::previousPatch, ahead);
    EXPECT_EQ(CountErrors(""), 0);
}

TEST_F(PatchTest, EnteringADeadEndAttachesNothing) {
    MakeBus();
    Patch* tee = Tee("Tee");
    for (int i = 0; i < 4; ++i) Straight("S" + std::to_string(i));
    Step();
    Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, tee, 0);
    Patch* end = DeadEnd("End");  // made afterwards, so that it is still free
    Step(6);
    // Force the dead end onto entry 1 of the current patch by swapping it in.
    Patch* ahead = Patch::GetWaitingPatches()[0];
    // The patch drawn for this seam is parked before its slot is taken over. If it stayed
    // attached, two patches would lie on the same spot and the count at the end would be off.
    ahead->DeActivate();
    Patch::waitingPatches[0] = end;
    EntryMarker* seam = tee->GetAllEntries()[1];
    end->AttachAndActivate(seam->transform()->position(), seam->transform()->forward(), 0);

    // The tee's marker points out of the tee, which is the way the bus drives into the dead end.
    Touch(end->GetAllEntries()[0], YawOf(seam->transform()->forward()));

    EXPECT_EQ(Patch::GetCurrentPatch(), end);
    EXPECT_EQ(Patch::previousPatch, tee);
    EXPECT_TRUE(Patch::GetWaitingPatches().empty());
    int attached = 0;
    for (auto& p : Patch::instances) attached += p->IsActivated() ? 1 : 0;
    // The current and the previous patch. The other waiting patches are parked as in a normal
    // move, and nothing replaces them because a dead end has no second entry.
    EXPECT_EQ(attached, 2);
}

TEST_F(PatchTest, FreeListEndsAreDrawnHalfAsOften) {
    MakeBus();
    for (int i = 0; i < 5; ++i) Straight("S" + std::to_string(i));
    Step();
    std::map<std::string, int> counts;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) counts[Patch::GetAvailablePatch()->name()]++;

    // Index weights 1/2, 1, 1, 1, 1/2 of 4.
    const double inner = draws / 4.0;
    // That is 5000 draws each for the inner patches and 2500 for the ends, both within 300. The
    // margin is about five standard deviations for the inner ones and more for the ends, so chance
    // alone hardly ever fails the test.
    for (const char* name : {"S1", "S2", "S3"}) EXPECT_NEAR(counts[name], inner, inner * 0.06) << name;
    for (const char* name : {"S0", "S4"}) EXPECT_NEAR(counts[name], inner / 2, inner * 0.06) << name;
    EXPECT_EQ(Patch::availablePatches.size(), 5u);  // drawing leaves them free
    // Each draw logs the number of free patches, which stays at 5 throughout.
    EXPECT_EQ(CountLines("GetAvailablePatch: 5"), draws);
}

TEST_F(PatchTest, FreshStartWithoutABusStopBeginsOnAFreePatch) {
    MakeBus();
    for (int i = 0; i < 4; ++i) Straight("S" + std::to_string(i));
    Step();

    // With no patch and entry -1 both are drawn, so the checks read the entry back from
    // chosenEntry instead of assuming one.
    EXPECT_EQ(Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, nullptr, -1), nullptr);

    Patch* current = Patch::GetCurrentPatch();
    ASSERT_NE(current, nullptr);
    EntryMarker* entered = current->GetAllEntries()[current->chosenEntry];
    EXPECT_TRUE(Near(entered->transform()->position(), {0, 0, -4}));
    EXPECT_TRUE(Near(entered->transform()->forward(), {0, 0, -1}));
    EXPECT_EQ(Patch::GetWaitingPatches().size(), 2u);
    EXPECT_EQ(CountErrors(""), 0);
}

// --- faults -----------------------------------------------------------------------

TEST_F(PatchTest, NoFreePatchGivesNoneWithAnError) {
    MakeBus();
    Step();
    EXPECT_EQ(Patch::GetAvailablePatch(), nullptr);
    EXPECT_EQ(CountErrors("no free patch"), 1);
}

TEST_F(PatchTest, EntriesBeyondTheFreePatchesStayOpen) {
    MakeBus();
    Patch* cross = Cross("Cross");
    Straight("S0");
    Straight("S1");
    Step();

    // The entries ahead are served before the place behind, so the shortage first hits the last
    // entry and then the patch behind, each with its own message.
    Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, cross, 0);

    // Three entries ahead, two free patches: the third entry and the place behind stay open.
    EXPECT_EQ(Patch::GetWaitingPatches().size(), 2u);
    EXPECT_EQ(CountErrors("stays open"), 1);
    EXPECT_EQ(CountErrors("no free patch left for behind the bus"), 1);
    EXPECT_EQ(Patch::GetCurrentPatch(), cross);
}

struct BadEntryCase {
    const char* name;
    int entries;
    int forceEntry;
};

class PatchBadEntryTest : public RoadTest, public ::testing::WithParamInterface<BadEntryCase> {};

TEST_P(PatchBadEntryTest, NothingIsAttachedOrMoved) {
    MakeBus();
    PatchSpec spec{"P", {}, {}};
    // The first entry is the south one and further ones are north; with a count of 0 the patch has
    // none.
    for (int i = 0; i < GetParam().entries; ++i) spec.entries.push_back(i == 0 ? kSouth : kNorth);
    Patch* patch = MakePatch(spec);
    Step();

    EXPECT_EQ(patch->AttachAndActivate({0, 0, 0}, {0, 0, 1}, GetParam().forceEntry), nullptr);

    EXPECT_FALSE(patch->IsActivated());
    // Refusing comes before any change: the patch keeps its parked position and its place in the
    // free list, so it can still be drawn later.
    EXPECT_TRUE(IsParked(patch));
    EXPECT_EQ(FreeNames(), std::vector<std::string>{"P"});
    EXPECT_EQ(CountErrors("to attach by"), 1);
}

// The cases cover drawing from an empty list, forcing entry 0 where there is none, and forcing
// index 2 when the last is 1.
INSTANTIATE_TEST_SUITE_P(Cases, PatchBadEntryTest,
                         ::testing::Values(BadEntryCase{"NoEntries", 0, -1},
                                           BadEntryCase{"NoEntriesForced", 0, 0},
                                           BadEntryCase{"EntryPastTheEnd", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatchTest, ConsistencyErrorsAreLoggedAndTheChainGoesOn) {
    MakeBus();
    Patch* a = Straight("A");
    Straight("B");
    Straight("C");
    Step();
    // Calls the move directly for a patch that was never attached. It is logged, yet the patch
    // still becomes current.
    a->ReArrangePatches(a->GetAllEntries()[0]);
    EXPECT_EQ(CountErrors("Bus entered but am not active!"), 1);
    EXPECT_EQ(Patch::GetCurrentPatch(), a);

    a->AttachAndActivate({0, 0, 0}, {0, 0, 1}, 0);
    // The first of the two calls finds the patch free and logs nothing, so the single error
    // belongs to this repeat.
    a->AttachAndActivate({0, 0, 0}, {0, 0, 1}, 0);
    EXPECT_EQ(CountErrors("AttachAndActivate while not available"), 1);
}

TEST_F(PatchTest, DestroyedPatchesLeaveNoClassState) {
    MakeBus();
    Patch* a = Straight("A");
    Straight("B");
    Straight("C");
    Step();
    Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, a, 0);
    // Loops over a copy of the list, since destroyed patches drop out of the original and could
    // upset the iteration.
    for (auto& p : std::vector<engine::Ref<Patch>>(Patch::instances)) engine::Destroy(p->gameObject());
    Step();

    // The lists belong to the class and outlive a scene. A leftover entry would refer to a
    // destroyed patch and could be drawn or entered in the next scene.
    EXPECT_TRUE(Patch::instances.empty());
    EXPECT_TRUE(Patch::availablePatches.empty());
    EXPECT_EQ(Patch::GetCurrentPatch(), nullptr);
    EXPECT_FALSE(Patch::previousPatch);
    // A patch made afterwards must find the class as empty as at the first start, so it is alone
    // and at index 0.
    Patch* fresh = Straight("D");
    EXPECT_EQ(Patch::instances.size(), 1u);
    EXPECT_TRUE(Patch::waitingPatches.empty());
    EXPECT_EQ(Patch::instances[0], fresh);
}

}  // namespace
}  // namespace road_test
