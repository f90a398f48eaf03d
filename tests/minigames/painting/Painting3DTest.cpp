/*
 * Drives painting on a mesh from world points and from simulated touches down to the texels of the
 * drawn texture. Painting3D turns a world point into a texel through the camera and its own
 * collider and queues line and image requests on the NativeTextureDrawer of the same object, which
 * draws them into its target later in the frame; LineDrawing feeds it from the pointer. The target
 * replaces the shown picture only on the second frame, so tests that draw step twice before they
 * look at the queues. Clearing or freezing the queues is what lets a test see one request at a
 * time.
 */
#include "minigames/painting/Painting3D.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/GameClasses.h"
#include "minigames/painting/LineDrawing.h"
#include "minigames/painting/NativeTextureDrawer.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"
#include "toolkit/input/InputDetectorBehaviour.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// A 2 x 2 quad at the origin facing a camera 5 units in front of it; its material
// shows a 64 x 32 picture, so world (x, y) lies over texel ((x + 1) / 2 * 64, (y + 1) / 2 * 32).
class Painting3DTest : public WorldTest {
protected:
    void SetUp() override {
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
        engine::GameObject* camObj = engine::GameObject::Create("Main Camera");
        camObj->SetTag("MainCamera");
        camera = camObj->AddComponent<engine::Camera>();
        camObj->transform()->SetPosition(Vector3(0, 0, -5));

        canvas = engine::CreatePrimitive(engine::PrimitiveType::Quad, Color::white(), "Canvas");
        canvas->transform()->SetLocalScale(Vector3(2, 2, 1));
        canvas->AddComponent<engine::MeshCollider>()->SetSharedMesh(
            canvas->GetComponent<engine::MeshFilter>()->sharedMesh());
        picture = engine::Texture2D::Create(64, 32, engine::TextureFormat::RGBA32, false);
        // The gradient gives each texel its own colour, so a shifted or flipped copy of the
        // picture would not compare equal.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) picture->SetPixel(x, y, Color(x / 63.0f, y / 31.0f, 0.5f, 1));
        picture->Apply();
        renderer = canvas->GetComponent<engine::MeshRenderer>();
        renderer->sharedMaterial()->SetMainTexture(picture);
        drawer = canvas->AddComponent<NativeTextureDrawer>();
        painting = canvas->AddComponent<Painting3D>();
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    engine::Texture2DPtr picture;
    NativeTextureDrawer* drawer = nullptr;
    Painting3D* painting = nullptr;
};

TEST_F(Painting3DTest, WorldPointToTexelThroughTheCameraAndTheOwnCollider) {
    Step(1);
    struct Case {
        Vector3 world;
        Vector2 texel;
    };
    // (-0.5, 0.5) gives 0.5 / 2 * 64 = 16 and 1.5 / 2 * 32 = 24. The point (0, 0, -4) floats in
    // front of the quad, on the line from the camera through its centre, so it lands on the centre
    // texel too.
    for (const Case& c : {Case{{0, 0, 0}, {32, 16}}, Case{{-0.5f, 0.5f, 0}, {16, 24}},
                          Case{{0.75f, -0.75f, 0}, {56, 4}}, Case{{0, 0, -4}, {32, 16}}}) {
        Vector3 texel;
        ASSERT_TRUE(painting->GetTexelFromWorldPoint(c.world, texel));
        EXPECT_NEAR(texel.x, c.texel.x, 1e-3f);
        EXPECT_NEAR(texel.y, c.texel.y, 1e-3f);
        EXPECT_EQ(texel.z, 0.0f);
    }
    Vector3 texel;
    // The quad ends at x = 1, so the ray through x = 3 hits nothing and the call returns false.
    EXPECT_FALSE(painting->GetTexelFromWorldPoint(Vector3(3, 0, 0), texel));
}

TEST_F(Painting3DTest, TakesOverThePictureOneFrameLaterWithoutShowingTheClearColour) {
    Step(1);
    // Frame 1: the replacement is pending, the old picture still shows.
    EXPECT_EQ(painting->switchToNativeTextureFor, picture);
    // The picture stays on the material for this frame; swapping now would show the target before
    // the copy is in it.
    EXPECT_EQ(renderer->material()->mainTexture(), picture);
    Step(1);
    engine::Texture2DPtr target = drawer->GetTexture();
    ASSERT_TRUE(target);
    EXPECT_EQ(renderer->material()->mainTexture(), target);
    EXPECT_EQ(target->width(), 64);
    EXPECT_EQ(target->height(), 32);
    // The target holds the copy, not the green clear colour.
    EXPECT_EQ(target->GetPixels32(), picture->GetPixels32());
    EXPECT_FALSE(painting->switchToNativeTextureFor);
}

TEST_F(Painting3DTest, StrokesStartAfreshAfterLeavingTheMesh) {
    Step(2);
    drawer->lineQueue.clear();
    painting->linePixelInterval = 3;
    // MoveTo sets the start and queues nothing; LineTo queues one line from there and returns
    // whether the point hit the mesh.
    painting->MoveTo(Vector3(-0.5f, 0, 0));
    EXPECT_TRUE(painting->LineTo(Vector3(0, 0, 0)));
    ASSERT_EQ(drawer->lineQueue.size(), 1u);
    EXPECT_EQ(drawer->linePixelInterval, 3);
    EXPECT_FALSE(painting->LineTo(Vector3(5, 0, 0)));
    EXPECT_TRUE(painting->lastLinePointOutside);
    // The stroke has left the mesh, so the old end point is no longer a start. Joining (0, 0) to
    // here would paint a line the finger never drew on the mesh.
    EXPECT_TRUE(painting->LineTo(Vector3(0.5f, 0, 0)));
    ASSERT_EQ(drawer->lineQueue.size(), 2u);
    // A zero-length line where the finger came back (the 1 x 1 stamp moves both ends alike).
    EXPECT_EQ(drawer->lineQueue.back().start, drawer->lineQueue.back().end);
    // A restore stamp with imageRestore sits on the point whatever came before.
    painting->RestoreLineTo(Vector3(-0.5f, 0, 0), true);
    EXPECT_TRUE(drawer->lineQueue.back().restore);
    EXPECT_EQ(drawer->lineQueue.back().start, drawer->lineQueue.back().end);
}

TEST_F(Painting3DTest, CentredImagesAndTheirKinds) {
    Step(2);
    auto image = engine::Texture2D::Create(64, 32);
    drawer->imageQueue.clear();
    painting->ImageAt(image, Vector3(0, 0, 0), false, true);
    ASSERT_EQ(drawer->imageQueue.size(), 1u);
    // The image is as large as the target, so centring it on texel (32, 16) takes off half of 64 x
    // 32 and gives (0, 0).
    EXPECT_EQ(drawer->imageQueue.back().position, Vector2(0, 0));
    painting->ImageAtTexel(image, Vector3(100, 100, 0), true);
    EXPECT_TRUE(drawer->imageQueue.back().cutout);
    // The type of the third argument picks the overload: a bool asks for a cut-out, a colour for a
    // multiplied image.
    painting->ImageAtTexel(image, Vector3(1, 2, 0), Color::red());
    EXPECT_TRUE(drawer->imageQueue.back().useMultiplyColor);
    EXPECT_FALSE(drawer->imageQueue.back().drawOnEmpty);
    painting->ImageAt(image, Vector3(9, 9, 0));
    EXPECT_EQ(drawer->imageQueue.size(), 3u) << "a miss queues nothing";
}

TEST_F(Painting3DTest, LineDrawingPaintsACopyAndDeliversEachTouchOnce) {
    canvas->AddComponent<InputDetectorBehaviour>();
    auto* lines = canvas->AddComponent<LineDrawing>();
    lines->texture = picture;
    auto brush = engine::Texture2D::Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) brush->SetPixel(x, y, Color::red());
    painting->stamp = brush;
    painting->drawOnEmpty = painting->modifyAlpha = true;
    Step(1);
    auto* detector = canvas->GetComponent<InputDetectorBehaviour>();
    // A second entry would deliver each touch twice.
    EXPECT_EQ(detector->listenerTable().size(), 1u) << "its own object only";
    EXPECT_NE(renderer->material()->mainTexture(), picture) << "paints on a copy";
    Step(1);

    engine::InputInjector::MouseMove(Vector2(camera->WorldToScreenPoint(Vector3(-0.5f, 0, 0))));
    engine::InputInjector::MouseButton(0, true);
    Step(1);
    EXPECT_TRUE(lines->drawing);
    engine::InputInjector::MouseMove(Vector2(camera->WorldToScreenPoint(Vector3(0.5f, 0, 0))));
    // A copy of the pixels, taken after the press and before the drag, since the drawer paints
    // into this same texture.
    const auto before = drawer->GetTexture()->GetPixels32();
    Step(1);
    EXPECT_TRUE(drawer->lineQueue.empty()) << "drawn in the frame's post-render";
    EXPECT_NE(drawer->GetTexture()->GetPixels32(), before) << "the stroke reached the target";
    engine::InputInjector::MouseButton(0, false);
    Step(1);
    EXPECT_FALSE(lines->drawing);
}

TEST_F(Painting3DTest, RainbowColoursTurnOnceASecond) {
    auto* lines = canvas->AddComponent<LineDrawing>();
    lines->rainbowPercentage = 0.98f;
    Color a, b;
    // a takes the hue before the step and b the one after it. 0.98 + 0.05 = 1.03 wraps to 0.03,
    // and times 360 that is 352.8 and 10.8 degrees. Blue is then 7.2 / 60 = 0.12 and green 10.8 /
    // 60 = 0.18.
    lines->GetRainbowColors(a, b, 0.05f);
    EXPECT_NEAR(lines->rainbowPercentage, 0.03f, 1e-5f);
    // Hue 352.8 is red with a little blue; hue 10.8 red with a little green.
    EXPECT_NEAR(a.r, 1.0f, 1e-4f);
    EXPECT_NEAR(a.b, 0.12f, 1.0f / 255);  // the model gives whole bytes
    EXPECT_NEAR(b.r, 1.0f, 1e-4f);
    EXPECT_NEAR(b.g, 0.18f, 1.0f / 255);
}

}  // namespace

namespace {

struct ModeCase {
    const char* name;
    LineDrawing::InputMode input;
    LineDrawing::LineDrawMode draw;
    // image tells which queue must fill; cutout counts only for images, restore and colours only
    // for lines.
    bool image, cutout, restore, colours;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

// Painting3DTest is a test class already, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LineDrawingModeTest : public Painting3DTest, public ::testing::WithParamInterface<ModeCase> {};

// While the finger is down each frame queues what the mode draws under it.
TEST_P(LineDrawingModeTest, EachFrameQueuesTheModesRequest) {
    const ModeCase& c = GetParam();
    auto* lines = canvas->AddComponent<LineDrawing>();
    lines->texture = picture;
    lines->inputMode = c.input;
    lines->drawMode = c.draw;
    lines->drawingImage = engine::Texture2D::Create(8, 4);
    Step(2);
    drawer->SetEnabled(false);  // the queues keep what the frame asked for
    drawer->lineQueue.clear();
    drawer->imageQueue.clear();
    engine::InputInjector::MouseMove(Vector2(camera->WorldToScreenPoint(Vector3(0, 0, 0))));
    // The handler is called directly, so no detector or mouse button is needed; the pointer
    // position set above says where to draw.
    lines->OnTouch(engine::Value());
    Step(1);
    if (c.image) {
        ASSERT_EQ(drawer->imageQueue.size(), 1u);
        // (32, 16) less half of the 8 x 4 image is (28, 14).
        EXPECT_EQ(drawer->imageQueue.back().position, Vector2(28, 14)) << "centred on texel (32, 16)";
        EXPECT_EQ(drawer->imageQueue.back().cutout, c.cutout);
        EXPECT_TRUE(drawer->lineQueue.empty());
    } else {
        ASSERT_EQ(drawer->lineQueue.size(), 1u);
        EXPECT_EQ(drawer->lineQueue.back().restore, c.restore);
        EXPECT_EQ(drawer->lineQueue.back().useMultiplyColor, c.colours);
        EXPECT_TRUE(drawer->imageQueue.empty());
    }
    lines->OnTouchReleaseAnywhere(engine::Value());
    // Emptied after the release, so anything found after the next frame must have been queued
    // without a finger down.
    drawer->lineQueue.clear();
    drawer->imageQueue.clear();
    Step(1);
    EXPECT_TRUE(drawer->lineQueue.empty() && drawer->imageQueue.empty()) << "nothing once the finger is up";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LineDrawingModeTest,
    ::testing::Values(ModeCase{"Image", LineDrawing::InputMode::DrawImage, LineDrawing::LineDrawMode::Normal,
                               true, false, false, false},
                      ModeCase{"ImageAlpha", LineDrawing::InputMode::DrawImageAlpha,
                               LineDrawing::LineDrawMode::Normal, true, true, false, false},
                      ModeCase{"Restore", LineDrawing::InputMode::DrawLine,
                               LineDrawing::LineDrawMode::Restore, false, false, true, false},
                      ModeCase{"Rainbow", LineDrawing::InputMode::DrawLine,
                               LineDrawing::LineDrawMode::Rainbow, false, false, false, true},
                      ModeCase{"Normal", LineDrawing::InputMode::DrawLine, LineDrawing::LineDrawMode::Normal,
                               false, false, false, false}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

}  // namespace
