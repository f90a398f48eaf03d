// The bus at full throttle into a house and into a tree: it halts or slides, and never
// ends up inside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "content/Build.h"
#include "content/road/BuildingTemplates.h"
#include "content/road/PatchBuilder.h"
#include "content/vehicles/BusBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/vehicles/Bus.h"
#include "tests/game/vehicles/VehicleTestSupport.h"
#include "tests/testing/WorldFixture.h"

namespace {

using engine::Vector3;

struct ObstacleCase {
    const char* name;
    // Builds the obstacle in front of the bus; returns its solid collider.
    std::function<engine::Collider*()> build;
    // Where its top node stands once started (houses and patches park themselves).
    Vector3 rootPosition;
};

void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }

engine::Collider* House() {
    content::RegisterBuildingTemplates();
    engine::GameObject* h = engine::Templates::Instantiate(content::LargeBuildingTemplates().front());
    // Its front faces the bus, 15 units ahead.
    h->transform()->SetRotation(engine::Quat::Euler(0, 180, 0));
    return h->GetComponent<engine::Collider>();
}

engine::Collider* Tree() {
    static content::roadkit::Materials* materials = nullptr;
    if (!materials)
        materials = new content::roadkit::Materials();
    content::roadkit::PatchBuilder b("TreePatch", *materials);
    b.Tree({0.5f, 0, 15});
    return b.root()->Find("TreeSolid")->gameObject()->GetComponent<engine::Collider>();
}

class SolidRoadsideTest : public WorldTest, public ::testing::WithParamInterface<ObstacleCase> {
protected:
    void SetUp() override { content::RegisterBuild(); }
};

TEST_P(SolidRoadsideTest, TheBusNeverEndsInsideIt) {
    content::BusParts parts;
    engine::Collider* obstacle = nullptr;
    engine::SceneManager::AddToBuild("solidtest", [&] {
        vehicles_test::StaticBox("Road", Vector3(0, -0.5f, 0), Vector3(400, 1, 400));
        parts = content::BuildPlayerBus("Bus");
        obstacle = GetParam().build();
    });
    engine::SceneManager::LoadScene("solidtest");
    Step(2);
    ASSERT_NE(parts.bus, nullptr);
    ASSERT_NE(obstacle, nullptr) << "the obstacle has no collider";
    engine::Transform* top = obstacle->transform();
    while (top->parent()) top = top->parent();
    top->SetPosition(GetParam().rootPosition);
    Step(1);
    EXPECT_FALSE(obstacle->isTrigger());
    auto* busBox = parts.root->GetComponent<engine::Collider>();
    ASSERT_NE(busBox, nullptr);
    int crashes = 0;
    parts.bus->onCrash.Add(parts.bus, "t", std::function<void()>([&] { ++crashes; }));
    bool touched = false;
    float deepest = 0.0f;
    float depthNow = 0.0f;
    for (int i = 0; i < 400; ++i) {
        parts.bus->Throttle(1.0f);
        Step(1);
        const engine::Bounds a = busBox->bounds(), b = obstacle->bounds();
        // Overlap along the driving direction, where both overlap sideways and in height.
        const bool side = a.max().x > b.min().x && a.min().x < b.max().x;
        const float depth = a.max().z - b.min().z;
        depthNow = side ? depth : 0.0f;
        if (depthNow > 0.0f)
            touched = true;
        deepest = std::max(deepest, depthNow);
    }
    // A contact may sink in by about one step at top speed before the reaction; the bus
    // never drives on into it and ends outside (or just touching).
    EXPECT_LT(deepest, 1.0f) << GetParam().name << " crashes " << crashes;
    EXPECT_LT(depthNow, 0.3f) << GetParam().name;
    EXPECT_TRUE(touched || parts.bus->GetCollisionState() != Bus::CollisionState::None)
        << "the bus never reached the obstacle";
    EXPECT_LT(parts.root->transform()->position().z, obstacle->bounds().max().z);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, SolidRoadsideTest,
                         ::testing::Values(ObstacleCase{"House", House, {0, 0, 15}},
                                           ObstacleCase{"Tree", Tree, {0, 0, 0}},
                                           ObstacleCase{"Wall", [] {
                                               return vehicles_test::StaticBox("Wall", {0, 1.5f, 15}, {10, 3, 1})
                                                   ->GetComponent<engine::Collider>();
                                           },
                                                        {0, 1.5f, 15}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
