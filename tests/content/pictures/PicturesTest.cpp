// The pictures drawn in code: the painter's edges and shapes, each control's contrast
// against what lies behind it, and the driving scene's controls carrying them.
#include "content/pictures/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Build.h"
#include "content/pictures/PictureCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/testing/WorldFixture.h"

namespace {

using content::PictureCanvas;
using engine::Color;
using engine::Vector2;

// Relative luminance as WCAG defines it: each channel is made linear, then weighted by how bright
// the eye sees it. The weights add up to 1, so black gives 0 and white gives 1. Alpha is ignored,
// so the result is only meaningful for opaque colours.
float Luminance(const Color& c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// The WCAG contrast ratio. The brighter colour always goes on top, so the order of the arguments
// does not matter. Equal colours give 1, and black against white gives 1.05 / 0.05 = 21.
float Contrast(const Color& a, const Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(PictureCanvasTest, CircleCoversItsInsideWithASoftOnePixelEdge) {
    PictureCanvas c(64, 64);
    // The radius is 16.5 pixels around x = 32. Pixel 48 has its centre at 48.5, which is 16.5
    // away, so the edge runs almost exactly through it.
    c.Fill(content::Circle({0.5f, 0.5f}, 16.5f / 64), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(c.Pixel(32, 32).a, 1.0f);
    EXPECT_FLOAT_EQ(c.Pixel(32, 32).r, 1.0f);
    EXPECT_FLOAT_EQ(c.Pixel(2, 2).a, 0.0f);
    // The pixel whose centre lies on the edge is half covered.
    EXPECT_NEAR(c.Pixel(32 + 16, 32).a, 0.5f, 0.1f);
}

TEST(PictureCanvasTest, PolygonOfEitherWindingFillsItsInsideOnly) {
    // Reversing the corners turns the winding round but leaves the triangle the same, so both
    // passes must give identical results.
    for (bool clockwise : {false, true}) {
        std::vector<Vector2> corners{{0.2f, 0.2f}, {0.8f, 0.2f}, {0.5f, 0.8f}};
        if (clockwise)
            std::reverse(corners.begin(), corners.end());
        PictureCanvas c(50, 50);
        c.Fill(content::Polygon(corners), Color(0, 1, 0, 1));
        // Pixel centres decide: (25, 20) lies at (0.51, 0.41), inside the triangle, while the
        // other two lie at height 0.91, above its tip at 0.8.
        EXPECT_FLOAT_EQ(c.Pixel(25, 20).a, 1.0f) << clockwise;
        EXPECT_FLOAT_EQ(c.Pixel(5, 45).a, 0.0f) << clockwise;
        EXPECT_FLOAT_EQ(c.Pixel(45, 45).a, 0.0f) << clockwise;
    }
}

TEST(PictureCanvasTest, LaterShapesBlendOverEarlierOnesAndShapesPastTheEdgeAreClipped) {
    // Shape coordinates are measured in canvas heights, so this canvas is 2 wide and 1 high. The
    // rectangle centred at (1, 0.5) with half sizes 1 and 0.5 covers all of it.
    PictureCanvas c(20, 10);
    c.Fill(content::RoundRect({1.0f, 0.5f}, {1.0f, 0.5f}, 0.1f), Color(0, 0, 1, 1));
    c.Fill(content::Circle({1.0f, 0.5f}, 5.0f), Color(1, 1, 1, 0.5f));  // far larger than the canvas
    c.Fill(content::Circle({-3.0f, -3.0f}, 0.5f), Color(1, 0, 0, 1));   // wholly outside
    const Color mid = c.Pixel(10, 5);
    // Half-transparent white over blue: red is 0.5 * 1 + 0.5 * 0 = 0.5, and blue is 0.5 * 1 + 0.5
    // * 1 = 1. The opaque ground keeps alpha at 1.
    EXPECT_NEAR(mid.r, 0.5f, 1e-4f);
    EXPECT_NEAR(mid.b, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(mid.a, 1.0f);
    // Reading outside the canvas is allowed and gives a transparent pixel. Column 20 is the first
    // one past the right edge.
    EXPECT_FLOAT_EQ(c.Pixel(-1, 3).a, 0.0f);
    EXPECT_FLOAT_EQ(c.Pixel(20, 3).a, 0.0f);
}

TEST(PictureCanvasTest, ArcKeepsOnlyItsAnglesAndGrownShapesOutline) {
    PictureCanvas c(100, 100);
    // The three pixels checked all lie about 0.3 from the centre, on the ring itself, so only the
    // angle limits can leave two of them empty. Angle 0 points to the right.
    c.Fill(content::Arc({0.5f, 0.5f}, 0.3f, 0.06f, -30, 30), Color(1, 1, 1, 1));
    EXPECT_GT(c.Pixel(80, 50).a, 0.9f) << "at 0 degrees";
    EXPECT_FLOAT_EQ(c.Pixel(20, 50).a, 0.0f) << "at 180 degrees";
    EXPECT_FLOAT_EQ(c.Pixel(50, 80).a, 0.0f) << "at 90 degrees";

    PictureCanvas o(100, 100);
    o.FillOutlined(content::Circle({0.5f, 0.5f}, 0.2f), Color(1, 1, 1, 1), 0.05f, Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(o.Pixel(50, 50).r, 1.0f);
    // This pixel's centre is 0.225 from the middle: beyond the circle's radius of 0.2 but inside
    // the outline, which reaches to 0.25.
    EXPECT_FLOAT_EQ(o.Pixel(50 + 22, 50).r, 0.0f) << "the outline ring";
    EXPECT_FLOAT_EQ(o.Pixel(50 + 22, 50).a, 1.0f);
}

struct PictureCase {
    const char* name;
    // A plain function without arguments, so each picture is only drawn when its own test runs.
    content::pictures::TexturePtr (*make)();
};

// Wiper takes a flag, which the table's function pointer cannot carry, so each state gets its own
// small function.
content::pictures::TexturePtr WiperOn() {
    return content::pictures::Wiper(true);
}
content::pictures::TexturePtr WiperOff() {
    return content::pictures::Wiper(false);
}

class ControlPictureTest : public ::testing::TestWithParam<PictureCase> {};

// What lies behind the controls: the inside view's yellow dashboard, the sky, the road, the grass.
const Color kBackgrounds[] = {Color(246 / 255.0f, 202 / 255.0f, 25 / 255.0f), Color(0.55f, 0.78f, 0.95f),
                              Color(0.38f, 0.38f, 0.42f), Color(0.33f, 0.55f, 0.27f)};

TEST_P(ControlPictureTest, ItsEdgeStandsOutAgainstEveryBackgroundAndItHasAnInside) {
    auto texture = GetParam().make();
    ASSERT_NE(texture, nullptr);
    const int w = texture->width(), h = texture->height();
    // From the first opaque pixel from the left along the middle row, the rim: a dark
    // outline for light backgrounds and a light band for dark ones.
    int x = 0;
    while (x < w && texture->GetPixel(x, h / 2).a <= 0.95f) ++x;
    // This also catches a row without any opaque pixel, where x has run to w and the reads below
    // would start past the edge.
    ASSERT_LT(x, w / 3) << "an opaque rim near the left edge";
    for (const Color& bg : kBackgrounds) {
        float best = 0;
        // The best pixel in a band an eighth of the width counts, not the average: against each
        // background it is enough that one part of the rim, dark or light, reaches 4.5.
        for (int i = x; i < x + w / 8; ++i) best = std::max(best, Contrast(texture->GetPixel(i, h / 2), bg));
        EXPECT_GE(best, 4.5f) << "against " << bg.r << "," << bg.g << "," << bg.b;
    }
    // Inside, a picture with more than one colour (a symbol on a face).
    int colours = 0;
    // No real colour is near -1, so the first pixel always counts as a new colour.
    Color last(-1, -1, -1, -1);
    // The right end mirrors the left margin, which keeps the transparent border out on a picture
    // that is symmetric from side to side.
    for (int i = x; i < w - x; ++i) {
        const Color p = texture->GetPixel(i, h / 2);
        // Each pixel is compared with the last colour counted, not with its neighbour, so small
        // shading is skipped but a slow change counts once it adds up to more than 0.3. A colour
        // that returns counts again: dark, light, dark makes three.
        if (std::fabs(p.r - last.r) + std::fabs(p.g - last.g) + std::fabs(p.b - last.b) > 0.3f) {
            ++colours;
            last = p;
        }
    }
    EXPECT_GE(colours, 3);
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlPictureTest,
                         ::testing::Values(PictureCase{"Brake", &content::pictures::Brake},
                                           PictureCase{"Horn", &content::pictures::Horn},
                                           PictureCase{"CameraSwitch", &content::pictures::CameraSwitch},
                                           PictureCase{"WiperOn", &WiperOn},
                                           PictureCase{"WiperOff", &WiperOff},
                                           PictureCase{"Back", &content::pictures::Back},
                                           PictureCase{"LeverPanel", &content::pictures::LeverPanel},
                                           PictureCase{"PlayButton", &content::pictures::PlayButton}),
                         [](const ::testing::TestParamInfo<PictureCase>& i) {
                             // The names in the table have to stay unique, because they become the
                             // test names.
                             return std::string(i.param.name);
                         });

class DrivingScenePicturesTest : public WorldTest {};

TEST_F(DrivingScenePicturesTest, EveryOnScreenControlShowsAPicture) {
    content::RegisterBuild();
    engine::SceneManager::LoadScene("newdriving3");
    Step(2);
    for (const char* name : {"BrakeButton", "HornCap", "CameraSwitchButton", "WiperOn", "WiperOff",
                             "LeverSlot", "DrivingGameBackButton", "WheelFace"}) {
        engine::GameObject* o = engine::GameObject::Find(name);
        // The assertions stop before a null would be used. The last check only records its
        // failure, so one control without a texture does not hide the others.
        ASSERT_NE(o, nullptr) << name;
        auto* r = o->GetComponent<engine::Renderer>();
        ASSERT_NE(r, nullptr) << name;
        ASSERT_NE(r->sharedMaterial(), nullptr) << name;
        EXPECT_NE(r->sharedMaterial()->mainTexture(), nullptr) << name;
    }
}

}  // namespace
