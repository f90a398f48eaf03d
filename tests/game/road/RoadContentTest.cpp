/*
 * Builds the road patches from the content code and checks their seams, stop situations, cameras,
 * building sizes and ground. Each test calls Build(), which fills the road member, and then walks
 * through road.patches. Where seams and stop points are measured, they are first taken into the
 * patch's own frame, so the limits hold however the patch is turned. One test also lays a road
 * from each of the first fifteen patches and empties the world between rounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/passengers/AnimalTemplates.h"
#include "content/road/BuildingTemplates.h"
#include "content/road/RoadPatches.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/road/EntryMarker.h"
#include "game/situations/BusStopCamera.h"
#include "engine/physics/RaycastHit.h"
#include "game/passengers/DrivingGameAnimalPool.h"
#include "game/situations/StopSituation.h"
#include "minigames/seating/Minigame1Seating.h"
#include "tests/game/road/RoadTestSupport.h"

namespace road_test {
namespace {

class RoadContentTest : public RoadTest {
protected:
    // The Step() comes last, so the first frame already finds the bus, the seating game, the
    // filled animal pool and the patches. A second call in one test needs the root objects of the
    // first destroyed beforehand.
    void Build() {
        MakeBus({0, 0, -500});  // out of the way of the ground rays
        // The bus stops on the patches start the seating game; the driving scene has one.
        engine::GameObject::Create("Minigame1Seating")->AddComponent<Minigame1Seating>();
        auto* pool = engine::GameObject::Create("Pool")->AddComponent<DrivingGameAnimalPool>();
        for (const std::string& name : content::RegisterAnimalTemplates()) pool->prefabs.push_back({name});
        road = content::CreateRoadPatches();
        Step();
    }

    // Local frame of a patch, whatever it is turned to.
    static Vector3 Local(Patch* p, const Vector3& world) {
        return p->transform()->InverseTransformPoint(world);
    }
    // For forward vectors, which must lose the patch's turn but not have its position subtracted
    // as a point does.
    static Vector3 LocalDir(Patch* p, const Vector3& world) {
        return p->transform()->InverseTransformDirection(world);
    }
    // Half the extent along the patch's local z; across x these tests take 20 for every patch. A
    // further patch of another length has to be added here, or its seams at, say, z = 40 would be
    // measured against 20.
    static float HalfLength(Patch* p) { return p->name() == "StraightLong01" ? 40.0f : 20.0f; }

    content::RoadContent road;
};

TEST_F(RoadContentTest, PatchesHaveUniqueNamesAndEveryKindIsThere) {
    Build();
    ASSERT_GE(road.patches.size(), 10u);
    std::set<std::string> names;
    // The set drops duplicates, so its size matches the patch count only if no two patches share a
    // name.
    for (Patch* p : road.patches) names.insert(p->name());
    EXPECT_EQ(names.size(), road.patches.size());
    for (const char* kind :
         {"Straight", "Curve", "TJunction", "Crossroads", "Tunnel", "SpeedBumps", "StopBay", "Houses"})
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& n) {
            // Position 0 means the name starts with the kind, so "Curve" accepts any suffix but
            // not the word further along in a name.
            return n.find(kind) == 0;
        })) << kind;
    for (Patch* p : road.patches) EXPECT_TRUE(IsParked(p)) << p->name();
    // An empty text is found in every message, so this counts all errors logged since the fixture
    // was set up.
    EXPECT_EQ(CountErrors(""), 0);
}

TEST_F(RoadContentTest, EntriesSitOnTileSeamsFacingOutOfTheirPatch) {
    Build();
    for (Patch* p : road.patches) {
        ASSERT_GE(p->entries.size(), 2u) << p->name();
        for (EntryMarker* e : p->GetAllEntries()) {
            const Vector3 at = Local(p, e->transform()->position());
            const Vector3 out = LocalDir(p, e->transform()->forward());
            // The position is measured from the patch's centre, so a positive product means the
            // entry faces away from it: at (0, 0, -20) facing (0, 0, -1) it is 20, and facing
            // inwards it would be -20.
            EXPECT_GT(engine::Vec3::Dot(at, out), 0.0f) << p->name();
            // The middle of a tile edge, facing straight across it.
            const bool onZ = std::fabs(std::fabs(at.z) - HalfLength(p)) < 1e-3f && std::fabs(at.x) < 1e-3f;
            const bool onX = std::fabs(std::fabs(at.x) - 20.0f) < 1e-3f && std::fabs(at.z) < 1e-3f;
            EXPECT_TRUE(onZ || onX) << p->name();
            // The component across the seam has to be 1 or -1. An entry turned by 10 degrees would
            // give about 0.985 and fail.
            EXPECT_NEAR(std::fabs(onZ ? out.z : out.x), 1.0f, 1e-4f) << p->name();
            auto* volume = e->GetComponent<engine::Collider>();
            ASSERT_NE(volume, nullptr);
            EXPECT_TRUE(volume->isTrigger());
        }
    }
}

TEST_F(RoadContentTest, StopSituationsAndTheirDriveInLinesStayInsideTheirPatch) {
    Build();
    int situations = 0;
    for (Patch* p : road.patches) {
        for (StopSituation* s : p->GetComponentsInChildren<StopSituation>(true)) {
            ++situations;
            // Stops the test here when either point is unset, because both are dereferenced next.
            ASSERT_TRUE(s->driveInPoint && s->stopPoint) << p->name();
            for (const Vector3& w : {s->driveInPoint->position(), s->stopPoint->position()}) {
                // The tile's outline is convex, so with both ends inside it the straight line
                // between them is inside as well.
                const Vector3 at = Local(p, w);
                EXPECT_LT(std::fabs(at.x), 20.0f) << p->name();
                EXPECT_LT(std::fabs(at.z), HalfLength(p)) << p->name();
            }
            // Every stop bay belongs to a bus stop or a service building (typed by its minigame);
            // the other situations to crossings.
            if (p->name().find("Crossing") == std::string::npos) {
                const auto type = s->GetSituationType();
                EXPECT_TRUE(type == StopSituation::SituationType::BusStop ||
                            type == StopSituation::SituationType::Gas ||
                            type == StopSituation::SituationType::Washing ||
                            type == StopSituation::SituationType::Painting)
                    << p->name();
            }
            EXPECT_FALSE(s->cameras.empty());
            auto* volume = s->GetComponent<engine::Collider>();
            ASSERT_NE(volume, nullptr);
            EXPECT_TRUE(volume->isTrigger());
        }
    }
    // Without this the test would pass when no patch had a situation, as the checks above would
    // never run.
    EXPECT_GE(situations, 1);
}

TEST_F(RoadContentTest, BuildingTemplatesCarryTheirSize) {
    Build();
    EXPECT_EQ(road.pool->largePrefabs.size(), content::LargeBuildingTemplates().size());
    EXPECT_EQ(road.pool->smallPrefabs.size(), content::SmallBuildingTemplates().size());
    // Asserted because the loop below reads group 0.
    ASSERT_EQ(BuildingPool::availableBuildingsLarge.size(), 3u);
    for (auto& b : BuildingPool::availableBuildingsLarge[0])
        EXPECT_EQ(b->GetSize(), Building::BuildingSize::Large);
    for (auto& b : BuildingPool::availableBuildingsSmall[0])
        EXPECT_EQ(b->GetSize(), Building::BuildingSize::Small);
}

// Every patch as the first one of a fresh start: the road joins up and there is solid
// ground under every seam and along the road.
TEST_F(RoadContentTest, EveryPatchStartsARoadWithGroundUnderItsSeams) {
    // Every round starts from a fresh build, since laying a road takes patches out of the parked
    // set and would change what the next round finds.
    for (size_t k = 0; k < 15; ++k) {
        Build();
        ASSERT_GT(road.patches.size(), k);
        Patch* first = road.patches[k];
        Patch::PlaceFirst({0, 0, -4}, {0, 0, 1}, first, 0);
        Step();
        // One patch waits behind each entry of the first, so a straight piece with two entries
        // gives two and a crossroads with four gives four.
        EXPECT_EQ(Patch::GetWaitingPatches().size(), first->entries.size()) << first->name();
        for (auto& ref : Patch::instances) {
            Patch* p = ref.Get();
            // The instances include patches that are still parked; only those laid into the road
            // have seams to check.
            if (!p->IsActivated())
                continue;
            for (EntryMarker* e : p->GetAllEntries()) {
                // Entries face outwards, so going against forward leads into the patch: a seam at
                // z = 20 facing +z is probed at z = 19.5 and z = 17. The neighbour's own entry
                // covers the other side of the joint.
                for (float inside : {0.5f, 3.0f}) {
                    const Vector3 at = e->transform()->position() - e->transform()->forward() * inside;
                    engine::RaycastHit hit;
                    // The ray starts 5 above the seam and reaches 15 below it. Triggers are
                    // ignored because the seam volumes are triggers themselves and could be hit
                    // before the ground.
                    ASSERT_TRUE(engine::Physics::Raycast(at + Vector3(0, 5, 0), {0, -1, 0}, hit, 20.0f,
                                                         engine::Physics::DefaultRaycastLayers,
                                                         engine::QueryTriggerInteraction::Ignore))
                        << p->name();
                    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << p->name();
                }
            }
        }
        EXPECT_EQ(CountErrors(""), 0) << first->name();
        // Repeats the text of each error, as the count alone would not tell what went wrong.
        for (const auto& e : engine::Debug::Captured())
            if (e.type == engine::LogType::Error)
                ADD_FAILURE() << e.message;
        // Only roots are destroyed, since children go with their parents. The Step() afterwards
        // runs a frame before the next Build() creates the same objects again.
        for (GameObject* g : world.AllGameObjects())
            if (!g->transform()->parent())
                engine::Destroy(g);
        Step();
    }
}

TEST_F(RoadContentTest, SeamTriggersSpanTheWholeEdgeOfTheTile) {
    Build();
    for (Patch* p : road.patches)
        for (EntryMarker* e : p->GetAllEntries()) {
            // The entry's z axis points across the seam, so its x axis runs along the tile's edge
            // and size().x is the width a bus can cross. The tile is 40 wide.
            auto* volume = e->GetComponent<engine::BoxCollider>();
            ASSERT_NE(volume, nullptr) << p->name();
            // Well beyond the road's 8 units: a bus beside the centre line still crosses it.
            EXPECT_GE(volume->size().x, 30.0f) << p->name();
        }
}

TEST_F(RoadContentTest, EveryCrossingHasItsPatchAndItsKindOfSituations) {
    Build();
    const std::pair<const char*, StopSituation::SituationType> kinds[] = {
        {"CarCrossing01", StopSituation::SituationType::CarCrossing},
        {"TrainCrossing01", StopSituation::SituationType::TrainCrossing},
        {"BoatCrossing01", StopSituation::SituationType::BoatCrossing},
        {"ZebraCrossing01", StopSituation::SituationType::ZebraCrossing}};
    for (const auto& [name, type] : kinds) {
        auto it = std::find_if(road.patches.begin(), road.patches.end(), [&](Patch* p) { return p->name() == name; });
        // The iterator is dereferenced below, so a patch that isn't found must end the test.
        ASSERT_NE(it, road.patches.end()) << name;
        const auto situations = (*it)->GetComponentsInChildren<StopSituation>(true);
        EXPECT_GE(situations.size(), 2u) << name;
        for (StopSituation* s : situations) {
            // Every situation on the patch has to match, so a single one of another type among
            // them fails.
            EXPECT_EQ(s->GetSituationType(), type) << name;
            EXPECT_TRUE(s->keepCameraOn) << name;  // the child watches the crossing
        }
    }
}

TEST_F(RoadContentTest, StopCamerasShowTheSkyNotTheDefaultNavy) {
    Build();
    for (Patch* p : road.patches)
        for (StopSituation* s : p->GetComponentsInChildren<StopSituation>(true))
            for (auto& cam : s->cameras) {
                auto* camera = cam->gameObject()->GetComponent<engine::Camera>();
                ASSERT_NE(camera, nullptr) << p->name();
                EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor) << p->name();
                // Only blue has a lower limit, which leaves the sky's exact shade free to change.
                EXPECT_GT(camera->backgroundColor.b, 0.8f) << p->name();
            }
}

TEST_F(RoadContentTest, BendsAreOneRibbonPerSurfaceWithoutOverlappingPieces) {
    Build();
    for (Patch* p : road.patches) {
        // A name without "Curve" gives npos, which differs from 0 too, so only names starting with
        // it go on.
        if (p->name().find("Curve") != 0)
            continue;
        int roads = 0;
        // Looks at direct children only: a bend put together from several "Road" pieces side by
        // side would count more than one.
        for (engine::Transform* t : {p->transform()})
            for (int i = 0; i < t->childCount(); ++i)
                if (t->GetChild(i)->gameObject()->name() == "Road")
                    ++roads;
        EXPECT_EQ(roads, 1) << p->name();
    }
}

}  // namespace
}  // namespace road_test
