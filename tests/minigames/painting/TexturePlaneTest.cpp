/*
 * Checks the mesh that a TexturePlane puts into the MeshFilter beside it: its size, its vertex
 * colour and when it is replaced. The tests hang a texture on the shared material, step the world
 * and read the mesh back through Mesh(). The fixture itself sets no texture, so a test that needs
 * a quad with an area must do so before it steps.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/GameClasses.h"
#include "minigames/painting/TexturePlane.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"

using engine::Color;
using engine::Vector3;

namespace {

class TexturePlaneTest : public WorldTest {
protected:
    void SetUp() override {
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
        object = engine::GameObject::Create("Lamp");
        filter = object->AddComponent<engine::MeshFilter>();
        renderer = object->AddComponent<engine::MeshRenderer>();
        material = engine::Material::Create("Sprites/Default");
        renderer->SetSharedMaterial(material);
        plane = object->AddComponent<TexturePlane>();
    }
    // Asked afresh on each call, because a rebuild puts another mesh object into the filter.
    engine::MeshPtr Mesh() const { return filter->sharedMesh(); }
    engine::GameObject* object = nullptr;
    engine::MeshFilter* filter = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    engine::MaterialPtr material;
    TexturePlane* plane = nullptr;
};

TEST_F(TexturePlaneTest, QuadSizedToTheTextureInScreenPixels) {
    material->SetMainTexture(engine::Texture2D::Create(64, 32));
    Step(1);
    ASSERT_TRUE(Mesh());
    ASSERT_EQ(Mesh()->vertexCount(), 4);
    EXPECT_NEAR(plane->GetPixelSize(), 2.0f / 768.0f, 1e-7f);
    // Vertex 2 lies opposite vertex 0: 64 * 2/768 = 0.1667 across and 32 * 2/768 = 0.0833 up.
    const Vector3 far = Mesh()->vertices()[2];
    EXPECT_NEAR(far.x, 0.1667f, 1e-4f);
    EXPECT_NEAR(far.y, 0.0833f, 1e-4f);
    EXPECT_EQ(Mesh()->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // The bounds are far wider than the 0.1667 of the quad, so they do not come from its vertices.
    EXPECT_NEAR(Mesh()->bounds().size().x, 999.0f, 1e-3f);
    EXPECT_TRUE(renderer->enabled());
}

TEST_F(TexturePlaneTest, ColourChangeRebuildsWithTheNewVertexColour) {
    material->SetMainTexture(engine::Texture2D::Create(16, 16));
    Step(1);
    // The mesh object's identity is the sign of a rebuild: the same pointer means none took place.
    engine::MeshPtr before = Mesh();
    Step(3);
    EXPECT_EQ(Mesh(), before);  // nothing changed, nothing rebuilt
    plane->color = Color(1, 0.5f, 0, 0);
    Step(1);
    ASSERT_NE(Mesh(), before);
    for (const Color& c : Mesh()->colors()) EXPECT_EQ(c, Color(1, 0.5f, 0, 0));
    plane->color.a = 1;
    // UpdateNow applies the new alpha at once, without a Step.
    plane->UpdateNow();
    EXPECT_EQ(Mesh()->colors()[0].a, 1.0f);
}

// The renderer is looked up once; a new one must be found when it goes.
TEST_F(TexturePlaneTest, FollowsTheRendererThatReplacesADestroyedOne) {
    material->SetMainTexture(engine::Texture2D::Create(16, 16));
    Step(1);
    const float small = Mesh()->vertices()[2].x;
    engine::DestroyImmediate(renderer);
    // One frame passes with no renderer at all, which the plane has to get through before the next
    // one is added.
    Step(1);
    auto* next = object->AddComponent<engine::MeshRenderer>();
    auto other = engine::Material::Create("Sprites/Default");
    other->SetMainTexture(engine::Texture2D::Create(64, 16));
    next->SetSharedMaterial(other);
    Step(1);
    // 64 texels against 16 at the same pixel size make four times the width.
    EXPECT_NEAR(Mesh()->vertices()[2].x, small * 4, 1e-4f);
    EXPECT_TRUE(next->enabled());
}

TEST_F(TexturePlaneTest, WithoutTextureTheQuadStaysEmpty) {
    Step(2);
    ASSERT_TRUE(Mesh());
    // A mesh exists even now, but its corners all sit at the origin.
    for (const Vector3& v : Mesh()->vertices()) EXPECT_EQ(v, Vector3(0));
}

TEST_F(TexturePlaneTest, ZeroScreenHeightGivesAnEmptyQuadNotInfinity) {
    plane->screenHeight = 0;
    material->SetMainTexture(engine::Texture2D::Create(16, 16));
    Step(1);
    EXPECT_EQ(plane->GetPixelSize(), 0.0f);
    // A pixel size of 0 scales the 16 x 16 texture down to nothing, so even the far corner stays
    // at the origin.
    EXPECT_EQ(Mesh()->vertices()[2], Vector3(0));
}

}  // namespace
