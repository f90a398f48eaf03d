/*
 * Turns short specifications into patches and lets a test move the bus by hand. A PatchSpec lists
 * entries and building spots, MakePatch() makes a node tree of it, and Straight(), Tee(), Cross()
 * and DeadEnd() pass it ready-made lists. MakeBus() has to run before SetBusPose() and Touch(),
 * which rely on the bus instance and on the collider it stores. The counting helpers see the
 * messages captured since the fixture's constructor cleared the log.
 */
#pragma once
// Small road scenes for the road's tests: a bus body, patches with entries on the
// seams of a 40-unit tile, placeholders, and a building pool with coloured boxes.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/SaveGame.h"
#include "game/road/Building.h"
#include "game/road/BuildingPool.h"
#include "game/road/EntryMarker.h"
#include "game/road/Patch.h"
#include "game/road/Placeholder.h"
#include "game/road/RoadClasses.h"
#include "game/road/SpeedBump.h"
#include "game/vehicles/Bus.h"
#include "tests/testing/WorldFixture.h"

namespace road_test {

using engine::GameObject;
using engine::Vector3;

struct EntrySpec {
    // Relative to the patch, whose origin is the middle of the tile.
    Vector3 position;
    float yaw;  // forward out of the patch
    // When set, MakePatch() adds a speed bump on the way to this entry and links the marker to it.
    bool bump = false;
};

struct PatchSpec {
    std::string name;
    std::vector<EntrySpec> entries;
    // One placeholder is made for each size, in this order from south to north.
    std::vector<Building::BuildingSize> spots;
};

// Yaw 0 looks along +z and 90 along +x, so each of these four faces away from the centre: the
// south seam at z = -20 is turned by 180 to look along -z.
inline const EntrySpec kSouth{{0, 0, -20}, 180};
inline const EntrySpec kNorth{{0, 0, 20}, 0};
inline const EntrySpec kEast{{20, 0, 0}, 90};
inline const EntrySpec kWest{{-20, 0, 0}, -90};

inline bool Near(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    return engine::Vec3::Distance(a, b) <= eps;
}

// Counts messages of one type that contain the text; an empty text matches every message of that
// type.
inline int CountLog(engine::LogType type, const std::string& text) {
    int n = 0;
    for (const auto& e : engine::Debug::Captured())
        if (e.type == type && e.message.find(text) != std::string::npos)
            ++n;
    return n;
}
inline int CountErrors(const std::string& text) {
    return CountLog(engine::LogType::Error, text);
}
inline int CountLines(const std::string& text) {
    return CountLog(engine::LogType::Log, text);
}

class RoadTest : public WorldTest {
protected:
    RoadTest() {
        RegisterRoadClasses();
        SaveGame::ResetClassState();  // the store outlives worlds; each test starts with none
        // A fixed seed makes random choices come out the same in every run.
        engine::Random::InitState(20240611);
        // Comes last, so that messages logged during registration don't enter a test's counts.
        engine::Debug::ClearCapture();
    }

    // A bus body: the collider sits on the bus's own node, as the markers require.
    Bus* MakeBus(const Vector3& position = {0, 0, 0}, float yaw = 0) {
        GameObject* go = GameObject::Create("Bus");
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(engine::Quat::Euler(0, yaw, 0));
        auto* box = go->AddComponent<engine::BoxCollider>();
        // Half of the height of 3, which puts the bottom of the box on the ground at y = 0.
        box->SetCenter({0, 1.5f, 0});
        box->SetSize({3, 3, 8});
        auto* body = go->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, the body stays where a test puts it while frames are
        // stepped.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        Bus* bus = go->AddComponent<Bus>();
        bus->SetEnabled(false);  // only its node and class-wide instance are used here
        busCollider = box;
        return bus;
    }

    // Finds the bus through its class-wide instance, so a test need not keep the pointer from
    // MakeBus().
    void SetBusPose(const Vector3& position, float yaw) {
        engine::Transform* t = Bus::GetInstance()->transform();
        t->SetPosition(position);
        t->SetRotation(engine::Quat::Euler(0, yaw, 0));
    }

    Patch* MakePatch(const PatchSpec& spec) {
        GameObject* root = GameObject::Create(spec.name);
        Patch* patch = root->AddComponent<Patch>();
        for (const EntrySpec& e : spec.entries) {
            SpeedBump* bump = nullptr;
            if (e.bump) {
                GameObject* b = GameObject::Create("Bump", root->transform());
                // 85 percent of the way from the centre to the seam: for an entry at z = 20 the
                // bump lies at z = 17.
                b->transform()->SetLocalPosition(e.position * 0.85f);
                auto* v = b->AddComponent<engine::BoxCollider>();
                v->SetIsTrigger(true);
                bump = b->AddComponent<SpeedBump>();
            }
            GameObject* g = GameObject::Create("Entry", root->transform());
            g->transform()->SetLocalPosition(e.position);
            g->transform()->SetLocalRotation(engine::Quat::Euler(0, e.yaw, 0));
            auto* v = g->AddComponent<engine::BoxCollider>();
            v->SetIsTrigger(true);
            // With a height of 6 the volume runs from y = -0.5 to 5.5 and so cuts through the
            // ground plane. Its depth of 2 reaches one unit to either side of the seam.
            v->SetCenter({0, 2.5f, 0});
            v->SetSize({10, 6, 2});
            // Stays null for an entry without a bump.
            g->AddComponent<EntryMarker>()->speedBump = bump;
        }
        // Spots stand in a row at x = -7, turned towards the road, at z = -10, 0 and 10. A fourth
        // would land on the north seam at z = 20.
        float z = -10;
        for (Building::BuildingSize size : spec.spots) {
            GameObject* s = GameObject::Create("Spot", root->transform());
            s->transform()->SetLocalPosition({-7, 0, z});
            s->transform()->SetLocalRotation(engine::Quat::Euler(0, 90, 0));
            s->AddComponent<Placeholder>()->size = size;
            z += 10;
        }
        return patch;
    }

    Patch* Straight(const std::string& name, std::vector<Building::BuildingSize> spots = {}) {
        return MakePatch({name, {kSouth, kNorth}, std::move(spots)});
    }
    // The ready-made shapes all list the south entry first, so its node is created before the
    // others.
    Patch* Tee(const std::string& name) { return MakePatch({name, {kSouth, kNorth, kEast}, {}}); }
    Patch* Cross(const std::string& name) { return MakePatch({name, {kSouth, kEast, kNorth, kWest}, {}}); }
    Patch* DeadEnd(const std::string& name) { return MakePatch({name, {kSouth}, {}}); }

    // Templates "Large0", "Large1", "Small0", "Small1", "Small2" and a pool over them.
    BuildingPool* MakePool(int groups = 3, int large = 2, int small = 3) {
        for (int i = 0; i < 3; ++i) {
            for (auto [prefix, size] : {std::pair{"Large", Building::BuildingSize::Large},
                                        std::pair{"Small", Building::BuildingSize::Small}}) {
                const std::string name = prefix + std::to_string(i);
                // The factory runs after this loop has ended, so it keeps copies of the name and
                // the size. The size is copied by an initialiser because a structured binding
                // can't be captured directly before C++20.
                engine::Templates::Register(name, [name, size = size] {
                    GameObject* g = GameObject::Create(name);
                    g->AddComponent<Building>()->size = size;
                    return g;
                });
            }
        }
        GameObject* g = GameObject::Create("BuildingPool");
        auto* pool = g->AddComponent<BuildingPool>();
        pool->preAllocateGroups = groups;
        // Templates exist for indices 0 to 2 only, so large and small may be at most 3.
        for (int i = 0; i < large; ++i) pool->largePrefabs.push_back({"Large" + std::to_string(i)});
        for (int i = 0; i < small; ++i) pool->smallPrefabs.push_back({"Small" + std::to_string(i)});
        return pool;
    }

    // The bus touching the marker's volume with the given heading (degrees of yaw).
    void Touch(EntryMarker* marker, float busYaw) {
        // The callback is called directly, so the touch happens at once and needs no physics step.
        SetBusPose(marker->transform()->position(), busYaw);
        marker->OnTriggerEnter(busCollider);
    }

    // The yaw of a world direction.
    static float YawOf(const Vector3& d) { return std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg; }

    static std::vector<std::string> Names(const std::vector<Patch*>& patches) {
        std::vector<std::string> out;
        for (Patch* p : patches) out.push_back(p->name());
        return out;
    }
    static std::vector<std::string> FreeNames() {
        std::vector<std::string> out;
        for (auto& p : Patch::availablePatches) out.push_back(p->name());
        return out;
    }
    static bool IsParked(const Patch* p) { return Near(p->transform()->position(), Patch::kParkingPosition); }

    // Null until MakeBus() has run; the bus's node owns it.
    engine::Collider* busCollider = nullptr;
};

}  // namespace road_test
