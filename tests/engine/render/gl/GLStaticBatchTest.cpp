// Static batches through the GL backend: a group is one draw call where its members
// were, culled as a whole; members that leave draw on their own, where they are now.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLWindow.h"

namespace engine {
namespace {

constexpr int kW = 32, kH = 32;

// Prepares a camera, a patch object with its batch and one shared red material, so a test only
// adds tiles, changes something and checks the draw call count together with the picture.
class GLStaticBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        world_ = std::make_unique<World>();
        RegisterRenderClasses();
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
        // The hook runs inside world_->Step, so renderer_ must exist and have begun a frame by
        // then.
        world_->System<RenderSystem>().SetDrawHook([this](Camera& c) { renderer_->DrawCamera(c); });
        // Looks along +Z from z = -5 at a 4 x 4 square around the origin.
        GameObject* go = GameObject::Create("Camera");
        camera_ = go->AddComponent<Camera>();
        camera_->orthographic = true;
        // Half the view height: y runs from -2 to 2, which makes one world unit 8 pixels.
        camera_->orthographicSize = 2;
        camera_->clearFlags = CameraClearFlags::SolidColor;
        camera_->backgroundColor = Color::black();
        go->transform()->SetPosition({0, 0, -5});
        root_ = GameObject::Create("Patch");
        batch_ = root_->AddComponent<StaticBatch>();
        red_ = Material::Create("Unlit/Color");
        red_->SetColor(Color::red());
    }
    // Renderer before window, since its GL objects live in the window's context. Once the world is
    // gone, the plain pointers below must not be used.
    void TearDown() override {
        renderer_.reset();
        window_.reset();
        world_.reset();
    }

    // A unit quad at (x, y), marked static under the patch.
    MeshRenderer* Tile(float x, float y, const MaterialPtr& m) {
        GameObject* g = CreatePrimitive(PrimitiveType::Quad, m, "Tile");
        // The parent is set before the local position, so (x, y) counts from the patch and the
        // tile follows when the patch moves.
        g->transform()->SetParent(root_->transform(), false);
        g->transform()->SetLocalPosition({x, y, 0});
        auto* r = g->GetComponent<MeshRenderer>();
        batch_->Add(r);
        return r;
    }
    // Draws one image, stores it for RedAt and returns how many draw calls that frame took.
    int Frame() {
        renderer_->BeginFrame(kW, kH);
        world_->Step(1.0f / 60.0f);
        renderer_->EndFrame();
        pixels_ = renderer_->ReadPixels();
        return renderer_->lastFrameStats().drawCalls;
    }
    // Red at the screen point of world (x, y)?
    bool RedAt(float x, float y) const {
        // Maps -2..2 to 0..32: x = -1 gives 1 / 4 * 32 = 8 and x = 1 gives 24. A coordinate of 2
        // would already be one pixel past the edge, so stay below it.
        const int px = static_cast<int>((x + 2) / 4 * kW), py = static_cast<int>((y + 2) / 4 * kH);
        const uint8_t* p = &pixels_[(static_cast<size_t>(py) * kW + px) * 4];
        return p[0] > 200 && p[1] < 50 && p[2] < 50;
    }

    std::unique_ptr<World> world_;
    std::unique_ptr<GLWindow> window_;
    std::unique_ptr<GLRenderer> renderer_;
    std::vector<uint8_t> pixels_;
    // Plain pointers to objects made in SetUp; the fixture never deletes them.
    Camera* camera_ = nullptr;
    GameObject* root_ = nullptr;
    StaticBatch* batch_ = nullptr;
    MaterialPtr red_;
};

TEST_F(GLStaticBatchTest, AGroupIsOneDrawCallAndShowsEveryMember) {
    Tile(-1, -1, red_);
    Tile(1, -1, red_);
    Tile(-1, 1, red_);
    EXPECT_EQ(Frame(), 1);
    EXPECT_TRUE(RedAt(-1, -1));
    EXPECT_TRUE(RedAt(1, -1));
    EXPECT_TRUE(RedAt(-1, 1));
    // The fourth corner stays empty, which shows that the merged geometry does not spill beyond
    // its members.
    EXPECT_FALSE(RedAt(1, 1));
}

TEST_F(GLStaticBatchTest, AGroupOutsideTheViewIsNotDrawnAndComesBackWithItsPatch) {
    Tile(-1, -1, red_);
    Tile(1, -1, red_);
    // The view ends at x = 2, so 50 is far outside. The patch is moved before the first frame, so
    // the group also has to appear correctly when it was never visible before.
    root_->transform()->SetPosition({50, 0, 0});
    EXPECT_EQ(Frame(), 0);
    root_->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(Frame(), 1);
    EXPECT_TRUE(RedAt(-1, -1));
    EXPECT_TRUE(RedAt(1, -1));
}

TEST_F(GLStaticBatchTest, AMovedMemberDrawsOnItsOwnWhereItIsNow) {
    Tile(-1, -1, red_);
    MeshRenderer* moving = Tile(1, -1, red_);
    // Lets the batch draw both tiles as a group once, so that the move below is a change to an
    // existing group.
    Frame();
    moving->transform()->SetLocalPosition({1, 1, 0});
    // One call for the group that is left and one for the tile that moved out.
    EXPECT_EQ(Frame(), 2);
    EXPECT_TRUE(RedAt(-1, -1));
    EXPECT_FALSE(RedAt(1, -1));
    EXPECT_TRUE(RedAt(1, 1));
}

TEST_F(GLStaticBatchTest, ADisabledMemberDisappearsFromItsGroup) {
    Tile(-1, -1, red_);
    MeshRenderer* off = Tile(1, -1, red_);
    Frame();
    off->SetEnabled(false);
    // Still one call: the disabled tile neither stays in the group nor draws alone.
    EXPECT_EQ(Frame(), 1);
    EXPECT_TRUE(RedAt(-1, -1));
    EXPECT_FALSE(RedAt(1, -1));
}

TEST_F(GLStaticBatchTest, ADisabledBatchLetsItsMembersDrawAlone) {
    Tile(-1, -1, red_);
    Tile(1, -1, red_);
    Frame();
    batch_->SetEnabled(false);
    // Two calls, one per tile: disabling the batch gives up the saving but not the picture.
    EXPECT_EQ(Frame(), 2);
    EXPECT_TRUE(RedAt(-1, -1));
    EXPECT_TRUE(RedAt(1, -1));
}

TEST_F(GLStaticBatchTest, TheGroupsMaterialChangeShowsAtOnce) {
    Tile(-1, -1, red_);
    Tile(1, -1, red_);
    Frame();
    // Both tiles share this material object, so one change has to recolour the whole group without
    // splitting it.
    red_->SetColor(Color::blue());
    EXPECT_EQ(Frame(), 1);
    EXPECT_FALSE(RedAt(-1, -1));
    // Pixel (8, 8) is the world point (-1, -1), the centre of the first tile; p[2] is its blue
    // channel.
    const uint8_t* p = &pixels_[(static_cast<size_t>(kH / 4) * kW + kW / 4) * 4];
    EXPECT_GT(p[2], 200);
}

}  // namespace
}  // namespace engine
