/*
 * Checks what renderers and mesh filters share and what they own, and how their world bounds are
 * formed. Materials and meshes start out shared between objects; the first call to material(),
 * materials() or mesh() replaces the shared one with a private copy, and later calls return that
 * same copy. Further cases cover the global renderer list when objects are destroyed and the
 * points, width and space of a line renderer.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderClasses.h"

namespace engine {
namespace {

class RendererTest : public testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderr(false);
        Debug::ClearCapture();
        RegisterRenderClasses();
    }
    World world;
};

TEST_F(RendererTest, MaterialIsCopiedOnFirstAccessOnly) {
    auto shared = Material::Create("Diffuse");
    shared->SetName("Body");
    shared->SetColor(Color::red());
    GameObject* a = CreatePrimitive(PrimitiveType::Cube, shared, "A");
    GameObject* b = CreatePrimitive(PrimitiveType::Cube, shared, "B");
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();

    // This read has a side effect: it creates the copy and puts it in the renderer's slot, so
    // sharedMaterial() returns the copy from now on too.
    MaterialPtr own = ra->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Body (Instance)");
    EXPECT_EQ(own->color(), Color::red());
    EXPECT_EQ(ra->material(), own);  // no second copy
    EXPECT_EQ(ra->sharedMaterial(), own);

    // Colouring the copy must reach neither the original nor the second cube, which still holds
    // the original.
    own->SetColor(Color::blue());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(rb->sharedMaterial(), shared);

    // Assigning a shared material again starts over.
    ra->SetSharedMaterial(shared);
    // The earlier copy does not count any more, so this call makes a new one and again differs
    // from the shared material.
    EXPECT_NE(ra->material(), shared);
    // Assigning a material as the renderer's own uses it as it is.
    auto mine = Material::Create("Unlit/Texture");
    rb->SetMaterial(mine);
    EXPECT_EQ(rb->material(), mine);
}

TEST_F(RendererTest, MaterialsCopiesEverySlotOnce) {
    auto m0 = Material::Create("Diffuse");
    auto m1 = Material::Create("Unlit/Transparent");
    GameObject* go = GameObject::Create("Multi");
    auto* r = go->AddComponent<MeshRenderer>();
    // An empty renderer gives null rather than a default material, and asking must not fail.
    EXPECT_EQ(r->material(), nullptr);  // nothing to copy
    r->SetSharedMaterials({m0, m1});
    auto mats = r->materials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_NE(mats[0], m0);
    EXPECT_NE(mats[1], m1);
    EXPECT_EQ(mats[1]->shader(), m1->shader());
    // Compares the pointers slot by slot, so a second round of copying would show here. material()
    // is slot 0 of the same set and must not make its own copy either.
    EXPECT_EQ(r->materials(), mats);
    EXPECT_EQ(r->material(), mats[0]);
}

TEST_F(RendererTest, MeshRendererBoundsFollowTheTransform) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube, Color::white());
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetLocalScale({2, 4, 1});
    // Scale (2, 4, 1) on a cube of half size 0.5 gives extents (1, 2, 0.5). The quarter turn about
    // Y swaps X and Z, which leaves (0.5, 2, 1) around x = 10.
    go->transform()->SetEulerAngles({0, 90, 0});
    Bounds b = go->GetComponent<MeshRenderer>()->bounds();
    EXPECT_NEAR(b.center.x, 10, 1e-5f);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);  // the depth of 1 now lies along X
    EXPECT_NEAR(b.extents.y, 2.0f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);
}

TEST_F(RendererTest, MeshFilterCopiesTheSharedMeshOnFirstAccess) {
    GameObject* go = CreatePrimitive(PrimitiveType::Quad, Color::white());
    auto* filter = go->GetComponent<MeshFilter>();
    MeshPtr shared = filter->sharedMesh();
    // Quads made as primitives use one common mesh, so writing to it directly would change the
    // others as well. That is why mesh() has to copy before the colours are set.
    EXPECT_EQ(shared, Primitives::SharedMesh(PrimitiveType::Quad));
    MeshPtr own = filter->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->vertices(), shared->vertices());
    own->SetColors(std::vector<Color>(own->vertexCount(), Color::red()));
    EXPECT_TRUE(shared->colors().empty());
    EXPECT_EQ(filter->mesh(), own);
    // The renderer reads its mesh through the filter, so it must draw the private copy without
    // being told.
    EXPECT_EQ(go->GetComponent<MeshRenderer>()->mesh(), own);
}

TEST_F(RendererTest, DestroyedRenderersLeaveTheListAtOnce) {
    GameObject* a = CreatePrimitive(PrimitiveType::Cube, Color::white(), "A");
    GameObject* b = CreatePrimitive(PrimitiveType::Cube, Color::white(), "B");
    GameObject* c = CreatePrimitive(PrimitiveType::Cube, Color::white(), "C");
    EXPECT_EQ(Renderer::All().size(), 3u);
    DestroyImmediate(a);
    // Unlike DestroyImmediate, this is a deferred destroy, yet the renderer has to be off the list
    // before any frame has run. The step below must not change the count again.
    Destroy(b);  // gone before this frame renders
    auto all = Renderer::All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], c->GetComponent<MeshRenderer>());
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Renderer::All().size(), 1u);
}

TEST_F(RendererTest, LineRendererPositionsAndBounds) {
    GameObject* go = GameObject::Create("Line");
    auto* line = go->AddComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 2);
    line->SetPositionCount(3);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {2, 0, 0});
    line->SetPosition(2, {2, 3, 0});
    // With three positions the last valid index is 2. This call logs one error and stores nothing;
    // otherwise the bounds below would reach y = 9.
    line->SetPosition(3, {9, 9, 9});
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
    // The wider end decides the margin: half of 0.5 is 0.25 on each side, so x starts at -0.25 and
    // y ends at 3 + 0.25 = 3.25.
    line->SetWidth(0.5f, 0.1f);
    Bounds b = line->bounds();
    EXPECT_NEAR(b.min().x, -0.25f, 1e-6f);
    EXPECT_NEAR(b.max().y, 3.25f, 1e-6f);

    line->useWorldSpace = false;
    go->transform()->SetPosition({0, 10, 0});
    // In local space the points go through the transform: (2, 3, 0) moved up by 10 is (2, 13, 0).
    EXPECT_EQ(line->WorldPositions()[2], Vector3(2, 13, 0));
}

}  // namespace
}  // namespace engine
