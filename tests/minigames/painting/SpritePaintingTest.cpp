/*
 * Maps world points into a sprite's region of a shared atlas and paints there without touching the
 * atlas itself. SpriteUVCalculation does the mapping, SpritePainting turns points into requests,
 * and the NativeTextureDrawer on the same object draws them into its own copy of the atlas. The
 * copy is in place after two steps, and requests wait in the drawer's queues until the next step.
 */
#include "minigames/painting/SpritePainting.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sprite2d/Sprite.h"
#include "engine/sprite2d/SpriteCollection.h"
#include "game/GameClasses.h"
#include "minigames/painting/SpriteUVCalculation.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// A 64 x 64 atlas with one sprite cut from (16, 16) to (48, 32), 16 pixels a unit: the
// sprite is 2 x 1 units around its centre.
class SpritePaintingTest : public WorldTest {
protected:
    void SetUp() override {
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        collection = engine::SpriteCollection::Create("Atlas");
        collection->pixelsPerUnit = 16;
        collection->AddAtlas(64, 64);
        atlas = engine::Texture2D::Create(64, 64, engine::TextureFormat::RGBA32, false);
        atlas->SetPixels32(std::vector<engine::Color32>(64 * 64, engine::Color32{10, 20, 30, 255}));
        collection->SetTexture(0, atlas);
        collection->AddSprite("sign", 0, engine::Rect{16, 16, 32, 16});
        object = engine::GameObject::Create("Sign");
        // Away from the origin, so the mapping has to take the object's position into account.
        object->transform()->SetPosition(Vector3(3, 2, 5));
        sprite = object->AddComponent<engine::Sprite>();
        sprite->SetSprite(collection, 0);
    }

    engine::SpriteCollectionPtr collection;
    engine::Texture2DPtr atlas;
    engine::GameObject* object = nullptr;
    engine::Sprite* sprite = nullptr;
};

TEST_F(SpritePaintingTest, WorldPointsMapIntoTheSpritesAtlasRegion) {
    struct Case {
        Vector3 world;
        Vector2 texel;
    };
    // The region's centre is texel (32, 24) and lies at world (3, 2). Half a unit to the right is
    // 8 texels, so x = 3.5 gives 40. The z of 9 is not used: the object's own z is put in below.
    for (const Case& c : {Case{{3, 2, 5}, {32, 24}}, Case{{2, 1.5f, 5}, {16, 16}},
                          Case{{4, 2.5f, 5}, {48, 32}}, Case{{3.5f, 2, 9}, {40, 24}}}) {
        const Vector2 t = SpriteUVCalculation::WorldToTexel(
            Vector3(c.world.x, c.world.y, object->transform()->position().z), sprite);
        EXPECT_NEAR(t.x, c.texel.x, 1e-3f);
        EXPECT_NEAR(t.y, c.texel.y, 1e-3f);
    }
    Vector2 a, b;
    SpriteUVCalculation::GetTexelBounds(a, b, sprite);
    EXPECT_EQ(a, Vector2(16, 16));
    // The upper corner is the origin plus the size, 16 + 32 and 16 + 16, so it lies one past the
    // last texel.
    EXPECT_EQ(b, Vector2(48, 32));
}

TEST_F(SpritePaintingTest, TakesOverACopyOfTheAtlasAndKeepsDrawingInsideTheRegion) {
    auto* drawer = object->AddComponent<NativeTextureDrawer>();
    auto* painting = object->AddComponent<SpritePainting>();
    auto brush = engine::Texture2D::Create(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) brush->SetPixel(x, y, engine::Color::white());
    painting->stamp = brush;
    Step(2);
    auto* renderer = object->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(drawer->GetTexture());
    EXPECT_EQ(renderer->material()->mainTexture(), drawer->GetTexture());
    EXPECT_EQ(collection->materials[0]->mainTexture(), atlas)
        << "the shared atlas material keeps its texture";
    EXPECT_EQ(drawer->GetTexture()->GetPixels32(), atlas->GetPixels32());

    // The sprite's region bounds images (stamps are clipped to the texture only).
    auto image = engine::Texture2D::Create(64, 64);
    // The image is as large as the atlas and would turn all of it red; texels at x = 10 and x = 50
    // keep their colour only through the region's bounds, 16 to 48 across.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) image->SetPixel(x, y, engine::Color::red());
    painting->ImageAtTexel(image, Vector2(0, 0));
    Step(1);
    const auto t = drawer->GetTexture();
    EXPECT_EQ(t->GetPixel(20, 20), engine::Color::red());
    EXPECT_NE(t->GetPixel(10, 10), engine::Color::red()) << "outside the sprite's region";
    EXPECT_NE(t->GetPixel(50, 20), engine::Color::red());

    painting->MoveTo(Vector3(2.5f, 2, 0));
    painting->LineTo(Vector3(3.5f, 2, 0));
    // No step follows LineTo, so the line is still in the queue.
    ASSERT_EQ(drawer->lineQueue.size(), 1u);
    EXPECT_EQ(drawer->lineQueue.back().start, Vector3(20, 20, 0));  // (24, 24) less half the brush
    engine::Debug::ClearCapture();
    painting->PaintAt(Vector3(3, 2, 0));
    EXPECT_TRUE(engine::Debug::Contains("Painting.PaintAt will be removed, change to Painting.LineTo!"));
}

}  // namespace
