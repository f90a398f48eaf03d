/*
 * Checks that scrolling moves the texture offset of a material copy owned by one renderer and
 * leaves the shared material alone. The component is given a renderer and one of its shared
 * materials; after the first step its material field and the renderer's slot both hold the copy,
 * and later steps move that copy's offset.
 */
#include "game/scenery/ScrollingTexture.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/GameClasses.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

class ScrollingTextureTest : public WorldTest {
protected:
    ScrollingTextureTest() { RegisterGameClasses(); }
};

TEST_F(ScrollingTextureTest, ScrollsTheRenderersOwnCopyAndWrapsEachAxisKeepingItsSign) {
    MaterialPtr water = Material::Create("Unlit/Texture");
    MaterialPtr bank = Material::Create("Unlit/Color");
    GameObject* river = CreatePrimitive(PrimitiveType::Quad, bank, "River");
    auto* r = river->GetComponent<MeshRenderer>();
    // The water sits in the second slot, so the copy has to replace that slot and not simply the
    // first.
    r->SetSharedMaterials({bank, water});
    GameObject* other = CreatePrimitive(PrimitiveType::Quad, water, "OtherWater");
    auto* scroll = river->AddComponent<ScrollingTexture>();
    scroll->renderer = r;
    scroll->material = water;
    scroll->speed = Vector2(0.5f, -0.75f);
    Step();
    ASSERT_NE(scroll->material, water) << "the renderer's own copy";
    EXPECT_EQ(r->sharedMaterials()[1], scroll->material);
    // 99 steps are 1.98 s: x reaches 0.5 * 1.98 = 0.99, and y reaches -1.485, which wraps to
    // -0.485 and stays negative.
    Step(99);  // 2 s of scrolling in all, less the start frame
    const Vector2 o = scroll->material->mainTextureOffset();
    EXPECT_GT(o.x, 0.0f);
    EXPECT_LT(o.x, 1.0f);
    EXPECT_LT(o.y, 0.0f);
    EXPECT_GT(o.y, -1.0f);
    EXPECT_EQ(water->mainTextureOffset(), Vector2(0, 0)) << "the shared material stays";
    EXPECT_EQ(other->GetComponent<MeshRenderer>()->sharedMaterial()->mainTextureOffset(), Vector2(0, 0));
}

TEST_F(ScrollingTextureTest, AMaterialTheRendererLacksScrollsNothing) {
    MaterialPtr stray = Material::Create("Unlit/Texture");
    GameObject* o = CreatePrimitive(PrimitiveType::Quad, Color(1, 1, 1), "Quad");
    auto* scroll = o->AddComponent<ScrollingTexture>();
    scroll->renderer = o->GetComponent<MeshRenderer>();
    scroll->material = stray;
    scroll->speed = Vector2(1, 1);
    // Ten steps at speed 1 would show as an offset of about 0.2.
    Step(10);
    EXPECT_EQ(stray->mainTextureOffset(), Vector2(0, 0));
    EXPECT_EQ(scroll->material, nullptr);
}

}  // namespace
