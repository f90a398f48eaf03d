/*
 * Saves a road, throws the scene away, builds it again and checks what PlaceFirst makes of the
 * stored record. The record lists the attached patches by name with their entry, place, direction
 * and buildings, and names the current and previous patch. Since SaveGame outlives the scene, a
 * reload only works if BuildScene makes the same names and placeholders each time. Hand-made
 * records then cover layouts without a previous patch, buildings already in use, and contents that
 * must lead to a fresh start.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/flow/SaveGame.h"
#include "tests/game/road/RoadTestSupport.h"

namespace road_test {
namespace {

using Size = Building::BuildingSize;

// Holds plain copies and no references, because the patches and buildings it describes are
// destroyed before the comparison.
struct PatchState {
    bool active;
    Vector3 position;
    engine::Quaternion rotation;
    int chosenEntry;
    std::vector<std::string> buildings;  // "type/group" per placeholder
};

class PatchSaveTest : public RoadTest {
protected:
    // The same scene each time, as every load of the driving scene makes it.
    void BuildScene() {
        // A record finds patches by name and compares building counts with placeholder counts, so
        // changing a name or a placeholder here also means changing TwoStraights and the expected
        // totals. With the tee there are five patches.
        MakeBus();
        MakePool(2, 2, 3);
        tee = MakePatch({"Tee", {kSouth, kNorth, kEast}, {Size::Small}});
        for (int i = 0; i < 4; ++i)
            Straight("S" + std::to_string(i), {Size::Large, Size::Small, Size::Large});
        Step();
    }

    // Everything goes, as a single load does; the store stays.
    void ReloadScene() {
        // Only root objects are destroyed by hand, as children go with their parents.
        for (GameObject* g : world.AllGameObjects())
            if (!g->transform()->parent())
                engine::Destroy(g);
        // Destruction takes effect during a step. Building the new scene before it would leave two
        // patches of each name.
        Step();
        // A fatal check leaves only this helper, not the test that called it; the new scene is
        // then not built.
        ASSERT_TRUE(Patch::instances.empty());
        BuildScene();
    }

    // Searches the live instances, so it has to be called again after a reload. An unknown name
    // gives null.
    static Patch* Find(const std::string& name) {
        for (auto& p : Patch::instances)
            if (p->name() == name)
                return p.Get();
        return nullptr;
    }

    // Keyed by name, since that is what a patch keeps across a reload. Parked patches are included
    // with their inactive flag, so one attached by mistake is noticed too.
    static std::map<std::string, PatchState> Snapshot() {
        std::map<std::string, PatchState> out;
        for (auto& ref : Patch::instances) {
            Patch* p = ref.Get();
            PatchState s{
                p->IsActivated(), p->transform()->position(), p->transform()->rotation(), p->chosenEntry, {}};
            for (auto& b : p->buildings)
                s.buildings.push_back(std::to_string(b->typeId) + "/" + std::to_string(b->poolGroup));
            out[p->name()] = s;
        }
        return out;
    }

    static std::vector<std::string> WaitingNames() { return Names(Patch::GetWaitingPatches()); }

    // Drives into the first waiting patch through its chosen entry.
    void MoveOn() {
        Patch* next = Patch::GetWaitingPatches()[0];
        EntryMarker* seam = next->GetAllEntries()[next->chosenEntry];
        // Markers point out of their patch, so a bus driving in faces the opposite way. That is
        // 180 degrees from the marker's direction and therefore an enter. The markers must already
        // be past their first frames.
        Touch(seam, YawOf(-seam->transform()->forward()));
    }

    // A record with one straight at the fresh-start place and one ahead of it.
    static SaveTablePtr TwoStraights() {
        // Fits BuildScene exactly: a straight is 40 long, so S0 from z = -4 ends at z = 36, where
        // S1 begins. Each b entry is type, group and size, with sizes 0, 1, 0 for the large, small
        // and large placeholders. No building is named twice, and no previous patch is given.
        auto t = SaveTable::Create();
        t->SetString("currentpatch", "S0");
        t->SetString("activepatch0", "S0");
        t->SetInt("activepatch0entry", 0);
        t->SetVector3("activepatch0position", {0, 0, -4});
        t->SetVector3("activepatch0forward", {0, 0, 1});
        t->SetIntArray("activepatch0b0", {1, 0, 0});
        t->SetIntArray("activepatch0b1", {2, 0, 1});
        t->SetIntArray("activepatch0b2", {0, 1, 0});
        t->SetString("activepatch1", "S1");
        // S1 is attached by its north entry, so it lies turned round on the road.
        t->SetInt("activepatch1entry", 1);
        t->SetVector3("activepatch1position", {0, 0, 36});
        t->SetVector3("activepatch1forward", {0, 0, 1});
        t->SetIntArray("activepatch1b0", {0, 0, 0});
        t->SetIntArray("activepatch1b1", {0, 0, 1});
        t->SetIntArray("activepatch1b2", {1, 1, 0});
        return t;
    }

    Patch* tee = nullptr;
};

TEST_F(PatchSaveTest, SaveWritesEveryAttachedPatchInCreationOrder) {
    BuildScene();
    Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, tee, 0);
    Patch::Save();

    SaveTablePtr t = SaveGame::Load("patchglobal");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetString("currentpatch"), "Tee");
    // After a fresh start there is no previous patch, and the key is left out rather than stored
    // empty.
    EXPECT_FALSE(t->Contains("previouspatch"));
    int i = 0;
    for (auto& ref : Patch::instances) {
        Patch* p = ref.Get();
        // Parked patches are skipped without raising i, so the stored numbers run without gaps
        // even where the instances don't.
        if (!p->IsActivated())
            continue;
        const std::string key = "activepatch" + std::to_string(i);
        EXPECT_EQ(t->GetString(key), p->name());
        EXPECT_EQ(t->GetInt(key + "entry"), p->chosenEntry);
        // What is stored is the point and direction the patch was attached with, the same values
        // AttachAndActivate takes, rather than its transform.
        EXPECT_TRUE(Near(*t->GetVector3(key + "position"), p->attachPosition));
        EXPECT_TRUE(Near(*t->GetVector3(key + "forward"), p->attachForward));
        for (size_t j = 0; j < p->buildings.size(); ++j) {
            Building* b = p->buildings[j].Get();
            EXPECT_EQ(t->GetIntArray(key + "b" + std::to_string(j)),
                      (std::vector<int32_t>{b->typeId, b->poolGroup, static_cast<int32_t>(b->size)}));
        }
        // No key may follow the last building, because further entries would count as more
        // buildings than there are placeholders.
        EXPECT_FALSE(t->Contains(key + "b" + std::to_string(p->buildings.size())));
        ++i;
    }
    EXPECT_EQ(i, 4);  // the tee, two ahead, one behind
    EXPECT_FALSE(t->Contains("activepatch4"));
}

TEST_F(PatchSaveTest, RestoreBringsBackTheSameRoadWithTheSameBuildings) {
    BuildScene();
    Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, tee, 0);
    // Moving on gives the record a previous patch, which a fresh start lacks; the steps take the
    // markers past their guard first.
    Step(6);
    MoveOn();
    const auto before = Snapshot();
    const std::string current = Patch::GetCurrentPatch()->name();
    const std::string previous = Patch::previousPatch->name();
    const auto waiting = WaitingNames();
    Patch::Save();

    ReloadScene();
    // The new scene's patches start in an orientation of their own.
    Find("S2")->transform()->SetRotation(engine::Quat::Euler(0, 77, 0));
    // No first patch is offered, so the names and places compared below have to come from the
    // record.
    EXPECT_EQ(Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, nullptr, -1), nullptr);

    const auto after = Snapshot();
    for (const auto& [name, s] : before) {
        const PatchState& r = after.at(name);
        EXPECT_EQ(r.active, s.active) << name;
        // A parked patch has no entry in the record, so its pose, entry and buildings may differ
        // after the reload.
        if (!s.active)
            continue;
        EXPECT_TRUE(Near(r.position, s.position)) << name;
        EXPECT_LT(engine::Quat::Angle(r.rotation, s.rotation), 0.05f) << name;
        EXPECT_EQ(r.chosenEntry, s.chosenEntry) << name;
        EXPECT_EQ(r.buildings, s.buildings) << name;
    }
    EXPECT_EQ(Patch::GetCurrentPatch()->name(), current);
    EXPECT_EQ(Patch::previousPatch->name(), previous);
    EXPECT_EQ(WaitingNames(), waiting);
    // One marker was spent by the move before saving. After the restore none may be, or the bus
    // could cross a seam unnoticed.
    for (auto& p : Patch::instances)
        for (EntryMarker* m : p->GetAllEntries()) EXPECT_FALSE(m->dispatchedEvent);
    EXPECT_EQ(CountLines("Restore complete:"), 1);
    EXPECT_EQ(CountErrors(""), 0);
}

TEST_F(PatchSaveTest, DrivingBackIntoThePreviousPatchAfterARestoreKeepsItInPlace) {
    BuildScene();
    Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, tee, 0);
    Step(6);
    MoveOn();
    Patch::Save();
    ReloadScene();
    Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, nullptr, -1);
    // The rebuilt markers have a guard of their own, so the wait is needed again after the reload.
    Step(6);
    Patch* current = Patch::GetCurrentPatch();
    Patch* previous = Patch::previousPatch.Get();
    // Copied before the contact, since the check at the end asks whether that contact moved the
    // patch.
    const Vector3 previousAt = previous->transform()->position();

    // Back over the seam the bus came in by: the previous patch's marker there faces
    // the previous patch's way out, towards the current patch.
    EntryMarker* back = nullptr;
    // The current patch was attached at this seam, so the previous patch's marker at the same
    // point is the one leading back.
    for (EntryMarker* m : previous->GetAllEntries())
        if (Near(m->transform()->position(), current->attachPosition))
            back = m;
    ASSERT_NE(back, nullptr);
    Touch(back, YawOf(-back->transform()->forward()));

    // Entering parks the old previous patch, which here is the very patch being entered. It has to
    // be passed over with a log line; parking it would take the road from under the bus.
    EXPECT_EQ(CountErrors("Trying to clean ourselves!"), 1);
    EXPECT_EQ(Patch::GetCurrentPatch(), previous);
    EXPECT_EQ(Patch::previousPatch, current);
    EXPECT_TRUE(previous->IsActivated());
    EXPECT_TRUE(Near(previous->transform()->position(), previousAt));
}

TEST_F(PatchSaveTest, ARecordWithoutAPreviousPatchMakesTheOthersWait) {
    BuildScene();
    SaveGame::Save("patchglobal", TwoStraights());
    Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, nullptr, -1);

    EXPECT_EQ(Patch::GetCurrentPatch(), Find("S0"));
    EXPECT_FALSE(Patch::previousPatch);
    EXPECT_EQ(WaitingNames(), std::vector<std::string>{"S1"});
    Patch* s1 = Find("S1");
    // The stored direction is +Z, and a chosen entry faces against it, hence -Z at the seam.
    EXPECT_TRUE(Near(s1->GetAllEntries()[1]->transform()->position(), {0, 0, 36}));
    EXPECT_TRUE(Near(s1->GetAllEntries()[1]->transform()->forward(), {0, 0, -1}));
    std::vector<std::string> b;
    for (auto& x : s1->buildings) b.push_back(std::to_string(x->typeId) + "/" + std::to_string(x->poolGroup));
    EXPECT_EQ(b, (std::vector<std::string>{"0/0", "0/0", "1/1"}));
}

TEST_F(PatchSaveTest, ARecordNamingALaterGroupMakesItFirst) {
    BuildScene();
    auto t = TwoStraights();
    // Type 2 of group 4, small. The pool starts with groups 0 and 1, so groups 2 to 4 are made
    // before the building can be found.
    t->SetIntArray("activepatch1b1", {2, 4, 1});
    SaveGame::Save("patchglobal", t);
    Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, nullptr, -1);
    EXPECT_EQ(BuildingPool::availableBuildingsSmall.size(), 5u);
    Building* b = Find("S1")->buildings[1].Get();
    EXPECT_EQ(b->typeId, 2);
    EXPECT_EQ(b->poolGroup, 4);
}

TEST_F(PatchSaveTest, ABuildingNoLongerFreeLeavesItsPlaceholderEmpty) {
    BuildScene();
    auto t = TwoStraights();
    // S0 is restored first and takes the building, so S1 finds it gone.
    t->SetIntArray("activepatch1b0", {1, 0, 0});  // the same building as activepatch0b0
    SaveGame::Save("patchglobal", t);
    Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, nullptr, -1);
    EXPECT_EQ(Find("S0")->buildings.size(), 3u);
    ASSERT_EQ(Find("S1")->buildings.size(), 2u);
    // The list closes up: with nothing on placeholder 0, index 0 holds the small building of
    // placeholder 1. Indices of buildings and placeholders no longer match after this.
    EXPECT_EQ(Find("S1")->buildings[0]->typeId, 0);  // placeholder 1's
    EXPECT_EQ(CountErrors(""), 0);

    // The next save stores one building fewer, and that record no longer fits.
    Patch::Save();
    EXPECT_TRUE(SaveGame::Load("patchglobal")->Contains("activepatch1b1"));
    EXPECT_FALSE(SaveGame::Load("patchglobal")->Contains("activepatch1b2"));
    ReloadScene();
    // S1 now has two stored buildings for three placeholders. The record is refused as a whole and
    // the road begins at the tee passed here.
    Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, tee, 0);
    EXPECT_EQ(CountErrors("Amount of buildings does not match amount of placeholders"), 1);
    EXPECT_EQ(Patch::GetCurrentPatch(), tee);
}

// --- records that do not fit the scene ------------------------------------------

struct BadRecord {
    const char* name;
    // Changes one thing in a record that is otherwise valid, so the error that follows can only
    // come from that change. The lambdas capture nothing and so convert to this plain function
    // pointer.
    void (*spoil)(SaveTable&);
    const char* error;
};

class PatchBadRecordTest : public PatchSaveTest, public ::testing::WithParamInterface<BadRecord> {};

TEST_P(PatchBadRecordTest, IsLoggedAndTheDriveStartsAfresh) {
    BuildScene();
    auto t = TwoStraights();
    GetParam().spoil(*t);
    SaveGame::Save("patchglobal", t);

    // Null is returned here as after a successful restore, so the result does not tell the two
    // apart; the log and the road do.
    EXPECT_EQ(Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, tee, 0), nullptr);

    EXPECT_EQ(CountErrors(GetParam().error), 1);
    EXPECT_EQ(CountErrors("starting afresh"), 1);
    // A whole fresh road from the tee, and nothing of the record.
    EXPECT_EQ(Patch::GetCurrentPatch(), tee);
    EXPECT_FALSE(Patch::previousPatch);
    EXPECT_TRUE(Near(tee->GetAllEntries()[0]->transform()->position(), {0, 0, -4}));
    // The tee entered from the south needs patches at its north and east entries and one behind
    // the bus.
    ASSERT_EQ(Patch::GetWaitingPatches().size(), 3u);
    int attached = 0;
    // A record can turn out bad after some of its patches were handled. Of the five patches
    // exactly four may be attached and one free, so nothing from the record may stay on the road.
    for (auto& p : Patch::instances) attached += p->IsActivated() ? 1 : 0;
    EXPECT_EQ(attached, 4);
    EXPECT_EQ(Patch::availablePatches.size(), 1u);
}

// Each case names the part of the error text that must appear once. Entry 2 is the first past the
// end for a straight, whose entries are 0 and 1, and the building cases go one below and one above
// the three placeholders.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatchBadRecordTest,
    ::testing::Values(
        BadRecord{"UnknownPatch", [](SaveTable& t) { t.SetString("activepatch1", "Nowhere"); },
                  "stored patch 'Nowhere' not found"},
        BadRecord{"UnknownCurrentPatch", [](SaveTable& t) { t.SetString("currentpatch", "Nowhere"); },
                  "stored current patch 'Nowhere' not found"},
        BadRecord{"UnknownPreviousPatch", [](SaveTable& t) { t.SetString("previouspatch", "Gone"); },
                  "stored previous patch 'Gone' not found"},
        BadRecord{"FewerBuildings", [](SaveTable& t) { t.Remove("activepatch1b2"); },
                  "Amount of buildings does not match amount of placeholders"},
        BadRecord{"MoreBuildings",
                  [](SaveTable& t) {
                      // A fourth building for a patch with three placeholders.
                      t.SetIntArray("activepatch0b3", {0, 0, 0});
                  },
                  "Amount of buildings does not match amount of placeholders"},
        BadRecord{"NoSuchEntry", [](SaveTable& t) { t.SetInt("activepatch1entry", 2); },
                  "stored entry 2 of S1"},
        BadRecord{"MissingPosition", [](SaveTable& t) { t.Remove("activepatch1position"); }, "is incomplete"},
        BadRecord{"BuildingNotATriple",
                  [](SaveTable& t) {
                      t.SetIntArray("activepatch0b1", {1, 0});
                  },
                  "is not three integers"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatchSaveTest, SavingBeforeTheRoadIsPlacedStoresNoLayout) {
    BuildScene();
    // An older record is put there first, because saving without a road must also remove it;
    // otherwise the next load would bring back a layout that no longer applies.
    SaveGame::Save("patchglobal", TwoStraights());
    Patch::Save();
    EXPECT_FALSE(SaveGame::Contains("patchglobal"));
    EXPECT_EQ(CountErrors("Save without a current patch"), 1);
}

}  // namespace
}  // namespace road_test
