/*
 * Checks that a Sprite component builds a four-vertex quad from a collection entry and rebuilds it
 * when its sprite, scale, flip or colour changes. The fixture's collection holds two sprites that
 * the tests pick by id or name, and the results are read back from the mesh. Unlike TextMesh, no
 * commit step is involved: each setter's effect is expected in the mesh straight away. Winding is
 * checked along with positions, since mirroring a quad would otherwise turn its front face away.
 */
#include "engine/sprite2d/Sprite.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sprite2d/Sprite2DClasses.h"
#include "tests/testing/ParamNames.h"

namespace engine {
namespace {

// Signed area of a triangle in the XY plane as a camera looking along +Z sees it:
// negative is clockwise, the engine's front face.
float SignedArea(const Vector3& a, const Vector3& b, const Vector3& c) {
    // This cross product is twice the area, but the callers use just its sign. For (0,0), (0,1),
    // (1,0) it gives 0 * 0 - 1 * 1 = -1, which is clockwise.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

class SpriteTest : public testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderr(false);
        Debug::ClearCapture();
        RegisterSprite2DClasses();
        collection = SpriteCollection::Create("atlas");
        collection->pixelsPerUnit = 16;
        collection->AddAtlas(256, 128);
        // Ids follow the order of these calls: "wide" is 0 and "square" is 1, and the tests rely
        // on those numbers.
        collection->AddSprite("wide", 0, Rect{64, 32, 32, 16});
        collection->AddSprite("square", 0, Rect{0, 0, 16, 16});
    }
    // GameObject::Create takes no world argument; this is the World that is alive while a test
    // makes its objects.
    World world;
    SpriteCollectionPtr collection;
};

TEST_F(SpriteTest, BuildMakesOneQuadWithTheSpritesUVs) {
    auto* go = GameObject::Create("S");
    auto* sprite = go->AddComponent<Sprite>();
    sprite->SetSprite(collection, 0);
    // The test adds neither component itself, so the Sprite has to bring them along.
    auto* filter = go->GetComponent<MeshFilter>();
    auto* renderer = go->GetComponent<MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    MeshPtr mesh = filter->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->vertexCount(), 4);
    const auto& v = mesh->vertices();
    // No pivot was given to AddSprite, so the quad is centred: 32 by 16 pixels at 16 per unit
    // reach 1 and 0.5 to each side.
    EXPECT_EQ(v[0], Vector3(-1, -0.5f, 0));
    EXPECT_EQ(v[3], Vector3(1, 0.5f, 0));
    const auto& uv = mesh->uv();
    EXPECT_EQ(uv[0], Vector2(0.25f, 0.25f));
    EXPECT_EQ(uv[3], Vector2(0.375f, 0.375f));
    auto tris = mesh->triangles();
    ASSERT_EQ(tris.size(), 6u);
    for (int t = 0; t < 2; ++t)
        EXPECT_LT(SignedArea(v[tris[3 * t]], v[tris[3 * t + 1]], v[tris[3 * t + 2]]), 0);
    EXPECT_EQ(renderer->sharedMaterial(), collection->materials[0]);
    ASSERT_EQ(mesh->colors().size(), 4u);
    EXPECT_EQ(mesh->colors()[2], Color::white());
}

// One flip and scale setting, with the place where vertex 0 must end up. Unflipped and unscaled,
// that vertex is the bottom left corner of "wide", (-1, -0.5, 0).
struct FlipCase {
    bool flipX, flipY;
    Vector3 scale;
    Vector3 firstCorner;
};

class SpriteFlipTest : public SpriteTest, public testing::WithParamInterface<FlipCase> {};

TEST_P(SpriteFlipTest, MirroredQuadsStayFrontFacing) {
    const FlipCase& c = GetParam();
    auto* sprite = GameObject::Create("S")->AddComponent<Sprite>();
    sprite->SetSprite(collection, 0);
    // The scale goes into the vertices themselves: (-1, -0.5) times 2 gives the (-2, -1) of the
    // first case.
    sprite->SetScale(c.scale);
    sprite->SetFlipX(c.flipX);
    sprite->SetFlipY(c.flipY);
    const auto& v = sprite->mesh()->vertices();
    EXPECT_EQ(v[0], c.firstCorner);
    // One mirrored axis reverses the winding and a second one restores it, so the triangle order
    // has to follow the combined sign of flips and scale.
    auto tris = sprite->mesh()->triangles();
    for (int t = 0; t < 2; ++t)
        EXPECT_LT(SignedArea(v[tris[3 * t]], v[tris[3 * t + 1]], v[tris[3 * t + 2]]), 0);
}

INSTANTIATE_TEST_SUITE_P(Flips, SpriteFlipTest,
                         testing::Values(FlipCase{false, false, {2, 2, 1}, {-2, -1, 0}},
                                         FlipCase{true, false, {1, 1, 1}, {1, -0.5f, 0}},
                                         FlipCase{false, true, {1, 1, 1}, {-1, 0.5f, 0}},
                                         FlipCase{true, true, {1, 1, 1}, {1, 0.5f, 0}},
                                         FlipCase{false, false, {-1, 1, 1}, {1, -0.5f, 0}}),
                         testing_support::NameBy([](const FlipCase& c) {
                             // The flip part alone would name two cases "NoFlip", and test names
                             // must be unique, so the scale is added.
                             return std::string(c.flipX ? "FlipX" : "") + (c.flipY ? "FlipY" : "") +
                                    (c.flipX || c.flipY ? "" : "NoFlip") + "Scale" +
                                    testing_support::NumberName(c.scale.x) + "_" +
                                    testing_support::NumberName(c.scale.y);
                         }));

TEST_F(SpriteTest, SetSpriteByNameAndUnknownNames) {
    auto* sprite = GameObject::Create("S")->AddComponent<Sprite>();
    sprite->SetSprite(collection, 0);
    EXPECT_TRUE(sprite->SetSprite("square"));
    EXPECT_EQ(sprite->spriteId(), 1);
    EXPECT_EQ(sprite->mesh()->vertices()[3], Vector3(0.5f, 0.5f, 0));
    // Each refused request logs one error and leaves the current sprite in place, so the id stays
    // 1.
    EXPECT_FALSE(sprite->SetSprite("nothing"));
    EXPECT_FALSE(sprite->SetSprite(9));
    EXPECT_EQ(sprite->spriteId(), 1);
    EXPECT_EQ(Debug::Count(LogType::Error), 2);
}

TEST_F(SpriteTest, ColourChangeRewritesTheVertexColours) {
    auto* sprite = GameObject::Create("S")->AddComponent<Sprite>();
    sprite->SetSprite(collection, 1);
    // The quad already exists here, so the new colour must reach all its vertices without another
    // SetSprite.
    sprite->SetColor(Color(1, 0, 0, 0.5f));
    for (const Color& c : sprite->mesh()->colors()) EXPECT_EQ(c, Color(1, 0, 0, 0.5f));
}

TEST_F(SpriteTest, AddedByTypeName) {
    auto* go = GameObject::Create("S");
    // The cast checks the type that was really created, which a plain null check would not.
    EXPECT_NE(dynamic_cast<Sprite*>(go->AddComponent("Sprite")), nullptr);
}

}  // namespace
}  // namespace engine
