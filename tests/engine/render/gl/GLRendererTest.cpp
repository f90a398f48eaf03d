/*
 * Renders small scenes into a hidden GL window and compares the pixels read back with colours
 * worked out by hand. A test builds cameras and objects, calls the fixture's frame helper and
 * samples single pixels. Stepping the world reaches the renderer through a draw hook, so rendering
 * happens in the middle of a frame that the renderer has already begun. World, window, renderer
 * and the last image are shared fixture state, built anew for each test. Several tests draw more
 * than once, to show that textures, meshes, uniforms and contexts follow changes made between
 * frames.
 */
#include "engine/render/gl/GLRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLWindow.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
namespace {

// Both sizes divide evenly by 2, 4 and 8, so halves and quarters of the screen end on whole
// pixels: a half-width viewport ends at x = 16.
constexpr int kW = 32, kH = 32;

// Channels are int, not bytes, so that EXPECT_NEAR can take differences below zero.
struct Pixel {
    int r, g, b;
};

// Owns everything a frame needs. A fatal failure in SetUp skips the test body but still runs
// TearDown, where resetting a null pointer does nothing.
class GLRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument, 0, leaves a value that is already in the environment alone, so
        // another driver can be chosen from outside. It has to be set before the window is
        // created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        world_ = std::make_unique<World>();
        RegisterRenderClasses();
        // Window, screen and frame share one size, so screen coordinates computed by a camera can
        // be used directly as pixel positions.
        Screen::SetResolution(kW, kH);
        std::string error;
        GLWindow::Options o;
        o.width = kW;
        o.height = kH;
        o.visible = false;
        window_ = GLWindow::Create(o, &error);
        ASSERT_TRUE(window_) << error;
        renderer_ = GLRenderer::Create(&error);
        ASSERT_TRUE(renderer_) << error;
        // The hook captures the fixture and reads renderer_ on each call, so a test may replace
        // the renderer without installing the hook again. It must not run while renderer_ is null.
        world_->System<RenderSystem>().SetDrawHook([this](Camera& c) { renderer_->DrawCamera(c); });
    }
    // The renderer goes before the window because its GL objects belong to the window's context.
    void TearDown() override {
        renderer_.reset();
        window_.reset();
        world_.reset();
    }

    // Draws one image and keeps a copy of it. The step must lie between BeginFrame and EndFrame,
    // because it is the step that calls the draw hook. It also moves time on by 1/60 s, so
    // anything animated changes from frame to frame.
    void Frame() {
        renderer_->BeginFrame(kW, kH);
        world_->Step(1.0f / 60.0f);
        renderer_->EndFrame();
        pixels_ = renderer_->ReadPixels();
    }
    // x, y from the bottom left, as GL and the engine's screen count.
    Pixel At(int x, int y) const {
        // Four bytes per pixel, kW pixels per row: At(4, 16) starts at byte (16 * 32 + 4) * 4 =
        // 2064. There is no range check, so x and y must be 0 to 31 and a frame must have been
        // drawn before.
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kW + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // The tolerance of 1 absorbs rounding: a channel of 0.5 is 127.5 and may be stored as 127 or
    // 128.
    static void ExpectNear(Pixel got, Pixel want, const char* where) {
        EXPECT_NEAR(got.r, want.r, 1) << where;
        EXPECT_NEAR(got.g, want.g, 1) << where;
        EXPECT_NEAR(got.b, want.b, 1) << where;
    }

    // Looks along +Z from z = -5; the unit quad at the origin fills the screen.
    Camera* Ortho(const Color& background = Color::black()) {
        GameObject* go = GameObject::Create("Camera");
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = true;
        // This is half the view height: 0.5 shows y from -0.5 to 0.5, and the square screen gives
        // the same range in x.
        cam->orthographicSize = 0.5f;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        go->transform()->SetPosition({0, 0, -5});
        return cam;
    }
    GameObject* Quad(MaterialPtr m, const Vector3& at = Vector3(0)) {
        GameObject* go = CreatePrimitive(PrimitiveType::Quad, std::move(m));
        go->transform()->SetPosition(at);
        return go;
    }
    // Each call makes a new material, so changing one test object's colour later does not touch
    // another's.
    static MaterialPtr Colored(const char* shader, const Color& c) {
        auto m = Material::Create(shader);
        m->SetColor(c);
        return m;
    }

    std::unique_ptr<World> world_;
    std::unique_ptr<GLWindow> window_;
    std::unique_ptr<GLRenderer> renderer_;
    // RGBA bytes of the last Frame(), bottom row first. The next Frame() overwrites them, so a
    // test that compares two images has to copy the first.
    std::vector<uint8_t> pixels_;
};

// The two halves meet at x = 16, and both samples lie well away from that edge. The overlay covers
// the whole screen and draws last, so its green background would show at both samples if it
// cleared colour too.
TEST_F(GLRendererTest, CamerasClearTheirViewportInDepthOrder) {
    Camera* left = Ortho(Color::red());
    left->rect = {0, 0, 0.5f, 1};
    Camera* right = Ortho(Color::blue());
    right->rect = {0.5f, 0, 0.5f, 1};
    right->depth = 1;
    // A later camera that clears depth only keeps the colours below it.
    Camera* overlay = Ortho(Color::green());
    overlay->clearFlags = CameraClearFlags::Depth;
    overlay->depth = 2;
    Frame();
    ExpectNear(At(4, 16), {255, 0, 0}, "left half");
    ExpectNear(At(28, 16), {0, 0, 255}, "right half");
}

TEST_F(GLRendererTest, TextureKeepsItsOrientationOffsetAndScale) {
    Ortho();
    auto tex = Texture2D::Create(2, 2, TextureFormat::RGBA32, false);
    // Point sampling keeps the four texels as flat 16 x 16 pixel blocks. With smoothing, the
    // colours would mix between texel centres.
    tex->filterMode = FilterMode::Point;
    // Row 0 is the bottom row.
    tex->SetPixels32({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
    tex->Apply();
    auto m = Material::Create("Unlit/Texture");
    m->SetMainTexture(tex);
    Quad(m);
    Frame();
    ExpectNear(At(8, 8), {255, 0, 0}, "bottom left");
    ExpectNear(At(24, 8), {0, 255, 0}, "bottom right");
    ExpectNear(At(8, 24), {0, 0, 255}, "top left");
    ExpectNear(At(24, 24), {255, 255, 255}, "top right");

    // Only the right column: u' = u * 0.5 + 0.5.
    m->SetMainTextureScale({0.5f, 1});
    // At x = 4 the pixel centre has u = 4.5 / 32 = 0.14, which becomes 0.57 and so falls into the
    // right column.
    m->SetMainTextureOffset({0.5f, 0});
    Frame();
    ExpectNear(At(4, 8), {0, 255, 0}, "bottom left after offset");
    ExpectNear(At(4, 24), {255, 255, 255}, "top left after offset");
}

// The frame between SetPixel and Apply is the point of this test: drawing alone must not upload
// edited pixels, even though the texture is in use.
TEST_F(GLRendererTest, PixelChangesShowAfterApplyOnly) {
    Ortho();
    auto tex = Texture2D::Create(1, 1, TextureFormat::RGBA32, false);
    tex->SetPixel(0, 0, Color::red());
    tex->Apply();
    auto m = Material::Create("Unlit/Texture");
    m->SetMainTexture(tex);
    Quad(m);
    Frame();
    ExpectNear(At(16, 16), {255, 0, 0}, "first upload");
    tex->SetPixel(0, 0, Color::blue());
    Frame();
    ExpectNear(At(16, 16), {255, 0, 0}, "before Apply");
    tex->Apply();
    Frame();
    ExpectNear(At(16, 16), {0, 0, 255}, "after Apply");
}

TEST_F(GLRendererTest, VertexColoursTimesMaterialColour) {
    Ortho();
    auto m = Colored("Sprites/Default", Color(1, 0.5f, 1, 1));
    GameObject* q = Quad(m);
    MeshPtr mesh = q->GetComponent<MeshFilter>()->mesh();  // own copy
    // One colour for each of the quad's four vertices. Times the material this gives (0.5, 0.5,
    // 1), hence 128, 128, 255. The second set gives (0, 0.5, 0).
    mesh->SetColors(std::vector<Color>(4, Color(0.5f, 1, 1, 1)));
    Frame();
    ExpectNear(At(16, 16), {128, 128, 255}, "centre");
    // A changed mesh is uploaded again.
    mesh->SetColors(std::vector<Color>(4, Color(0, 1, 0, 1)));
    Frame();
    ExpectNear(At(16, 16), {0, 128, 0}, "after the mesh changed");
}

TEST_F(GLRendererTest, TransparentRenderersBlendBackToFront) {
    Ortho();
    // The near one is made first: drawing in creation order would put blue on top.
    Quad(Colored("Sprites/Default", Color(1, 0, 0, 0.5f)), {0, 0, 0});
    Quad(Colored("Sprites/Default", Color(0, 0, 1, 0.5f)), {0, 0, 1});
    Frame();
    // Blue at half alpha over black gives (0, 0, 128), then red at half alpha over that gives
    // (128, 0, 64). The wrong order would give (64, 0, 128).
    ExpectNear(At(16, 16), {128, 0, 64}, "red over blue over black");
}

TEST_F(GLRendererTest, CullingMaskSelectsLayers) {
    Camera* cam = Ortho();
    GameObject* q = Quad(Colored("Unlit/Color", Color::green()));
    q->SetLayer(8);
    // Bit n of the mask stands for layer n. This mask has every bit but 8 set, and the later one
    // has only bit 8, so the two frames test both sides of the same bit.
    cam->cullingMask = ~(1 << 8);
    Frame();
    ExpectNear(At(16, 16), {0, 0, 0}, "layer masked out");
    cam->cullingMask = 1 << 8;
    Frame();
    ExpectNear(At(16, 16), {0, 255, 0}, "layer in the mask");
}

TEST_F(GLRendererTest, PerspectiveKeepsRightAndUpOnScreen) {
    GameObject* camObject = GameObject::Create("Camera");
    auto* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    GameObject* right = CreatePrimitive(PrimitiveType::Cube, Colored("Unlit/Color", Color::red()));
    right->transform()->SetPosition({2, 0, 6});
    GameObject* up = CreatePrimitive(PrimitiveType::Cube, Colored("Unlit/Color", Color::green()));
    up->transform()->SetPosition({0, 2, 6});
    Frame();
    // The camera computes where the cube centres should appear, which ties its projection to the
    // one the renderer uses and keeps the test free of any assumed field of view.
    Vector3 r = cam->WorldToScreenPoint({2, 0, 6});
    Vector3 u = cam->WorldToScreenPoint({0, 2, 6});
    // Without these two checks, a mirror error shared by the camera's maths and the drawing would
    // go unnoticed, because the samples below would still agree.
    EXPECT_GT(r.x, kW / 2);
    EXPECT_GT(u.y, kH / 2);
    ExpectNear(At(static_cast<int>(r.x), static_cast<int>(r.y)), {255, 0, 0}, "+X is on the right");
    ExpectNear(At(static_cast<int>(u.x), static_cast<int>(u.y)), {0, 255, 0}, "+Y is at the top");
    ExpectNear(At(kW - 1 - static_cast<int>(r.x), static_cast<int>(r.y)), {0, 0, 0},
               "nothing mirrored on the left");
}

TEST_F(GLRendererTest, BackFacesAreCulled) {
    Ortho();
    GameObject* q = Quad(Colored("Unlit/Color", Color::green()));
    // A half turn around Y leaves the quad covering the same part of the screen, so a black centre
    // means it was culled and not that it moved out of view.
    q->transform()->SetEulerAngles({0, 180, 0});  // now facing away from the camera
    Frame();
    ExpectNear(At(16, 16), {0, 0, 0}, "back face");
}

TEST_F(GLRendererTest, UnknownShaderDrawsTheUnlitColourFallback) {
    Ortho();
    Quad(Colored("No/Such Shader", Color(0, 1, 1, 1)));
    Frame();
    // The second frame checks that the fallback still works once the unknown name has been met
    // before.
    Frame();
    ExpectNear(At(16, 16), {0, 255, 255}, "fallback colour");
}

TEST_F(GLRendererTest, LinesAreStripsWithTheirColours) {
    Ortho();
    GameObject* go = GameObject::Create("Line");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetSharedMaterial(Material::Create("Sprites/Default"));
    // The ends lie outside the visible range of -0.5 to 0.5, so the line crosses the whole screen.
    line->SetPositions({{-1, 0, 0}, {1, 0, 0}});
    // A width of 0.25 in a view one unit high is 8 of 32 pixels, rows 12 to 19 around the middle.
    // Row 16 is inside and row 28 outside.
    line->SetWidth(0.25f, 0.25f);
    line->SetColors(Color::green(), Color::green());
    Frame();
    ExpectNear(At(16, 16), {0, 255, 0}, "on the line");
    ExpectNear(At(16, 28), {0, 0, 0}, "above the line");
}

TEST_F(GLRendererTest, ParticlesAreQuadsFacingTheCamera) {
    // Looking along +X: a particle quad must still face the camera.
    Camera* cam = Ortho();
    cam->transform()->SetPosition({-5, 0, 0});
    cam->transform()->SetEulerAngles({0, 90, 0});
    GameObject* go = GameObject::Create("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    // Stopping and clearing leaves the system empty, so the one particle set below is all that can
    // be drawn.
    ps->Stop();
    ps->Clear();
    auto* pr = go->AddComponent<ParticleSystemRenderer>();
    pr->SetSharedMaterial(Material::Create("Sprites/Default"));
    Particle p;
    p.position = {0, 0, 0};
    // Half the view height, so the particle covers pixels 8 to 23 in both directions and (2, 2)
    // stays background. A quad lying flat in the XY plane would be edge-on to this camera and miss
    // the centre.
    p.size = 0.5f;
    p.color = Color::red();
    // Far longer than the 1/60 s step, which would otherwise age the particle away before it is
    // drawn.
    p.startLifetime = p.remainingLifetime = 100;
    ps->SetParticles({p});
    Frame();
    ExpectNear(At(16, 16), {255, 0, 0}, "particle centre");
    ExpectNear(At(2, 2), {0, 0, 0}, "outside the particle");
}

// Builds a draw item for a rectangle in screen pixels, counted from the bottom left.
UIDrawItem UIQuad(const Rect& r, const Color& c) {
    UIDrawItem item;
    item.color = c;
    // Corners run bottom left, top left, top right, bottom right. The uv list must keep the same
    // order, or the texture would be twisted.
    item.screen = {Vector2(r.xMin(), r.yMin()), Vector2(r.xMin(), r.yMax()), Vector2(r.xMax(), r.yMax()),
                   Vector2(r.xMax(), r.yMin())};
    item.uv = {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
    item.screenRect = r;
    return item;
}

TEST_F(GLRendererTest, CanvasesDrawOverTheScene) {
    Camera* left = Ortho(Color::black());
    left->rect = {0, 0, 0.5f, 1};
    Camera* right = Ortho(Color::black());
    right->rect = {0.5f, 0, 0.5f, 1};
    right->depth = 1;
    Quad(Colored("Unlit/Color", Color::blue()));
    // The lambda captures a local by reference, so frames may be drawn with it only while this
    // test body runs.
    renderer_->SetUIDrawLists([&] {
        std::vector<UICanvasDrawList> lists(2);
        // Seen through the left camera: clipped to its half although it spans the screen.
        lists[0].camera = Ref<Camera>(left);
        lists[0].renderMode = RenderMode::ScreenSpaceCamera;
        lists[0].items = {UIQuad({0, 0, 32, 8}, Color::green())};
        // An overlay: half-transparent red over everything.
        lists[1].items = {UIQuad({0, 24, 32, 8}, Color(1, 0, 0, 0.5f))};
        return lists;
    });
    Frame();
    ExpectNear(At(4, 4), {0, 255, 0}, "camera canvas inside its camera");
    ExpectNear(At(28, 4), {0, 0, 255}, "camera canvas clipped to its camera");
    ExpectNear(At(16, 16), {0, 0, 255}, "scene between the canvases");
    // Half-alpha red over the blue quad gives (128, 0, 128). The overlay covers rows 24 to 31, and
    // the camera canvas rows 0 to 7.
    ExpectNear(At(28, 28), {128, 0, 128}, "overlay blended over the scene");
}

TEST_F(GLRendererTest, SameSceneGivesTheSameImageInANewContext) {
    GameObject* camObject = GameObject::Create("Camera");
    camObject->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    camObject->transform()->SetPosition({0, 2, -4});
    camObject->transform()->LookAt(Vector3(0));
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube, Color(0.8f, 0.3f, 0.2f));
    cube->transform()->SetEulerAngles({10, 30, 0});
    Frame();
    // A copy, because the next Frame() replaces pixels_.
    std::vector<uint8_t> first = pixels_;
    // Only the GL side is torn down, renderer first as in TearDown. The world with its camera,
    // cube and meshes lives on and must be drawable by a renderer that has never seen it.
    renderer_.reset();
    window_.reset();
    std::string error;
    GLWindow::Options o;
    o.width = kW;
    o.height = kH;
    o.visible = false;
    window_ = GLWindow::Create(o, &error);
    ASSERT_TRUE(window_) << error;
    renderer_ = GLRenderer::Create(&error);
    ASSERT_TRUE(renderer_) << error;
    Frame();  // meshes are uploaded again into the new context
    // Compared byte for byte without tolerance. Nothing in the scene moves, so the extra step
    // between the images changes nothing.
    EXPECT_EQ(first, pixels_);
}

TEST_F(GLRendererTest, AShownFrameSizeIsDrawnStraightIntoTheWindowWithTheSamePixels) {
    GameObject* camObject = GameObject::Create("Camera");
    camObject->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    camObject->transform()->SetPosition({0, 2, -4});
    camObject->transform()->LookAt(Vector3(0));
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube, Color(0.8f, 0.3f, 0.2f));
    cube->transform()->SetEulerAngles({10, 30, 0});
    Frame();
    const std::vector<uint8_t> offscreen = pixels_;
    // Presenting makes the window's size known to the renderer, which decides where the next frame
    // is drawn.
    renderer_->Present(kW, kH);
    // The next frame of the window's size goes into its back buffer; screenshots read it
    // there before the swap.
    Frame();
    EXPECT_EQ(offscreen, pixels_);
    window_->SwapBuffers();
    // Another size goes through the off-screen target again.
    Screen::SetResolution(kW / 2, kH / 2);
    // Frame() always uses kW x kH, so the smaller frame is spelled out here. Its image is 16 * 16
    // * 4 = 1024 bytes.
    renderer_->BeginFrame(kW / 2, kH / 2);
    world_->Step(1.0f / 60.0f);
    renderer_->EndFrame();
    EXPECT_EQ(renderer_->width(), kW / 2);
    EXPECT_EQ(renderer_->ReadPixels().size(), static_cast<size_t>(kW / 2) * (kH / 2) * 4);
}

TEST_F(GLRendererTest, UniformsKeptBetweenDrawsFollowEveryMaterialAndItsChanges) {
    Ortho();
    // Two materials of one program in turn, then a change of one between frames, then a
    // material swapped for a new one.
    auto left = Colored("Unlit/Color", Color::red());
    auto right = Colored("Unlit/Color", Color::green());
    GameObject* a = Quad(left, {-0.25f, 0, 0});
    // Half-width quads centred at -0.25 and 0.25 meet at x = 0, so each fills one half of the
    // screen.
    a->transform()->SetLocalScale({0.5f, 1, 1});
    GameObject* b = Quad(right, {0.25f, 0, 0});
    b->transform()->SetLocalScale({0.5f, 1, 1});
    Frame();
    ExpectNear(At(8, 16), {255, 0, 0}, "left");
    ExpectNear(At(24, 16), {0, 255, 0}, "right");
    // Material and program are the same objects as in the last frame and only the value differs,
    // so a renderer that skipped uniforms by comparing identity alone would still show red.
    left->SetColor(Color::blue());
    Frame();
    ExpectNear(At(8, 16), {0, 0, 255}, "left after its change");
    ExpectNear(At(24, 16), {0, 255, 0}, "right unchanged");
    // A new material object with the same look as before keeps drawing right.
    b->GetComponent<MeshRenderer>()->SetSharedMaterial(Colored("Unlit/Color", Color::white()));
    Frame();
    ExpectNear(At(24, 16), {255, 255, 255}, "right with a new material");
}

}  // namespace
}  // namespace engine
