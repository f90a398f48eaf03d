/*
 * Tests the helpers that look up components by type, either across the whole scene or among the
 * direct children of one object. Each test builds a small set of objects in which some must be
 * left out, then compares the returned pointers in exact order.
 */
#include "toolkit/SceneObjectHelper.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/testing/WorldFixture.h"

namespace {

class Marker : public engine::Behaviour {};
class Other : public engine::Behaviour {};

class SceneObjectHelperTest : public WorldTest {};

TEST_F(SceneObjectHelperTest, FindersSeeActiveObjectsInCreationOrder) {
    EXPECT_EQ(SceneObjectHelper::FindObjectByType<Marker>(), nullptr);
    EXPECT_TRUE(SceneObjectHelper::FindObjectsByType<Marker>().empty());

    // The inactive object is created first, so a search that ignored the active flag would return
    // it instead of First.
    auto* hidden = engine::GameObject::Create("Hidden")->AddComponent<Marker>();
    hidden->gameObject()->SetActive(false);
    auto* first = engine::GameObject::Create("First")->AddComponent<Marker>();
    engine::GameObject::Create("Plain")->AddComponent<Other>();
    auto* second = engine::GameObject::Create("Second")->AddComponent<Marker>();

    EXPECT_EQ(SceneObjectHelper::FindObjectByType<Marker>(), first);
    EXPECT_EQ(SceneObjectHelper::FindObjectsByType<Marker>(), (std::vector<Marker*>{first, second}));
    EXPECT_EQ(SceneObjectHelper::FindObjectsByTypeAsList<Marker>(), (std::vector<Marker*>{first, second}));
}

TEST_F(SceneObjectHelperTest, DirectChildrenOnlyInChildOrderSkippingThoseWithout) {
    auto* parent = engine::GameObject::Create("Parent");
    auto* a = engine::GameObject::Create("A", parent->transform())->AddComponent<Marker>();
    engine::GameObject::Create("NoMarker", parent->transform());
    auto* b = engine::GameObject::Create("B", parent->transform())->AddComponent<Marker>();
    // This one sits two levels below the parent and would show up if the search went deeper than
    // direct children.
    engine::GameObject::Create("Grandchild", b->transform())->AddComponent<Marker>();
    // Moving B to the front makes child order differ from creation order, so the expected {b, a}
    // tells the two apart.
    b->transform()->SetAsFirstSibling();

    EXPECT_EQ(SceneObjectHelper::GetComponentsInDirectChildren<Marker>(parent), (std::vector<Marker*>{b, a}));
    EXPECT_TRUE(SceneObjectHelper::GetComponentsInDirectChildren<Marker>(nullptr).empty());
}

}  // namespace
