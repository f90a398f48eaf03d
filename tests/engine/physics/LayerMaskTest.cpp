/*
 * Checks that layer names and numbers map to each other in both directions, and that components
 * can be created from their class names as strings. Each test calls RegisterPhysicsClasses before
 * its first lookup, then compares results with fixed tables.
 */
#include <gtest/gtest.h>

#include "engine/core/ClassRegistry.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RegisterPhysicsClasses.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;

namespace {

using LayerMaskTest = WorldTest;

TEST_F(LayerMaskTest, BuiltInAndProjectLayersByName) {
    RegisterPhysicsClasses();
    struct Case {
        const char* name;
        int layer;
    } cases[] = {{"Default", 0},    {"TransparentFX", 1},     {"Ignore Raycast", 2}, {"Water", 4},
                 {"UI", 5},         {"DrivingTouchables", 8}, {"insideitems", 9},    {"zebra", 10},
                 {"EnginePart", 11}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
    }
    // Failed lookups return a value: -1 for an unknown or empty name, an empty string for a number
    // without a name. 32 is one past the last bit of a 32-bit mask.
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    // An unknown name adds no bit, so the result is 1 | 1024 = 1025.
    EXPECT_EQ(LayerMask::GetMask({"Default", "zebra", "NoSuchLayer"}), (1 << 0) | (1 << 10));
    // Every layer but the two inside ones, as the car's ground rays use.
    int allButInside = ~(LayerMask::GetMask({"DrivingTouchables"}) | LayerMask::GetMask({"insideitems"}));
    EXPECT_EQ(allButInside & (1 << 8), 0);
    EXPECT_NE(allButInside & (1 << 10), 0);

    GameObject* go = GameObject::Create("Zebra");
    go->SetLayer("zebra");
    EXPECT_EQ(go->layer(), 10);
}

TEST_F(LayerMaskTest, ComponentsAreCreatedByRegisteredName) {
    RegisterPhysicsClasses();
    GameObject* go = GameObject::Create("Made");
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "Rigidbody"})
        EXPECT_NE(go->AddComponent(name), nullptr) << name;
    EXPECT_NE(go->GetComponent<Rigidbody>(), nullptr);
    // Lookup by base class finds the four collider kinds; Rigidbody is not among them.
    EXPECT_EQ(go->GetComponents<Collider>().size(), 4u);
}

}  // namespace
