/*
 * Builds small scenes for the visual helper components, runs frames and reads back transforms,
 * field of view, text, sprites and mesh colours. Each test makes its own objects; the fixture
 * registers the classes and offers a camera tagged as the main one, which the billboards find
 * without being given it. The first step after adding a component runs its Start, so values are
 * read or changed after that. A frame lasts 0.02 seconds, and the expected angles and times follow
 * from it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/Screen.h"
#include "engine/sprite2d/Sprite.h"
#include "engine/sprite2d/SpriteCollection.h"
#include "engine/ui/Text.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/effects/Billboard.h"
#include "toolkit/effects/CameraPortaitModeAdjuster.h"
#include "toolkit/effects/ConstantRotate.h"
#include "toolkit/effects/FPSReadOut.h"
#include "toolkit/effects/GradientPlane.h"
#include "toolkit/effects/HoverMovement.h"
#include "toolkit/effects/OrthoScreenAlign.h"
#include "toolkit/effects/SpriteBillboard.h"
#include "toolkit/effects/SpritePropertyAnimator.h"
#include "toolkit/effects/ToolkitEffectsClasses.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

class SceneEffectsTest : public WorldTest {
protected:
    SceneEffectsTest() {
        RegisterRenderClasses();
        RegisterToolkitEffectsClasses();
        // Captured log entries are shared by all tests, and the sprite animator test reads them,
        // so old ones are cleared.
        Debug::ClearCapture();
    }
    // The camera keeps its default place and looks along +z, so the z of an object is its depth in
    // the tests below.
    Camera* MakeCamera(bool ortho) {
        GameObject* go = GameObject::Create("Camera");
        go->SetTag("MainCamera");
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = ortho;
        return cam;
    }
};

TEST_F(SceneEffectsTest, PortraitAdjusterFitsTheFieldOfViewToTheAspectOnlyOnChange) {
    Camera* cam = MakeCamera(false);
    cam->gameObject()->AddComponent<CameraPortaitModeAdjuster>();
    Screen::SetResolution(1024, 768);
    Step();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45.0f);
    Screen::SetResolution(768, 1024);
    Step();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 80.0f);
    Step();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 80.0f);  // nothing changed: left alone
    // The screen stays the same here, yet 80 must come back, so the component has to compare the
    // camera's current value and not just watch the resolution.
    cam->fieldOfView = 10;                    // a change by anything else is replaced
    Step();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 80.0f);
}

TEST_F(SceneEffectsTest, OrthoScreenAlignLeavesTheObjectAtTheReferenceAspect) {
    Camera* cam = MakeCamera(true);
    Screen::SetResolution(1024, 768);
    GameObject* go = GameObject::Create("Aligned");
    go->transform()->SetPosition(Vector3(-3, 1, 0));
    auto* align = go->AddComponent<OrthoScreenAlign>();
    align->cameraToAlignTo = cam;
    Step();
    EXPECT_NEAR(go->transform()->position().x, -3.0f, 1e-4f);

    // A wider screen moves a left-aligned object toward the wider left edge.
    Screen::SetResolution(1600, 768);
    // A new object starts from the same x = -3, so its first alignment already happens at the wide
    // aspect and the two results can be compared.
    GameObject* wide = GameObject::Create("Wide");
    wide->transform()->SetPosition(Vector3(-3, 1, 0));
    auto* wideAlign = wide->AddComponent<OrthoScreenAlign>();
    wideAlign->cameraToAlignTo = cam;
    Step();
    EXPECT_LT(wide->transform()->position().x, -3.0f);
}

TEST_F(SceneEffectsTest, HoverStartsAtItsHeightMovingUpward) {
    GameObject* go = GameObject::Create("Hover");
    go->transform()->SetLocalPosition(Vector3(2, 5, 1));
    auto* hover = go->AddComponent<HoverMovement>();
    Step();
    // Start takes the local height as the middle of the wave, so the object has to be placed
    // before the first step.
    EXPECT_FLOAT_EQ(hover->origY, 5.0f);
    Step();
    EXPECT_GT(go->transform()->localPosition().y, 5.0f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 2.0f);
    // This makes 13 frames, or 0.26 seconds. The tolerance is there because a frame need not fall
    // exactly on the top of the wave.
    Step(11);  // about a quarter wave later the top is near origY + 0.3
    EXPECT_NEAR(go->transform()->localPosition().y, 5.3f, 0.02f);
    // Hovering stops where the object is, near the top, and does not return it to origY.
    hover->DisableHover();
    const float held = go->transform()->localPosition().y;
    Step(5);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, held);
}

TEST_F(SceneEffectsTest, ConstantRotateTurnsAboutItsAxis) {
    GameObject* go = GameObject::Create("Spinner");
    auto* rotate = go->AddComponent<ConstantRotate>();
    rotate->axis = ConstantRotate::RotatingAxis::Y;
    rotate->speed = 90;
    Step(50);  // one second
    // One frame adds 90 * 0.02 = 1.8 degrees, and 50 of them make the 90 checked next.
    EXPECT_NEAR(rotate->GetIncrease(), 90 * kFrameDt, 1e-5f);
    EXPECT_NEAR(go->transform()->eulerAngles().y, 90.0f, 0.01f);
}

TEST_F(SceneEffectsTest, FpsReadOutKeepsTheFirstInstance) {
    GameObject* first = GameObject::Create("FPS");
    auto* text = first->AddComponent<Text>();
    first->AddComponent<FPSReadOut>();
    Step(30);  // 0.6 s: one refresh at 50 frames per second
    EXPECT_EQ(text->text(), "50.00");
    GameObject* second = GameObject::Create("FPS2");
    second->AddComponent<Text>();
    second->AddComponent<FPSReadOut>();
    // The references are taken before the frames that destroy the second object. They turn false
    // when their object dies, whereas a raw pointer could not be tested.
    const Ref<GameObject> secondRef(second);
    const Ref<GameObject> firstRef(first);
    Step(2);
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(firstRef);
    EXPECT_TRUE(first->persistent());
}

TEST_F(SceneEffectsTest, SpriteBillboardKeepsAConstantScreenSizeAndItsMirrors) {
    Camera* cam = MakeCamera(false);
    cam->fieldOfView = 90;
    auto collection = SpriteCollection::Create("Sprites");
    collection->invOrthoSize = 0.5f;
    GameObject* go = GameObject::Create("Sign");
    go->transform()->SetPosition(Vector3(0, 0, 4));
    auto* sprite = go->AddComponent<Sprite>();
    sprite->SetSprite(collection, -1);
    // The negative x is a mirror. Its sign has to survive while its size is replaced, so -1
    // becomes -2.
    sprite->SetScale(Vector3(-1, 1, 1));
    go->AddComponent<SpriteBillboard>();
    Step();
    // Half height at depth 4 with 90 degrees is 4; times 0.5.
    EXPECT_NEAR(sprite->scale().x, -2.0f, 1e-4f);
    EXPECT_NEAR(sprite->scale().y, 2.0f, 1e-4f);
    go->transform()->SetPosition(Vector3(0, 0, 8));
    Step();
    // Depth 8 gives 8 * 0.5 = 4. Multiplying onto the previous scale of 2 would give 8, so the
    // scale is set afresh from the depth.
    EXPECT_NEAR(sprite->scale().y, 4.0f, 1e-4f);
}

TEST_F(SceneEffectsTest, SpriteBillboardPlaneHits) {
    MakeCamera(false);
    GameObject* go = GameObject::Create("Sign");
    go->transform()->SetPosition(Vector3(0, 0, 5));
    auto* billboard = go->AddComponent<SpriteBillboard>();
    Step();
    Vector3 point(9);
    EXPECT_TRUE(billboard->RayToPositionInPlane(Ray(Vector3(1, 2, 0), Vector3(0, 0, 1)), point, false));
    EXPECT_NEAR(point.z, 5.0f, 1e-4f);
    // With the last argument true the hit comes back in the object's own space: world (1, 2, 5)
    // less the object's z of 5 gives z = 0.
    EXPECT_TRUE(billboard->RayToPositionInPlane(Ray(Vector3(1, 2, 0), Vector3(0, 0, 1)), point, true));
    EXPECT_NEAR(point.x, 1.0f, 1e-4f);
    EXPECT_NEAR(point.z, 0.0f, 1e-4f);
    // The point is filled with 9s before each miss, so the zeros afterwards show that a miss
    // overwrites it. The first miss runs parallel to the plane, the second points away from it.
    point = Vector3(9);
    EXPECT_FALSE(billboard->RayToPositionInPlane(Ray(Vector3(0, 0, 0), Vector3(1, 0, 0)), point, false));
    EXPECT_EQ(point, Vector3(0));
    point = Vector3(9);
    EXPECT_FALSE(billboard->RayToPositionInPlane(Ray(Vector3(0, 0, 0), Vector3(0, 0, -1)), point, false));
    EXPECT_EQ(point, Vector3(0));
}

TEST_F(SceneEffectsTest, BillboardFacesTheCameraWay) {
    Camera* cam = MakeCamera(false);
    cam->transform()->SetEulerAngles(Vector3(0, 90, 0));
    GameObject* go = GameObject::Create("Board");
    // Board and camera share one position, so there is no direction from one to the other; the
    // board has to copy the camera's rotation, whose forward is +x after the 90 degree turn.
    go->AddComponent<Billboard>();
    Step();
    EXPECT_NEAR(go->transform()->forward().x, 1.0f, 1e-4f);
}

TEST_F(SceneEffectsTest, GradientPlaneRewritesColoursOnlyOnChange) {
    GameObject* go = GameObject::Create("Sky");
    auto* plane = go->AddComponent<GradientPlane>();
    Step();
    // The mesh is fetched once and read again after the colour change, so the new colours must be
    // written into this same mesh.
    MeshPtr mesh = go->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->colors()[0], Color::blue());
    EXPECT_EQ(mesh->colors()[3], Color::white());
    plane->bottomColor = Color::green();
    Step();
    EXPECT_EQ(mesh->colors()[2], Color::green());
    EXPECT_EQ(plane->prevBottomColor, Color::green());
}

TEST_F(SceneEffectsTest, SpritePropertyAnimatorLeavesTheFrameAloneAtMinusOne) {
    GameObject* go = GameObject::Create("Sprite");
    auto* sprite = go->AddComponent<Sprite>();
    auto* animator = go->AddComponent<SpritePropertyAnimator>();
    animator->color = Color::red();
    Step(3);
    EXPECT_EQ(sprite->color(), Color::red());
    // The object has a sprite but no animated sprite added to it, so a log entry with this word
    // would mean the animator had tried to set a frame.
    for (const LogEntry& e : Debug::Captured())
        EXPECT_EQ(e.message.find("animatedSprite"), std::string::npos);
}

}  // namespace
