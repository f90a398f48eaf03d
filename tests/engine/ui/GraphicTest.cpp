/*
 * Checks what graphics hand to the renderer and how text, layout and scaling place things. Several
 * tests build a small canvas tree and read back UISystem's draw lists, one list per canvas with
 * its items in drawing order. Colour fades advance only when the world is stepped, whereas Layout,
 * SetLayoutVertical and UpdatePose are called directly to get results without a frame. Local y
 * grows upwards, so a lower text line or list row has a smaller y.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UITestScene.h"

namespace engine {
namespace {

using testing_ui::UITest;

class GraphicTest : public UITest {};

// The rectangle's centre is at (400 + 100, 300 + 50) = (500, 350), so a 40 by 20 image runs from
// (480, 340) to (520, 360). UVs are the sprite's rectangle divided by the texture size: 16/64 and
// 8/32 give 0.25, 48/64 and 24/32 give 0.75. Corner 0 is the bottom left and corner 2 the top
// right.
TEST_F(GraphicTest, ImageQuadCoversItsRectangleWithTheSpritesUVs) {
    auto tex = Texture2D::Create(64, 32);
    auto* img = MakeGraphic<Image>("Pic", root(), {100, 50}, {40, 20});
    img->sprite = UISprite::Create(tex, Rect{16, 8, 32, 16});
    img->SetColor(Color(1, 0, 0, 0.5f));
    auto lists = UISystem::Current().BuildDrawLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].renderMode, RenderMode::ScreenSpaceOverlay);
    EXPECT_FALSE(lists[0].camera);
    ASSERT_EQ(lists[0].items.size(), 1u);
    const UIDrawItem& item = lists[0].items[0];
    EXPECT_EQ(item.texture, tex);
    EXPECT_EQ(item.color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(item.screenRect, (Rect{480, 340, 40, 20}));
    EXPECT_EQ(item.screen[0], Vector2(480, 340));
    EXPECT_EQ(item.screen[2], Vector2(520, 360));
    EXPECT_EQ(item.uv[0], Vector2(0.25f, 0.25f));
    EXPECT_EQ(item.uv[2], Vector2(0.75f, 0.75f));
}

// A parent is drawn before its children, and a whole subtree before the next sibling. The group's
// alpha multiplies into its own object and everything below it, but not into the sibling "Front".
TEST_F(GraphicTest, DrawOrderFollowsTheHierarchyAndGroupsFadeIt) {
    auto* back = MakeGraphic<Image>("Back", root(), {0, 0}, {100, 100});
    auto* group = back->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    MakeGraphic<Image>("Child", back->transform(), {0, 0}, {10, 10});
    MakeGraphic<Image>("Front", root(), {0, 0}, {50, 50});
    auto lists = UISystem::Current().BuildDrawLists();
    ASSERT_EQ(lists[0].items.size(), 3u);
    EXPECT_EQ(lists[0].items[0].graphic->name(), "Back");
    EXPECT_EQ(lists[0].items[1].graphic->name(), "Child");
    EXPECT_EQ(lists[0].items[2].graphic->name(), "Front");
    EXPECT_FLOAT_EQ(lists[0].items[1].color.a, 0.5f);
    EXPECT_FLOAT_EQ(lists[0].items[2].color.a, 1.0f);
    group->alpha = 0;
    // At group alpha 0 "Back" and "Child" are left out of the list altogether, and only "Front"
    // remains.
    EXPECT_EQ(UISystem::Current().BuildDrawLists()[0].items.size(), 1u);
    back->gameObject()->SetActive(false);
    EXPECT_EQ(UISystem::Current().BuildDrawLists()[0].items.size(), 1u);
}

// Neither canvas holds a graphic, yet both get a list. Overlays go last because they have to be
// drawn over what the cameras show.
TEST_F(GraphicTest, CameraCanvasesComeBeforeOverlays) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    Canvas* seen = MakeCanvas("Seen");
    seen->renderMode = RenderMode::ScreenSpaceCamera;
    seen->worldCamera = cam;
    seen->sortingOrder = 10;  // sorting never lifts a camera canvas over an overlay
    auto lists = UISystem::Current().BuildDrawLists();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].canvas.Get(), seen);
    EXPECT_EQ(lists[0].camera.Get(), cam);
    EXPECT_EQ(lists[1].canvas.Get(), canvas);
}

// The fade is linear: from 1 to 0 over one second, each 0.25 s step takes off 0.25. It works on
// the canvas renderer's own colour, so the colour set by the user stays white and isn't lost.
TEST_F(GraphicTest, CrossFadeAlphaMovesTheRendererNotTheColour) {
    auto* img = MakeGraphic<Image>("Pic", root(), {0, 0}, {10, 10});
    img->CrossFadeAlpha(0, 1.0f, false);
    for (float expected : {0.75f, 0.5f, 0.25f, 0.0f}) {
        world.Step(0.25f);
        EXPECT_NEAR(img->canvasRenderer().GetAlpha(), expected, 1e-5f);
    }
    EXPECT_FALSE(img->isFading());
    EXPECT_EQ(img->color(), Color::white());
    // Unlike a group at alpha 0, a graphic faded to 0 keeps its draw item, with zero alpha.
    EXPECT_FLOAT_EQ(UISystem::Current().BuildDrawLists()[0].items[0].color.a, 0.0f);
    img->CrossFadeAlpha(1, 0, false);  // no duration: at once
    EXPECT_FLOAT_EQ(img->canvasRenderer().GetAlpha(), 1.0f);
}

// The first flag after the duration is true and the second, false, leaves alpha out of the fade:
// the target's alpha of 1 is ignored and 0.5 stays.
TEST_F(GraphicTest, CrossFadeColorKeepsAlphaUnlessAsked) {
    auto* img = MakeGraphic<Image>("Pic", root(), {0, 0}, {10, 10});
    img->canvasRenderer().SetAlpha(0.5f);
    img->CrossFadeColor(Color(0, 0, 0, 1), 0.5f, true, false);
    world.Step(0.25f);
    Color c = img->canvasRenderer().GetColor();
    // Halfway through the 0.5 s, red has gone from 1 to 0.5.
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    // This brings the total to 0.75 s, past the end of the fade; the colour must stop at the
    // target and not run beyond it.
    world.Step(0.5f);
    EXPECT_EQ(img->canvasRenderer().GetColor(), Color(0, 0, 0, 0.5f));
}

// Glyph rectangles are relative to the text's centre, so the 300 by 100 area spans x -150 to 150
// and y -50 to 50.
TEST_F(GraphicTest, TextLaysOutGlyphsInsideItsRectangle) {
    auto* text = MakeGraphic<Text>("Label", root(), {0, 0}, {300, 100});
    text->SetText("Hi");
    text->fontSize = 32;
    auto glyphs = text->Layout();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_LT(glyphs[0].local.x, glyphs[1].local.x);
    // Upper left: the glyphs hang from the top left corner.
    EXPECT_GE(glyphs[0].local.x, -150);
    EXPECT_LE(glyphs[0].local.yMax(), 50.01f);
    // The top of the first glyph must lie within one font size, 32 units, of the upper edge.
    EXPECT_GT(glyphs[0].local.yMax(), 50 - 32);
    text->alignment = TextAnchor::MiddleCenter;
    auto centred = text->Layout();
    float left = centred[0].local.xMin(), right = centred[1].local.xMax();
    // Measures the middle of the two glyphs together. The tolerance is wide because glyph shapes
    // don't fill their advance evenly.
    EXPECT_NEAR((left + right) * 0.5f, 0, 4.0f);
    auto lists = UISystem::Current().BuildDrawLists();
    // Each glyph becomes a draw item of its own, taking its picture from the font's texture.
    ASSERT_EQ(lists[0].items.size(), 2u);
    EXPECT_EQ(lists[0].items[0].texture, text->activeFont()->texture);
}

TEST_F(GraphicTest, TextWrapsBetweenWords) {
    auto* text = MakeGraphic<Text>("Label", root(), {0, 0}, {60, 200});
    text->fontSize = 20;
    text->SetText("Hi Hi Hi");
    auto wrapped = text->Layout();
    // Spaces yield no glyphs, so indices 0, 2 and 4 are the three letters "H". Comparing the same
    // letter makes y differ by line alone and not by glyph shape.
    ASSERT_EQ(wrapped.size(), 6u);
    // "Hi Hi" fits 60 units at this size, the third "Hi" goes to the next line.
    EXPECT_FLOAT_EQ(wrapped[2].local.y, wrapped[0].local.y);
    EXPECT_LT(wrapped[4].local.y, wrapped[0].local.y);
    text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    auto oneLine = text->Layout();
    EXPECT_FLOAT_EQ(oneLine[4].local.y, oneLine[0].local.y);
    EXPECT_GT(text->preferredWidth(), 60);
}

// The list covers x 300 to 500 and y 150 to 450. "A" starts at 300 + 5 and 450 - 10, and "B"
// follows below A's height of 20 and the spacing of 4, at 416. The positions given to MakeRect are
// replaced by the layout.
TEST_F(GraphicTest, VerticalLayoutStacksChildrenBelowThePadding) {
    auto* list = MakeRect("List", root(), {0, 0}, {200, 300});
    auto* layout = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->padding.top = 10;
    layout->padding.left = 5;
    layout->spacing = 4;
    auto* a = MakeRect("A", list->transform(), {0, 0}, {50, 20});
    auto* b = MakeRect("B", list->transform(), {0, 0}, {60, 30});
    layout->SetLayoutVertical();
    std::array<Vector3, 4> ca, cb;
    a->GetWorldCorners(ca);
    b->GetWorldCorners(cb);
    // The list's top left is at (300, 450).
    EXPECT_NEAR(ca[1].x, 305, 1e-3f);
    EXPECT_NEAR(ca[1].y, 440, 1e-3f);
    EXPECT_NEAR(cb[1].y, 440 - 20 - 4, 1e-3f);
    // Only the field changes here, with no direct layout call, so the new position of -260 has to
    // come from the step below.
    layout->padding.top = 710;
    world.Step(0.02f);  // laid out again late in the frame
    a->GetWorldCorners(ca);
    EXPECT_NEAR(ca[1].y, 450 - 710, 1e-3f);
}

// With match 0 just the width counts: 800 / 400 = 2, which leaves a canvas of 400 by 300 units.
// With 0.5 the width ratio 2 and the height ratio 600 / 600 = 1 are blended on a logarithmic
// scale, giving sqrt(2 * 1), about 1.414, and not the plain average of 1.5.
TEST_F(GraphicTest, ScalerMatchesTheReferenceResolution) {
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {400, 600};
    scaler->matchWidthOrHeight = 0;
    canvas->UpdatePose();
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 2.0f);
    EXPECT_EQ(canvas->canvasSize(), Vector2(400, 300));
    scaler->matchWidthOrHeight = 0.5f;
    // The scale factor is worked out again during UpdatePose, so a changed scaler setting has to
    // be followed by this call before it is read.
    canvas->UpdatePose();
    EXPECT_NEAR(canvas->scaleFactor, std::sqrt(2.0f), 1e-5f);
    // A rectangle of 100 canvas units is 100 * scale pixels on screen.
    auto* rt = MakeRect("Box", root(), {0, 0}, {100, 100});
    std::array<Vector3, 4> c;
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[2].x - c[0].x, 100 * std::sqrt(2.0f), 1e-3f);
}

}  // namespace
}  // namespace engine
