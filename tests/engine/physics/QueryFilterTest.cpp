// Queries keep exactly the colliders whose layer is in the mask and, for triggers, when
// triggers are hit: whatever the broadphase drops early must be what this filter drops.
// Objects lie along one ray, one layer and trigger setting each, some of them parts of
// bodies (a compound of two layers, a body's trigger) or behind a body's proxy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::MakeBox;

namespace {

struct Placed {
    const char* name;
    float z;
    int layer;
    bool trigger;
    int body;  // -1 for a static collider, else the index of the body it is part of
};

// Nearest first along the ray from z = -20 towards +z.
const Placed kPlaced[] = {
    {"StaticSolid3", -10, 3, false, -1},   {"StaticTrigger4", -8, 4, true, -1},
    {"KinematicSolid5", -6, 5, false, 0},  {"KinematicSolid6", -4, 6, false, 0},
    {"KinematicTrigger7", -2, 7, true, 0}, {"StaticSolid0", 0, 0, false, -1},
    {"DynamicSolid3", 2, 3, false, 1},     {"DynamicTrigger31", 4, 31, true, 1},
    {"StaticTrigger0", 6, 0, true, -1},    {"IgnoreRaycast2", 8, 2, false, -1},
};

struct FilterCase {
    const char* name;
    int mask;
};

const FilterCase kMasks[] = {
    {"All", Physics::AllLayers},
    {"Nothing", 0},
    {"Default", Physics::DefaultRaycastLayers},
    {"Layer0", 1 << 0},
    {"Layer3", 1 << 3},
    {"Layer4", 1 << 4},
    {"Layer5", 1 << 5},
    {"Layer6", 1 << 6},
    {"Layer7", 1 << 7},
    {"Layer31", static_cast<int>(1u << 31)},
    {"Layers5And7", (1 << 5) | (1 << 7)},
    {"AllBut5", ~(1 << 5)},
    {"AllBut0And3", ~((1 << 0) | (1 << 3))},
    {"UnusedLayer12", 1 << 12},
};

enum class Triggers { Ignore, Collide, GlobalOn, GlobalOff };

const char* TriggersName(Triggers t) {
    switch (t) {
        case Triggers::Ignore:
            return "Ignore";
        case Triggers::Collide:
            return "Collide";
        case Triggers::GlobalOn:
            return "GlobalOn";
        case Triggers::GlobalOff:
            return "GlobalOff";
    }
    return "?";
}

class QueryFilterTest : public WorldTest, public testing::WithParamInterface<std::tuple<FilterCase, Triggers>> {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GameObject* bodies[2];
        for (int i = 0; i < 2; ++i) {
            bodies[i] = GameObject::Create(i == 0 ? "Kinematic" : "Dynamic");
            auto* rb = bodies[i]->AddComponent<Rigidbody>();
            rb->SetUseGravity(false);
            rb->SetIsKinematic(i == 0);
        }
        for (const Placed& p : kPlaced) {
            GameObject* go = MakeBox(p.name, Vector3(0, 0, p.z), Vector3(1), p.trigger);
            go->SetLayer(p.layer);
            if (p.body >= 0)
                go->transform()->SetParent(bodies[p.body]->transform(), true);
        }
        Step(2);
    }
};

TEST_P(QueryFilterTest, RaysAndOverlapsKeepWhatTheFilterAccepts) {
    const auto& [filter, triggers] = GetParam();
    Physics::SetQueriesHitTriggers(triggers != Triggers::GlobalOff);
    const QueryTriggerInteraction q = triggers == Triggers::Ignore    ? QueryTriggerInteraction::Ignore
                                      : triggers == Triggers::Collide ? QueryTriggerInteraction::Collide
                                                                      : QueryTriggerInteraction::UseGlobal;
    const bool hitsTriggers = triggers == Triggers::Collide || triggers == Triggers::GlobalOn;
    std::vector<std::string> expected;
    for (const Placed& p : kPlaced)
        if ((static_cast<uint32_t>(filter.mask) >> p.layer & 1u) && (!p.trigger || hitsTriggers))
            expected.push_back(p.name);

    const Ray ray(Vector3(0, 0, -20), Vec3::forward);
    std::vector<std::string> all;
    for (const RaycastHit& h : Physics::RaycastAll(ray, kInfiniteRayLength, filter.mask, q))
        all.push_back(h.collider()->gameObject()->name());
    EXPECT_EQ(all, expected);

    RaycastHit hit;
    const bool any = Physics::Raycast(ray, hit, kInfiniteRayLength, filter.mask, q);
    ASSERT_EQ(any, !expected.empty());
    if (any) {
        EXPECT_EQ(hit.collider()->gameObject()->name(), expected.front());
    }

    // Every box lies in the sphere; overlaps come in creation order, the order above.
    std::vector<std::string> overlapping;
    for (Collider* c : Physics::OverlapSphere(Vector3(0), 30.0f, filter.mask, q))
        overlapping.push_back(c->gameObject()->name());
    EXPECT_EQ(overlapping, expected);
}

INSTANTIATE_TEST_SUITE_P(
    MasksAndTriggers, QueryFilterTest,
    testing::Combine(testing::ValuesIn(kMasks),
                     testing::Values(Triggers::Ignore, Triggers::Collide, Triggers::GlobalOn, Triggers::GlobalOff)),
    [](const testing::TestParamInfo<std::tuple<FilterCase, Triggers>>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + TriggersName(std::get<1>(info.param));
    });

// A collider whose layer or trigger flag changes after it was built is filtered by the
// new one, both ways.
using QueryFilterChangeTest = WorldTest;

TEST_F(QueryFilterChangeTest, ALayerOrTriggerChangeMovesTheColliderBetweenFilters) {
    GameObject* box = MakeBox("Box", Vector3(0), Vector3(1));
    GameObject* body = GameObject::Create("Body");
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    box->transform()->SetParent(body->transform(), true);
    Step();
    const Ray ray(Vector3(0, 0, -10), Vec3::forward);
    auto hits = [&](int mask, QueryTriggerInteraction q) {
        RaycastHit hit;
        return Physics::Raycast(ray, hit, kInfiniteRayLength, mask, q);
    };
    EXPECT_TRUE(hits(1 << 0, QueryTriggerInteraction::Ignore));
    box->SetLayer(9);
    EXPECT_FALSE(hits(1 << 0, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(hits(1 << 9, QueryTriggerInteraction::Ignore));
    box->GetComponent<Collider>()->SetIsTrigger(true);
    EXPECT_FALSE(hits(1 << 9, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(hits(1 << 9, QueryTriggerInteraction::Collide));
    box->GetComponent<Collider>()->SetIsTrigger(false);
    box->SetLayer(0);
    EXPECT_TRUE(hits(1 << 0, QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(hits(1 << 9, QueryTriggerInteraction::Collide));
}

}  // namespace
