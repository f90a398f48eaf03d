/*
 * Checks how a sprite collection turns pixel regions into corners around a pivot and into atlas
 * UVs. Sprites arrive by two routes: added in code, where region rows count from the bottom of the
 * atlas, or read from JSON, where rows count from the top and must be turned over. The remaining
 * tests feed bad input to the loader and look at the captured log as well as at the result.
 */
#include "engine/sprite2d/SpriteCollection.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

class SpriteCollectionTest : public testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderr(false);
        // Error counts below are exact, so messages left by an earlier test have to go first.
        Debug::ClearCapture();
    }
};

TEST_F(SpriteCollectionTest, SpriteInCodeHasCornersAroundItsPivotAndItsAtlasUVs) {
    auto c = SpriteCollection::Create("ui");
    c->pixelsPerUnit = 16;
    c->AddAtlas(256, 128);
    int id = c->AddSprite("button", 0, Rect{64, 32, 32, 16}, {0.25f, 0.5f});
    const SpriteDefinition* d = c->GetSprite(id);
    ASSERT_NE(d, nullptr);
    // The region is 32 by 16 pixels, which is 2 by 1 units at 16 pixels per unit. The pivot (0.25,
    // 0.5) puts the left edge at -0.25 * 2 = -0.5 and the bottom at -0.5 * 1 = -0.5.
    EXPECT_EQ(d->positions[0], Vector3(-0.5f, -0.5f, 0));
    EXPECT_EQ(d->positions[3], Vector3(1.5f, 0.5f, 0));
    EXPECT_EQ(d->size(), Vector2(2, 1));
    // UVs are pixels over atlas size: 64/256 = 0.25 to 96/256 = 0.375 across, 32/128 = 0.25 to
    // 48/128 = 0.375 up. The order is bottom left, bottom right, top left, top right.
    EXPECT_EQ(d->uvs[0], Vector2(0.25f, 0.25f));
    EXPECT_EQ(d->uvs[1], Vector2(0.375f, 0.25f));
    EXPECT_EQ(d->uvs[2], Vector2(0.25f, 0.375f));
    EXPECT_EQ(d->uvs[3], Vector2(0.375f, 0.375f));
    EXPECT_EQ(c->GetSpriteIdByName("button"), id);
    EXPECT_EQ(c->GetSpriteIdByName("missing"), -1);
    // A failed lookup is an ordinary answer, not an error: the log count below must stay at 0.
    EXPECT_EQ(c->GetSprite(5), nullptr);
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
}

TEST_F(SpriteCollectionTest, SetTextureReachesTheMaterial) {
    auto c = SpriteCollection::Create("ui");
    c->AddAtlas(4, 4);
    auto tex = Texture2D::Create(4, 4);
    c->SetTexture(0, tex);
    ASSERT_EQ(c->textures.size(), 1u);
    EXPECT_EQ(c->textures[0], tex);
    EXPECT_EQ(c->materials[0]->mainTexture(), tex);
    // One atlas means one slot, so index 3 must be reported and must not grow the list.
    c->SetTexture(3, tex);
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
    EXPECT_EQ(c->textures.size(), 1u);
}

TEST_F(SpriteCollectionTest, JsonDescriptionMeasuresRowsFromTheTop) {
    auto c = SpriteCollection::LoadFromJson(R"({
        "name": "menu", "pixelsPerUnit": 32,
        "textures": [ { "image": "menu.png", "width": 128, "height": 64 } ],
        "sprites": [ { "name": "play", "x": 0, "y": 0, "w": 32, "h": 16 },
                     { "name": "stop", "texture": 0, "x": 32, "y": 48, "w": 32, "h": 16, "pivotX": 0, "pivotY": 0 } ]
    })",
                                            "menu.json");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->spriteCollectionName, "menu");
    ASSERT_EQ(c->atlases.size(), 1u);
    EXPECT_EQ(c->atlases[0].image, "menu.png");
    ASSERT_EQ(c->Count(), 2);
    // Turned over as height - y - h: 64 - 0 - 16 = 48 here, and 64 - 48 - 16 = 0 for "stop".
    EXPECT_EQ(c->GetSprite(0)->region, (Rect{0, 48, 32, 16}));  // top row of the image
    EXPECT_EQ(c->GetSprite(0)->uvs[3], Vector2(0.25f, 1.0f));
    EXPECT_EQ(c->GetSprite(1)->region, (Rect{32, 0, 32, 16}));
    EXPECT_EQ(c->GetSprite(1)->positions[0], Vector3(0, 0, 0));
    EXPECT_EQ(c->GetSprite(1)->positions[3], Vector3(1, 0.5f, 0));
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
}

TEST_F(SpriteCollectionTest, HugeNumbersAndDeepNestingAreRefusedNotConverted) {
    // Without a depth limit, a recursive parser could run out of stack on 5000 open brackets.
    std::string deep(5000, '[');
    deep += std::string(5000, ']');
    EXPECT_EQ(SpriteCollection::LoadFromJson("{\"name\": " + deep + "}", "deep.json"), nullptr);
    EXPECT_TRUE(Debug::Contains("deep.json"));
    auto c = SpriteCollection::LoadFromJson(R"({"name": "big", "pixelsPerUnit": 100,
        "textures": [{"width": 1e300, "height": -1e40}]})", "big.json");
    // The sizes that cannot be ints fall back and say so; nothing is converted blindly.
    EXPECT_TRUE(Debug::Contains("out of range"));
    // Refusing the whole description is accepted too; if a collection does come back, the width
    // must be 0.
    if (c) {
        ASSERT_FALSE(c->atlases.empty());
        EXPECT_EQ(c->atlases[0].width, 0);
    }
}

TEST_F(SpriteCollectionTest, BadJsonIsRefusedWithAnError) {
    EXPECT_EQ(SpriteCollection::LoadFromJson("{ not json", "broken.json"), nullptr);
    EXPECT_TRUE(Debug::Contains("broken.json"));
    EXPECT_EQ(SpriteCollection::LoadFromFile("/nonexistent/atlas.json"), nullptr);
    EXPECT_EQ(Debug::Count(LogType::Error), 2);
}

TEST_F(SpriteCollectionTest, WrongFieldTypeNamesTheFieldAndKeepsLaterIds) {
    auto c = SpriteCollection::LoadFromJson(R"({
        "textures": [ { "width": 64, "height": 64 } ],
        "sprites": [ { "name": "a", "w": "wide", "h": 8 }, 17, { "name": "c", "w": 8, "h": 8 } ]
    })",
                                            "odd.json");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(Debug::Contains("$.sprites[0].w"));
    EXPECT_TRUE(Debug::Contains("$.sprites[1]"));
    // The bad entry 17 still uses up id 1. If it were dropped, "c" would move from 2 to 1.
    EXPECT_EQ(c->GetSpriteIdByName("c"), 2);
}

}  // namespace
}  // namespace engine
