// Draws the sandbox offscreen through the app and checks the screenshot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/App.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 320, kH = 240;

class SandboxRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("busgame_sandbox_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Rows bottom first, as the engine stores textures.
    std::vector<engine::Color32> Shoot(const std::string& name) {
        const std::string file = (dir_ / name).string();
        EXPECT_EQ(App::Main({"--headless", "--scene", "sandbox", "--seconds", "0.5", "--size", "320x240",
                             "--screenshot", file}),
                  0);
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::World world;  // textures log through the current world's log
        engine::Texture2D tex(2, 2);
        EXPECT_TRUE(tex.LoadImage(bytes)) << file;
        EXPECT_EQ(tex.width(), kW);
        EXPECT_EQ(tex.height(), kH);
        return tex.GetPixels32();
    }
    static engine::Color32 At(const std::vector<engine::Color32>& px, int x, int y) {
        return px[static_cast<size_t>(y) * kW + x];
    }
    static void ExpectNear(engine::Color32 got, int r, int g, int b, const char* where) {
        EXPECT_NEAR(got.r, r, 1) << where;
        EXPECT_NEAR(got.g, g, 1) << where;
        EXPECT_NEAR(got.b, b, 1) << where;
    }
    // Pixels of a colour family in the left and right halves of a band of rows.
    static std::pair<int, int> CountHalves(const std::vector<engine::Color32>& px, int y0, int y1,
                                           bool (*match)(engine::Color32)) {
        int left = 0, right = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kW; ++x)
                if (match(At(px, x, y)))
                    (x < kW / 2 ? left : right)++;
        return {left, right};
    }

    fs::path dir_;
};

TEST_F(SandboxRenderTest, SkyAboveGroundBelowBoxesOnTheirSides) {
    std::vector<engine::Color32> px = Shoot("a.png");
    ASSERT_EQ(px.size(), static_cast<size_t>(kW * kH));
    // The camera's background, (0.45, 0.65, 0.9), at the top.
    ExpectNear(At(px, kW / 2, kH - 2), 115, 166, 229, "sky");
    // The ground, (0.35, 0.6, 0.3), lit from straight above by sin(50) plus 0.2 ambient.
    const float lit = 0.2f + std::sin(50.0f * engine::Mathf::Deg2Rad);
    ExpectNear(At(px, kW / 2, 2), engine::Mathf::RoundToInt(0.35f * lit * 255),
               engine::Mathf::RoundToInt(0.6f * lit * 255), engine::Mathf::RoundToInt(0.3f * lit * 255),
               "ground");
    // The red box stands left of the camera and the blue one right (no mirroring).
    auto red = CountHalves(px, 0, kH, [](engine::Color32 c) { return c.r > 120 && c.g < 60 && c.b < 60; });
    auto blue = CountHalves(px, 0, kH, [](engine::Color32 c) { return c.b > 120 && c.r < 60 && c.g < 100; });
    EXPECT_GT(red.first, 100);
    EXPECT_EQ(red.second, 0);
    EXPECT_GT(blue.second, 100);
    EXPECT_EQ(blue.first, 0);
}

TEST_F(SandboxRenderTest, TwoRunsGiveTheSameImage) {
    std::vector<engine::Color32> a = Shoot("a.png");
    std::vector<engine::Color32> b = Shoot("b.png");
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b);
}

}  // namespace
}  // namespace app
