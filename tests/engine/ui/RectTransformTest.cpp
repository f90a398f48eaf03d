/*
 * Checks how anchors, pivots and offsets turn into world corners, and how screen points map back
 * into a rectangle. On the overlay canvas world units are screen pixels with (0, 0) at the bottom
 * left, so the expected corners can be worked out by hand from the 800 by 600 screen. The
 * parameterised test at the end repeats the mapping through a camera, once for each projection.
 * World corners are in the order bottom left, top left, top right, bottom right.
 */
#include "engine/ui/RectTransform.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/testing/ParamNames.h"

namespace engine {
namespace {

using testing_ui::UITest;

class RectTransformTest : public UITest {};

// Compares each axis separately, so a failure shows which one is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(RectTransformTest, OverlayCanvasCoversTheScreenInPixels) {
    auto* rt = canvas->GetComponent<RectTransform>();
    // The rectangle is relative to its pivot in the middle, hence the negative start, while the
    // corners below are in world space.
    EXPECT_EQ(rt->rect(), (Rect{-400, -300, 800, 600}));
    std::array<Vector3, 4> c;
    rt->GetWorldCorners(c);
    ExpectNear(c[0], {0, 0, 0});
    ExpectNear(c[2], {800, 600, 0});
}

// The centre is at (410, 320), so the 100 by 50 box spans x 360 to 460 and y 295 to 345. The
// offsets are the box's lower left and upper right corners measured from the anchor: 10 - 50 = -40
// and 20 - 25 = -5, then 60 and 45.
TEST_F(RectTransformTest, CentredChildSitsAtItsAnchoredPosition) {
    auto* rt = MakeRect("Box", root(), {10, 20}, {100, 50});
    EXPECT_EQ(rt->rect(), (Rect{-50, -25, 100, 50}));
    std::array<Vector3, 4> c;
    rt->GetWorldCorners(c);
    ExpectNear(c[0], {360, 295, 0});  // bottom left
    ExpectNear(c[1], {360, 345, 0});  // top left
    ExpectNear(c[2], {460, 345, 0});  // top right
    ExpectNear(c[3], {460, 295, 0});
    EXPECT_EQ(rt->offsetMin(), Vector2(-40, -5));
    EXPECT_EQ(rt->offsetMax(), Vector2(60, 45));
}

TEST_F(RectTransformTest, StretchedChildFollowsItsOffsets) {
    auto* rt = MakeRect("Panel", root(), {0, 0}, {0, 0});
    // With the anchors at opposite corners of the parent, the size comes from the parent and the
    // offsets: 800 - 10 - 30 = 760 wide and 600 - 20 - 40 = 540 high. Negative maximum offsets
    // pull the upper right corner inwards.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->rect().width, 760);
    EXPECT_EQ(rt->rect().height, 540);
    std::array<Vector3, 4> c;
    rt->GetWorldCorners(c);
    ExpectNear(c[0], {10, 20, 0});
    ExpectNear(c[2], {770, 560, 0});
}

TEST_F(RectTransformTest, CornerAnchoredChildFollowsAScreenResize) {
    auto* rt = MakeRect("Corner", root(), {0, 0}, {40, 30});
    rt->SetAnchorMin({1, 1});
    rt->SetAnchorMax({1, 1});
    // With the pivot in the same corner as the anchor, the anchored position is the gap between
    // the two top right corners.
    rt->SetPivot({1, 1});
    rt->SetAnchoredPosition({-5, -5});
    std::array<Vector3, 4> c;
    rt->GetWorldCorners(c);
    ExpectNear(c[2], {795, 595, 0});
    Screen::SetResolution(1000, 700);
    // The corners are read right after the resize, without a frame in between, and must already
    // fit the new screen: 1000 - 5 and 700 - 5.
    rt->GetWorldCorners(c);
    ExpectNear(c[2], {995, 695, 0});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-5, -5));
}

// Position can be set from either side and both must agree. Here the anchor coincides with the
// parent's pivot, so the two values are equal; setting the 2D position leaves the depth of 3
// alone.
TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    auto* rt = MakeRect("Box", root(), {10, 20}, {100, 50});
    rt->transform()->SetLocalPosition({-15, 7, 3});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-15, 7));
    EXPECT_EQ(rt->anchoredPosition3D(), Vector3(-15, 7, 3));
    rt->SetAnchoredPosition({1, 2});
    EXPECT_EQ(rt->transform()->localPosition(), Vector3(1, 2, 3));
}

// An inset of 10 from the top at 600 puts the upper edge at 590, and the size of 50 puts the lower
// one at 540. The other axis is untouched, so the left side stays at 400 - 50 = 350.
TEST_F(RectTransformTest, InsetFromTheTopEdge) {
    auto* rt = MakeRect("Row", root(), {0, 0}, {100, 100});
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
    std::array<Vector3, 4> c;
    rt->GetWorldCorners(c);
    ExpectNear(c[1], {350, 590, 0});  // top edge 10 below the screen's
    ExpectNear(c[0], {350, 540, 0});
}

TEST_F(RectTransformTest, ScreenPointToLocalPointOnAnOverlay) {
    auto* rt = MakeRect("Box", root(), {100, 0}, {100, 50});
    Vector2 local;
    // The box is centred on (500, 300), so (510, 310) is 10 right of and 10 above its pivot. A
    // null camera means that the canvas is an overlay.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {510, 310}, nullptr, local));
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, 10, 1e-3f);
    // The box spans x 450 to 550 and y 275 to 325, so these two points lie just inside and just
    // outside its border.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {549, 324}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {551, 300}));
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, {3, 4, 5}), Vector2(3, 4));
}

TEST_F(RectTransformTest, ARectangleScaledToNothingContainsNoPoint) {
    auto* rt = MakeRect("Box", root(), {100, 0}, {100, 50});
    rt->transform()->SetLocalScale({0, 0, 0});
    // This is the very point the box has shrunk to, the likeliest one to be reported as a hit by
    // mistake; with zero scale there is no way back to local coordinates.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {500, 300}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {520, 310}));
    rt->transform()->SetLocalScale({1, 1, 1});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {500, 300}));
}

struct CameraCase {
    bool orthographic;
};

// A suite of its own, so that its test runs once per camera case while the plain tests above run
// just once.
class CameraCanvasTest : public RectTransformTest, public ::testing::WithParamInterface<CameraCase> {};

// The camera is away from the origin so that the canvas has to follow it. The fixed pixel results
// must hold for both projections, although the world corners they come from may differ.
TEST_P(CameraCanvasTest, CameraCanvasFillsTheViewAndRoundTrips) {
    auto* camGo = GameObject::Create("UICamera");
    camGo->transform()->SetPosition({5, 2, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = GetParam().orthographic;
    cam->orthographicSize = 3;
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 20;
    EXPECT_EQ(canvas->eventCamera(), cam);
    auto* rt = MakeRect("Box", root(), {100, -50}, {80, 60});
    // The canvas's corners land on the screen's corners.
    std::array<Vector3, 4> c;
    canvas->GetComponent<RectTransform>()->GetWorldCorners(c);
    Vector2 bl = RectTransformUtility::WorldToScreenPoint(cam, c[0]);
    Vector2 tr = RectTransformUtility::WorldToScreenPoint(cam, c[2]);
    EXPECT_NEAR(bl.x, 0, 0.01f);
    EXPECT_NEAR(bl.y, 0, 0.01f);
    EXPECT_NEAR(tr.x, 800, 0.01f);
    EXPECT_NEAR(tr.y, 600, 0.01f);
    // Canvas units are pixels at scale factor 1.
    Vector2 local;
    // The box's centre is at screen (500, 250), so (515, 255) is (15, 5) from its pivot. It spans
    // x 460 to 540 and y 220 to 280, which puts 530 inside and 545 outside.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {515, 255}, cam, local));
    EXPECT_NEAR(local.x, 15, 0.01f);
    EXPECT_NEAR(local.y, 5, 0.01f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {530, 270}, cam));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {545, 270}, cam));
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraCanvasTest,
                         ::testing::Values(CameraCase{false}, CameraCase{true}),
                         testing_support::NameBy([](const CameraCase& c) {
                             // The text becomes part of the test's name, so it has to differ
                             // between the cases and hold no spaces or punctuation.
                             return c.orthographic ? "Orthographic" : "Perspective";
                         }));

}  // namespace
}  // namespace engine
