// The driving scene's patches draw their ground, road and lines as static batches: fewer
// draw calls for the same picture, and nothing left out of a batch while nothing moved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/Build.h"
#include "content/driving/DrivingScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLWindow.h"
#include "game/road/Patch.h"
#include "tests/testing/WorldFixture.h"

namespace {

constexpr int kW = 256, kH = 192;

class StaticPatchGeometryTest : public WorldTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Screen::SetResolution(kW, kH);
        std::string error;
        engine::GLWindow::Options o;
        o.width = kW;
        o.height = kH;
        o.visible = false;
        window_ = engine::GLWindow::Create(o, &error);
        ASSERT_TRUE(window_) << error;
        renderer_ = engine::GLRenderer::Create(&error);
        ASSERT_TRUE(renderer_) << error;
        world.System<engine::RenderSystem>().SetDrawHook(
            [this](engine::Camera& c) { renderer_->DrawCamera(c); });
        content::RegisterBuild();
        engine::SceneManager::LoadScene(content::DrivingScene::kName);
        Step(3);
    }
    void TearDown() override {
        renderer_.reset();
        window_.reset();
    }
    // One frame at a time dt of zero: the picture stays where it is.
    std::vector<uint8_t> Frame() {
        renderer_->BeginFrame(kW, kH);
        world.Step(0.0f);
        renderer_->EndFrame();
        return renderer_->ReadPixels();
    }

    std::unique_ptr<engine::GLWindow> window_;
    std::unique_ptr<engine::GLRenderer> renderer_;
};

TEST_F(StaticPatchGeometryTest, EveryPatchCarriesABatchAndNothingHasLeftIt) {
    int patches = 0, drawn = 0;
    Frame();
    for (Patch* p : engine::FindObjectsOfType<Patch>()) {
        ++patches;
        auto* batch = p->GetComponent<engine::StaticBatch>();
        ASSERT_NE(batch, nullptr) << p->gameObject()->name();
        EXPECT_GT(batch->memberCount(), 0u) << p->gameObject()->name();
        // Batches merge when first drawn; a drawn one keeps every member.
        if (batch->batchedCount() > 0) {
            EXPECT_EQ(batch->batchedCount(), batch->memberCount()) << p->gameObject()->name();
            ++drawn;
        }
    }
    EXPECT_GT(patches, 0);
    EXPECT_GT(drawn, 0);
}

TEST_F(StaticPatchGeometryTest, BatchesCutDrawCallsAndKeepThePicture) {
    const std::vector<uint8_t> batched = Frame();
    const int batchedCalls = renderer_->lastFrameStats().drawCalls;
    for (engine::StaticBatch* b : engine::FindObjectsOfType<engine::StaticBatch>()) b->SetEnabled(false);
    const std::vector<uint8_t> alone = Frame();
    const int aloneCalls = renderer_->lastFrameStats().drawCalls;
    EXPECT_LT(batchedCalls, aloneCalls);
    ASSERT_EQ(batched.size(), alone.size());
    size_t differ = 0;
    for (size_t i = 0; i < batched.size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            if (std::abs(int(batched[i + k]) - int(alone[i + k])) > 2) {
                ++differ;
                break;
            }
    // Merged vertices are the same points up to rounding: at most a few edge pixels.
    EXPECT_LE(differ, batched.size() / 4 / 1000) << differ << " pixels differ";
}

}  // namespace
