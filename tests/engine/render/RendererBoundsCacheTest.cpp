// A mesh renderer's world bounds are cached; each change that moves, scales or swaps
// what is drawn must show in the next bounds() and in the next visibility pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// A flat square centred on the origin with extents (half, half, 0). Its size is known from the
// argument, so swapping in another one gives a clearly different box.
MeshPtr Quad(float half) {
    MeshPtr m = Mesh::Create("Quad");
    m->SetVertices({{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

// Parent -> Box (a cube), and a second root to move it under.
struct Scene {
    GameObject* parent;
    GameObject* box;
    GameObject* other;
    MeshRenderer* renderer;
};

// Works out the bounds afresh from the current matrix and mesh, without asking the renderer, so a
// stale cache cannot agree with it by accident.
Bounds Expected(const Scene& s) {
    auto* filter = s.box->GetComponent<MeshFilter>();
    // With no filter or no mesh the expected result is a box of zero size at the object's
    // position, not the last bounds that were cached.
    if (!filter || !filter->sharedMesh())
        return Bounds(s.box->transform()->position(), Vector3(0));
    return GeometryUtility::TransformBounds(s.box->transform()->localToWorldMatrix(), filter->sharedMesh()->bounds());
}

struct BoundsCase {
    const char* name;
    // Applied after the first bounds() call, so it always acts on a renderer whose cache is
    // already filled.
    std::function<void(Scene&)> change;
};

class RendererBoundsCacheTest : public testing::TestWithParam<BoundsCase> {
protected:
    void SetUp() override {
        Debug::SetStderr(false);
        RegisterRenderClasses();
    }
    World world;
};

TEST_P(RendererBoundsCacheTest, BoundsFollowTheChange) {
    Scene s;
    s.parent = GameObject::Create("Parent");
    s.box = CreatePrimitive(PrimitiveType::Cube, Color::white(), "Box");
    // Passing false keeps the local values instead of the world pose. The box therefore follows
    // whatever is done to its parent.
    s.box->transform()->SetParent(s.parent->transform(), false);
    s.box->transform()->SetLocalPosition({1, 0, 0});
    s.other = GameObject::Create("Other");
    // Places the second root well away: reparenting the box with its local position (1, 0, 0)
    // moves its centre to (1, 0, 20).
    s.other->transform()->SetPosition({0, 0, 20});
    s.renderer = s.box->GetComponent<MeshRenderer>();
    (void)s.renderer->bounds();  // cached now
    // Nothing is told to refresh after the change; the next bounds() call has to notice it by
    // itself.
    GetParam().change(s);
    const Bounds got = s.renderer->bounds();
    const Bounds want = Expected(s);
    EXPECT_NEAR(glm::distance(got.center, want.center), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(got.extents, want.extents), 0.0f, 1e-4f);
}

// The first four cases never touch the box's own local values, so a cache keyed on those alone
// would miss them. With ParentScaled, for example, the local offset 1 under a scale of 4 puts the
// centre at x = 4 and stretches the X extent from 0.5 to 2.
const BoundsCase kBoundsCases[] = {
    {"ParentMoved", [](Scene& s) { s.parent->transform()->SetPosition({0, 5, 0}); }},
    {"ParentScaled", [](Scene& s) { s.parent->transform()->SetLocalScale({4, 1, 1}); }},
    {"ParentRotated", [](Scene& s) { s.parent->transform()->Rotate({0, 0, 45}); }},
    {"Reparented", [](Scene& s) { s.box->transform()->SetParent(s.other->transform(), false); }},
    {"OwnScale", [](Scene& s) { s.box->transform()->SetLocalScale({0.5f, 3, 1}); }},
    {"MeshSwapped", [](Scene& s) { s.box->GetComponent<MeshFilter>()->SetSharedMesh(Quad(4)); }},
    {"MeshEditedInPlace",
     [](Scene& s) {
         // The same mesh object is cached at half size 1 and then edited to 9. Its pointer does
         // not change, so comparing pointers is not enough to detect the edit.
         MeshPtr m = Quad(1);
         s.box->GetComponent<MeshFilter>()->SetSharedMesh(m);
         (void)s.renderer->bounds();
         m->SetVertices({{-9, -9, 0}, {9, -9, 0}, {9, 9, 0}, {-9, 9, 0}});
     }},
    {"MeshRemoved", [](Scene& s) { s.box->GetComponent<MeshFilter>()->SetSharedMesh(nullptr); }},
    {"FilterDestroyedAndAnotherAdded",
     [](Scene& s) {
         // No bounds() call comes between the two steps, so the renderer never gets to see the
         // gap. It must not go on using the destroyed filter and has to find the new one, whose
         // extents are (2, 2, 0).
         DestroyImmediate(s.box->GetComponent<MeshFilter>());
         s.box->AddComponent<MeshFilter>()->SetSharedMesh(Quad(2));
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, RendererBoundsCacheTest, testing::ValuesIn(kBoundsCases),
                         [](const testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

// Calls the visibility pass directly instead of stepping frames, so each result comes from exactly
// one pass. Only the parent is changed; the box has to pick up each change through the hierarchy.
TEST(RendererVisibilityCacheTest, AParentMovedOutOfViewMakesTheChildInvisible) {
    Debug::SetStderr(false);
    World world;
    RegisterRenderClasses();
    GameObject::Create("Cam")->AddComponent<Camera>();
    GameObject* parent = GameObject::Create("Parent");
    GameObject* box = CreatePrimitive(PrimitiveType::Cube, Color::white(), "Box");
    box->transform()->SetParent(parent->transform(), false);
    parent->transform()->SetPosition({0, 0, 10});
    auto* renderer = box->GetComponent<MeshRenderer>();
    auto& system = world.System<RenderSystem>();
    system.UpdateVisibility();
    ASSERT_TRUE(renderer->isVisible());
    parent->transform()->SetPosition({0, 0, -10});  // behind the camera
    system.UpdateVisibility();
    EXPECT_FALSE(renderer->isVisible());
    // Sets the scale to one just before the move back, so two changes reach the child between
    // passes.
    parent->transform()->SetLocalScale({1, 1, 1});
    parent->transform()->SetPosition({0, 0, 10});
    system.UpdateVisibility();
    EXPECT_TRUE(renderer->isVisible());
    // Deactivating the parent moves nothing, so the cached bounds are still in view. Visibility
    // must depend on the active state as well.
    parent->SetActive(false);
    system.UpdateVisibility();
    EXPECT_FALSE(renderer->isVisible());
}

}  // namespace
}  // namespace engine
