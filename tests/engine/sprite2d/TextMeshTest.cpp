/*
 * Checks how TextMesh lays out a string as one quad per drawn glyph, using a small hand-made font
 * whose metrics keep the sums easy. Setters only record a change; Commit rebuilds the mesh, so
 * each test sets its values, commits and then reads vertices. Glyphs sit relative to a pen that
 * moves right by each advance and down by the line height, and the anchor shifts the whole block.
 * Expected positions are therefore sums of advances, glyph corners and anchor offset.
 */
#include "engine/sprite2d/TextMesh.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sprite2d/PixelPerfect.h"
#include "engine/sprite2d/Sprite2DClasses.h"
#include "tests/testing/ParamNames.h"

namespace engine {
namespace {

// A font with round numbers: line height 2; 'H' is 1 wide and 1.5 tall, advance 1.25;
// 'i' is 0.5 wide, advance 0.5; ' ' advances 0.75.
BitmapFontPtr TestFont() {
    auto f = std::make_shared<BitmapFont>();
    f->lineHeight = 2;
    f->version = 1;
    BitmapFont::Char h;
    // p0 is the upper left corner and p1 the lower right, both measured from the pen with y
    // upwards; uv0 and uv1 belong to the same two corners.
    h.p0 = {0, 1.75f};
    h.p1 = {1, 0.25f};
    h.uv0 = {0, 1};
    h.uv1 = {0.5f, 0.5f};
    h.advance = 1.25f;
    f->SetChar(U'H', h);
    BitmapFont::Char i;
    // The box starts 0.1 to the right of the pen, so tests can tell the pen position from the
    // glyph's edge.
    i.p0 = {0.1f, 1.5f};
    i.p1 = {0.6f, 0.25f};
    i.uv0 = {0.5f, 1};
    i.uv1 = {0.75f, 0.5f};
    i.advance = 0.5f;
    f->SetChar(U'i', i);
    BitmapFont::Char blank;
    // Only an advance is set, no corners: a blank moves the pen but has no quad.
    blank.advance = 0.75f;
    f->SetChar(U' ', blank);
    f->material = Material::Create("Sprites/Default");
    return f;
}

class TextMeshTest : public testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderr(false);
        Debug::ClearCapture();
        RegisterSprite2DClasses();
        text = GameObject::Create("Label")->AddComponent<TextMesh>();
        // Nothing is committed here, so a test must call Commit itself before it reads the mesh.
        text->SetFont(TestFont());
    }
    // Needs an existing mesh, as the pointer is not checked; call it after Commit.
    const std::vector<Vector3>& Vertices() { return text->mesh()->vertices(); }

    World world;
    TextMesh* text = nullptr;
};

TEST_F(TextMeshTest, HiGivesTwoQuadsAdvancingAlongX) {
    text->SetText("Hi");
    text->Commit();
    ASSERT_NE(text->mesh(), nullptr);
    // Each glyph takes 4 vertices and 6 indices.
    ASSERT_EQ(text->mesh()->vertexCount(), 8);
    ASSERT_EQ(text->mesh()->triangles().size(), 12u);
    const auto& v = Vertices();
    // Lower left: the pen line is the object's origin.
    EXPECT_EQ(v[0], Vector3(0, 1.75f, 0));     // H top left
    EXPECT_EQ(v[3], Vector3(1, 0.25f, 0));     // H bottom right
    // The pen stands at 1.25 after the H and the box of 'i' begins 0.1 further on: 1.35.
    EXPECT_EQ(v[4], Vector3(1.35f, 1.5f, 0));  // i starts one H advance later
    EXPECT_GT(v[4].x, v[0].x);
    const auto& uv = text->mesh()->uv();
    // Vertices run top left, top right, bottom left, bottom right. A Sprite's quad starts at the
    // bottom left instead.
    EXPECT_EQ(uv[0], Vector2(0, 1));
    EXPECT_EQ(uv[1], Vector2(0.5f, 1));
    EXPECT_EQ(uv[2], Vector2(0, 0.5f));
    EXPECT_EQ(uv[7], Vector2(0.75f, 0.5f));
    EXPECT_EQ(text->GetComponent<MeshRenderer>()->sharedMaterial(), text->font()->material);
    EXPECT_EQ(text->NumDrawnCharacters(), 2);
}

struct AnchorCase {
    TextAnchor anchor;
    Vector2 penOffset;  // where the one-line "Hi" puts its pen (width 1.75, line 2)
};

class TextMeshAnchorTest : public TextMeshTest, public testing::WithParamInterface<AnchorCase> {};

TEST_P(TextMeshAnchorTest, AnchorShiftsTheBlock) {
    text->SetText("Hi");
    text->SetAnchor(GetParam().anchor);
    text->Commit();
    // The pen line is the bottom of a line of height 2. An upper anchor thus puts the pen at -2, a
    // middle one at -1 and a lower one at 0; centring shifts it left by 1.75 / 2 = 0.875.
    Vector2 pen = GetParam().penOffset;
    EXPECT_FLOAT_EQ(Vertices()[0].x, pen.x + 0);
    EXPECT_FLOAT_EQ(Vertices()[0].y, pen.y + 1.75f);
    // Vertex 7 is the bottom right corner of 'i': one H advance plus its right edge at 0.6.
    EXPECT_FLOAT_EQ(Vertices()[7].x, pen.x + 1.25f + 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextMeshAnchorTest,
                         testing::Values(AnchorCase{TextAnchor::UpperLeft, {0, -2}},
                                         AnchorCase{TextAnchor::UpperCenter, {-0.875f, -2}},
                                         AnchorCase{TextAnchor::UpperRight, {-1.75f, -2}},
                                         AnchorCase{TextAnchor::MiddleLeft, {0, -1}},
                                         AnchorCase{TextAnchor::MiddleCenter, {-0.875f, -1}},
                                         AnchorCase{TextAnchor::LowerLeft, {0, 0}},
                                         AnchorCase{TextAnchor::LowerRight, {-1.75f, 0}}),
                         testing_support::NameBy([](const AnchorCase& c) {
                             // Indexed by the enum's value, so the names must stay in the order of
                             // TextAnchor, including the two anchors that have no case here.
                             const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
                             return std::string(names[static_cast<int>(c.anchor)]);
                         }));

TEST_F(TextMeshTest, LinesStepDownAndCentreByTheirOwnWidth) {
    text->SetText("HH\ni");
    text->SetAnchor(TextAnchor::MiddleCenter);
    text->Commit();
    ASSERT_EQ(text->mesh()->vertexCount(), 12);
    const auto& v = Vertices();
    // Two lines, height 4: the first pen line at 2 - 2 = 0, the second at -2.
    EXPECT_FLOAT_EQ(v[0].x, -1.25f);  // "HH" is 2.5 wide
    EXPECT_FLOAT_EQ(v[0].y, 1.75f);
    EXPECT_FLOAT_EQ(v[8].x, -0.25f + 0.1f);  // "i" is 0.5 wide
    EXPECT_FLOAT_EQ(v[8].y, -2 + 1.5f);
    // The width is that of the widest line, 2 * 1.25, and the height is two lines of 2. The anchor
    // plays no part in it.
    EXPECT_EQ(text->GetMeshDimensionsForString("HH\ni"), Vector2(2.5f, 4));
}

TEST_F(TextMeshTest, BlanksAndUnknownCharactersDrawNothing) {
    text->SetText("H?H iH");
    text->Commit();
    // Six characters give four quads: neither the blank nor the unknown one may leave an empty
    // quad behind.
    ASSERT_EQ(text->mesh()->vertexCount(), 16);  // H, H, i, H
    const auto& v = Vertices();
    EXPECT_FLOAT_EQ(v[4].x, 1.25f);                // '?' has no glyph: no advance either
    EXPECT_FLOAT_EQ(v[8].x, 2.5f + 0.75f + 0.1f);  // the blank advanced
}

TEST_F(TextMeshTest, MaxCharsCapsTheLaidOutPositions) {
    text->SetMaxChars(4);
    text->SetText("HiHiH");
    text->Commit();
    EXPECT_EQ(text->mesh()->vertexCount(), 16);
    // The total counts the whole text, while the drawn number stops at the cap: 4 glyphs of 4
    // vertices make the 16 above.
    EXPECT_EQ(text->NumTotalCharacters(), 5);
    EXPECT_EQ(text->NumDrawnCharacters(), 4);
}

TEST_F(TextMeshTest, ScaleSpacingAndGradient) {
    text->SetText("HH");
    text->SetScale({2, 3, 1});
    text->SetSpacing(0.25f);
    text->SetColor(Color::red());
    text->SetColor2(Color::blue());
    text->SetUseGradient(true);
    text->Commit();
    const auto& v = Vertices();
    EXPECT_FLOAT_EQ(v[0].y, 3 * 1.75f);
    // Spacing joins the advance before scaling: (1.25 + 0.25) * 2 = 3. Added after scaling it
    // would give 2.75.
    EXPECT_FLOAT_EQ(v[4].x, (1.25f + 0.25f) * 2);
    const auto& c = text->mesh()->colors();
    // The gradient runs downwards: the first colour goes to the two top vertices, the second to
    // the two bottom ones.
    EXPECT_EQ(c[0], Color::red());
    EXPECT_EQ(c[1], Color::red());
    EXPECT_EQ(c[2], Color::blue());
    EXPECT_EQ(c[3], Color::blue());
}

TEST_F(TextMeshTest, SettersWaitForCommit) {
    text->SetText("H");
    text->Commit();
    text->SetText("HH");
    // The mesh still shows the single H of the last Commit, although the text is already longer.
    EXPECT_EQ(text->mesh()->vertexCount(), 4);
    EXPECT_TRUE(text->dirty());
    text->Commit();
    EXPECT_EQ(text->mesh()->vertexCount(), 8);
    EXPECT_FALSE(text->dirty());
    text->SetSpacing(0);  // same value: nothing to do
    EXPECT_FALSE(text->dirty());
}

TEST_F(TextMeshTest, WithoutFontNothingIsDrawn) {
    text->SetFont(nullptr);
    text->SetText("Hi");
    text->Commit();
    // A missing font must give an empty mesh, not a null one.
    ASSERT_NE(text->mesh(), nullptr);
    EXPECT_EQ(text->mesh()->vertexCount(), 0);
}

TEST_F(TextMeshTest, BakedFontLaysOutHi) {
    text->SetFont(BitmapFont::Default());
    text->SetText("Hi");
    text->Commit();
    ASSERT_EQ(text->mesh()->vertexCount(), 8);
    const auto& v = Vertices();
    // Only the relations between corners are checked, because this font's exact metrics are not
    // set by the test. v[1] is the right edge of the H, v[4] the left edge of the 'i'.
    EXPECT_LT(v[1].x, v[4].x + 1e-4f);  // 'i' starts after 'H' ends (allowing touching boxes)
    EXPECT_GT(v[0].y, v[2].y);
}

TEST_F(TextMeshTest, PixelPerfectUsesTheSettingsAndKeepsSigns) {
    PixelPerfect::Set(0.5f, 0, true);
    text->SetScale({-2, 0, 3});
    text->MakePixelPerfect();
    // Each axis takes the size 0.5 from the settings and keeps its own sign; 0 counts as positive,
    // so it becomes 0.5 rather than staying flat.
    EXPECT_EQ(text->scale(), Vector3(-0.5f, 0.5f, 0.5f));
}

}  // namespace
}  // namespace engine
