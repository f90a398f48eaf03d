/*
 * Checks how cameras convert between world, viewport and screen points and rays, and how camera
 * lookup, ordering and culling behave. Each test gets a fixture with a fresh World, so Screen
 * starts at 1024 by 768 and the expected pixel values are worked out from that size. The
 * parameterised suite takes points through the conversions and back for several projections, poses
 * and viewport rects, then compares them with the matrices. The remaining tests pin absolute
 * values and signs, which a round trip alone would not catch.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// The tolerance applies to each component separately, not to the distance between the points. A
// failure is reported at these lines, so the test name is what leads back to the caller.
void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public testing::Test {
protected:
    // The World member is constructed before this runs, and the render classes are registered
    // before a test adds its first Camera.
    void SetUp() override {
        Debug::SetStderr(false);
        Debug::ClearCapture();
        RegisterRenderClasses();
    }
    // The object is left untagged, so Camera::main() ignores it until a test sets the MainCamera
    // tag.
    Camera* MakeCamera(const std::string& name = "Camera") {
        GameObject* go = GameObject::Create(name);
        return go->AddComponent<Camera>();
    }
    World world;
};

TEST_F(CameraTest, ScreenDefaults) {
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_EQ(Screen::height(), 768);
    EXPECT_EQ(Screen::dpi(), 160.0f);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    // Zero and negative sizes are both raised to 1.
    Screen::SetResolution(0, -5);
    EXPECT_EQ(Screen::width(), 1);  // never zero: cameras divide by it
    EXPECT_EQ(Screen::height(), 1);
}

TEST_F(CameraTest, ScreenStateIsResetByANewWorld) {
    Screen::SetResolution(800, 600);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    Screen::SetAutorotateToPortrait(false);
    {
        // The fixture's own world is still alive here, so it is constructing a second one, not
        // destroying the first, that has to reset the static Screen state.
        World next;
        EXPECT_EQ(Screen::width(), 1024);
        EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
        EXPECT_TRUE(Screen::autorotateToPortrait());
    }
}

struct CameraSetup {
    // Becomes the suffix of the test name, so it has to be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    bool orthographic;
    Rect rect;
    Vector3 position;
    Vector3 euler;
};

// Deriving from both keeps the fixture's SetUp and World while giving TEST_P access to GetParam.
class CameraRoundTrip : public CameraTest, public testing::WithParamInterface<CameraSetup> {};

TEST_P(CameraRoundTrip, ConversionsRoundTrip) {
    const CameraSetup& s = GetParam();
    Camera* cam = MakeCamera();
    cam->orthographic = s.orthographic;
    cam->orthographicSize = 3;
    cam->fieldOfView = 50;
    cam->rect = s.rect;
    cam->transform()->SetPosition(s.position);
    cam->transform()->SetEulerAngles(s.euler);

    // All three points lie in front of the camera, at depths 10, 4 and 50, because a perspective
    // conversion divides by depth. The order matters: the first must stay on the forward axis for
    // the centre check, and the second must stay off it so the matrix check covers x and y.
    const std::vector<Vector3> worldPoints = {
        s.position + cam->transform()->forward() * 10.0f,
        s.position + cam->transform()->forward() * 4.0f + cam->transform()->right() * 1.5f +
            cam->transform()->up() * -0.75f,
        s.position + cam->transform()->forward() * 50.0f + cam->transform()->up() * 7.0f,
    };
    for (const Vector3& w : worldPoints) {
        Vector3 vp = cam->WorldToViewportPoint(w);
        ExpectNear(cam->ViewportToWorldPoint(vp), w, 1e-3f);
        Vector3 sp = cam->WorldToScreenPoint(w);
        ExpectNear(cam->ScreenToWorldPoint(sp), w, 1e-3f);
        ExpectNear(cam->ViewportToScreenPoint(vp), sp, 1e-3f);
        // This step only rescales x and y, so the tolerance is tighter. It also holds z to being
        // passed through, as floats near 50 are about 4e-6 apart.
        ExpectNear(cam->ScreenToViewportPoint(sp), vp, 1e-5f);
        // z is the distance in front of the camera.
        EXPECT_NEAR(vp.z, Vec3::Dot(w - s.position, cam->transform()->forward()), 1e-3f);
    }

    // The centre of the view lies on the forward axis; viewport corners map to the pixel rect.
    Rect px = cam->pixelRect();
    ExpectNear(cam->WorldToViewportPoint(worldPoints[0]), Vector3(0.5f, 0.5f, 10), 1e-4f);
    // On the default screen the rect {0.5, 0.25, 0.5, 0.5} covers pixels 512 to 1024 across and
    // 192 to 576 up, so its corners map to (512, 192) and (1024, 576).
    ExpectNear(cam->ViewportToScreenPoint(Vector3(0, 0, 1)), Vector3(px.x, px.y, 1), 1e-3f);
    ExpectNear(cam->ViewportToScreenPoint(Vector3(1, 1, 1)), Vector3(px.xMax(), px.yMax(), 1), 1e-3f);

    // The matrices agree with the conversions.
    Matrix4x4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix();
    Vector4 c = clip * Vector4(worldPoints[1], 1);
    Vector3 vp = cam->WorldToViewportPoint(worldPoints[1]);
    // Dividing by w gives coordinates from -1 to 1, which are moved to the viewport's 0 to 1, so 0
    // becomes 0.5. Depth is not compared, since vp.z is a distance in world units and not a clip
    // depth.
    EXPECT_NEAR((c.x / c.w + 1) * 0.5f, vp.x, 1e-4f);
    EXPECT_NEAR((c.y / c.w + 1) * 0.5f, vp.y, 1e-4f);
}

// The case pitched by 90 degrees has its forward axis parallel to world Y, where a view built from
// a world up vector would break down. The two viewport cases make the camera's aspect and pixel
// offset differ from the screen's.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraRoundTrip,
    testing::Values(CameraSetup{"Perspective", false, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, 0}},
                    CameraSetup{"PerspectiveTurned", false, {0, 0, 1, 1}, {3, 2, -5}, {20, 130, 0}},
                    CameraSetup{"Orthographic", true, {0, 0, 1, 1}, {1, 5, -2}, {90, 0, 0}},
                    CameraSetup{
                        "PerspectiveViewport", false, {0.5f, 0.25f, 0.5f, 0.5f}, {0, 1, -3}, {0, -30, 0}},
                    CameraSetup{"OrthographicViewport", true, {0.1f, 0, 0.3f, 0.6f}, {0, 0, 0}, {0, 45, 10}}),
    [](const testing::TestParamInfo<CameraSetup>& info) { return std::string(info.param.name); });

TEST_F(CameraTest, LeftHandedFrameAndScreenOrigin) {
    Camera* cam = MakeCamera();
    // Camera at the origin looking along +Z: +X is to the right, +Y up, origin bottom-left.
    Vector3 right = cam->WorldToScreenPoint(Vector3(1, 0, 10));
    Vector3 up = cam->WorldToScreenPoint(Vector3(0, 1, 10));
    // The screen centre is (512, 384). Checking the direction matters because an axis mirrored in
    // both conversions would still round-trip.
    EXPECT_GT(right.x, 512.0f);
    EXPECT_NEAR(right.y, 384.0f, 1e-3f);
    EXPECT_GT(up.y, 384.0f);
    // The top edge of the view at depth d is d * tan(fov / 2) above the axis.
    float top = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    // Half the default field of view is 30 degrees, so top is 10 * 0.577 = 5.77. Pixel row 768 is
    // the upper edge because y grows upwards.
    ExpectNear(cam->ScreenToWorldPoint(Vector3(512, 768, 10)), Vector3(0, top, 10), 1e-3f);
    EXPECT_NEAR(cam->aspect(), 1024.0f / 768.0f, 1e-6f);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    Camera* cam = MakeCamera();
    cam->orthographic = true;
    cam->orthographicSize = 2;
    // The half width is the size times the aspect, 2 * 4 / 3 = 2.67, and it does not change with
    // depth.
    ExpectNear(cam->ScreenToWorldPoint(Vector3(1024, 768, 5)), Vector3(2 * 1024.0f / 768.0f, 2, 5), 1e-4f);
    ExpectNear(cam->ScreenToWorldPoint(Vector3(0, 0, 0)), Vector3(-2 * 1024.0f / 768.0f, -2, 0), 1e-4f);
}

TEST_F(CameraTest, ViewportRectGivesPixelRectAndAspect) {
    Camera* cam = MakeCamera();
    cam->rect = {0.5f, 0, 0.5f, 0.5f};
    EXPECT_EQ(cam->pixelRect(), (Rect{512, 0, 512, 384}));
    EXPECT_EQ(cam->pixelWidth(), 512);
    EXPECT_EQ(cam->pixelHeight(), 384);
    EXPECT_NEAR(cam->aspect(), 512.0f / 384.0f, 1e-6f);
    // A rect reaching past the screen is clipped to it.
    cam->rect = {0.75f, -0.5f, 1, 1};
    // Across, 768 to 1792 is cut at 1024 and leaves 256; upwards, -384 to 384 is cut at 0 and
    // leaves 384.
    EXPECT_EQ(cam->pixelRect(), (Rect{768, 0, 256, 384}));
    // A set aspect overrides the one derived from the pixel rect until ResetAspect is called.
    cam->SetAspect(2);
    EXPECT_EQ(cam->aspect(), 2.0f);
    cam->ResetAspect();
    EXPECT_NEAR(cam->aspect(), 256.0f / 384.0f, 1e-6f);
    // A viewport of no size stays finite.
    cam->rect = {0, 0, 0, 0};
    Vector3 p = cam->ScreenToWorldPoint(Vector3(10, 10, 5));
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(CameraTest, ScreenPointToRayThroughTheCentrePixelLooksForward) {
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition({1, 2, 3});
    cam->transform()->SetEulerAngles({10, 70, 0});
    Ray ray = cam->ScreenPointToRay(Vector3(512, 384, 0));
    ExpectNear(ray.direction, cam->transform()->forward(), 1e-5f);
    // It starts on the near plane.
    ExpectNear(ray.origin, Vector3(1, 2, 3) + cam->transform()->forward() * cam->nearClipPlane, 1e-4f);

    // Off-centre rays pass through the point they were cast at.
    Vector3 target(2, 1, 12);
    Vector3 sp = cam->WorldToScreenPoint(target);
    Ray r2 = cam->ScreenPointToRay(sp);
    // With a unit direction this is the distance to the ray point nearest the target. If that
    // point is the target itself, the ray passes through it.
    float along = Vec3::Dot(target - r2.origin, r2.direction);
    ExpectNear(r2.GetPoint(along), target, 1e-3f);

    cam->orthographic = true;
    // Orthographic rays are parallel, so even the corner pixel, where a perspective ray tilts
    // most, looks straight ahead.
    Ray r3 = cam->ScreenPointToRay(Vector3(0, 0, 0));
    ExpectNear(r3.direction, cam->transform()->forward(), 1e-5f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* plain = MakeCamera("Plain");
    Camera* disabled = MakeCamera("Disabled");
    disabled->gameObject()->SetTag("MainCamera");
    disabled->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);

    Camera* inactive = MakeCamera("Inactive");
    inactive->gameObject()->SetTag("MainCamera");
    inactive->gameObject()->SetActive(false);
    Camera* first = MakeCamera("First");
    first->gameObject()->SetTag("MainCamera");
    Camera* second = MakeCamera("Second");
    second->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);

    // Enabling it now still puts it ahead of the camera named First, because it was created
    // earlier.
    disabled->SetEnabled(true);
    EXPECT_EQ(Camera::main(), disabled);
    // The lookup has to forget the camera at once, with no world step in between. The pointer must
    // not be used after this.
    DestroyImmediate(disabled->gameObject());
    EXPECT_EQ(Camera::main(), first);
    (void)plain;
    (void)second;
}

TEST_F(CameraTest, AllCamerasAreEnabledOnesInDepthOrder) {
    Camera* a = MakeCamera("A");
    a->depth = 5;
    Camera* b = MakeCamera("B");
    b->depth = -1;
    Camera* c = MakeCamera("C");
    c->depth = 5;
    Camera* off = MakeCamera("Off");
    off->SetEnabled(false);
    // The lowest depth comes first, and the two cameras at depth 5 keep their creation order. The
    // list that includes disabled cameras is in plain creation order.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a, c}));
    EXPECT_EQ(Camera::allCamerasCount(), 3);
    EXPECT_EQ(Camera::allCamerasIncludingDisabled(), (std::vector<Camera*>{a, b, c, off}));
}

TEST_F(CameraTest, FrustumTestSeesBoxesInFrontOnly) {
    Camera* cam = MakeCamera();
    EXPECT_TRUE(cam->IsVisible(Bounds({0, 0, 10}, {1, 1, 1})));
    EXPECT_FALSE(cam->IsVisible(Bounds({0, 0, -10}, {1, 1, 1})));
    EXPECT_FALSE(cam->IsVisible(Bounds({0, 0, 2000}, {1, 1, 1})));  // past the far plane
    EXPECT_FALSE(cam->IsVisible(Bounds({100, 0, 10}, {1, 1, 1})));
    // Partly inside counts.
    float edge = 10.0f * std::tan(30.0f * Mathf::Deg2Rad) * cam->aspect();
    // The view's half width at depth 10 is about 7.70. This box is 1 wide, so it starts 0.1 inside
    // the edge, while the next one starts 1.0 outside it.
    EXPECT_TRUE(cam->IsVisible(Bounds({edge + 0.4f, 0, 10}, {1, 1, 1})));
    EXPECT_FALSE(cam->IsVisible(Bounds({edge + 1.5f, 0, 10}, {1, 1, 1})));
}

}  // namespace
}  // namespace engine
