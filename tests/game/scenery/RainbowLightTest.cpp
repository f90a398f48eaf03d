/*
 * Checks how a light's hue is derived from its id and the running time, and how that colour
 * reaches the vertices of its mesh. Light makes a cube with the component and sets its fields
 * before the first step, so that the start already works with them. One step is 0.02 s, which at
 * 360 degrees per second turns the hue by 7.2 degrees.
 */
#include "game/scenery/RainbowLight.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Primitives.h"
#include "game/GameClasses.h"
#include "game/scenery/HSBColorModel.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

class RainbowLightTest : public WorldTest {
protected:
    RainbowLightTest() { RegisterGameClasses(); }
    RainbowLight* Light(float id, float hue = 0, float huePerSecond = 360) {
        GameObject* o = CreatePrimitive(PrimitiveType::Cube, Color(1, 1, 1), "Light");
        auto* light = o->AddComponent<RainbowLight>();
        light->meshFilter = o->GetComponent<MeshFilter>();
        light->id = id;
        light->hue = hue;
        light->huePerSecond = huePerSecond;
        return light;
    }
};

TEST_F(RainbowLightTest, ConsecutiveIdsAreTwentyDegreesApartAndEveryVertexTakesTheColour) {
    // A speed of 0 leaves only the offset from the id in the hue, 20 degrees times the id.
    RainbowLight* a = Light(0, 0, 0);
    RainbowLight* b = Light(1, 0, 0);
    RainbowLight* c = Light(19, 0, 0);  // 380 degrees: wraps to 20
    Step();
    EXPECT_FLOAT_EQ(a->hue, 0);
    EXPECT_FLOAT_EQ(b->hue, 20);
    EXPECT_FLOAT_EQ(c->hue, 20);
    ASSERT_GT(a->verticeCount, 0);
    EXPECT_NE(a->mesh, nullptr);
    EXPECT_NE(a->mesh, b->mesh) << "each light colours its own copy";
    const auto& colours = b->mesh->colors();
    ASSERT_EQ(static_cast<int>(colours.size()), b->verticeCount);
    const Color expected = HSBColorModel::FromAhsb(255, 20, 1, 0.5f);
    for (const Color& col : colours) EXPECT_EQ(col, expected);
}

TEST_F(RainbowLightTest, HuePassesOnceThroughTheCircleASecond) {
    RainbowLight* light = Light(0);
    Step();  // start and a first frame
    const float first = light->hue;
    // 25 steps of 0.02 s at 360 degrees per second add 180; no wrap is due yet because the first
    // hue is still far below 180.
    Step(25);  // half a second
    EXPECT_NEAR(light->hue, first + 180, 1e-2f);
    Step(25);
    EXPECT_NEAR(light->hue, first, 1e-2f) << "wrapped at 360";
}

// A light nobody sees keeps its last colours; the frame it comes into view it shows the
// colour of that frame, as a light filled every frame would.
TEST_F(RainbowLightTest, AHiddenLightShowsTheCurrentColourWhenItComesIntoView) {
    GameObject::Create("Cam")->AddComponent<Camera>();
    RainbowLight* light = Light(0);
    light->transform()->SetPosition({0, 0, -20});  // behind the camera
    Step(2);
    ASSERT_FALSE(light->GetComponent<Renderer>()->isVisible());
    // The mesh's change count shows whether the colours were written again, which comparing
    // colours could not tell if the same ones were written.
    const uint64_t change = light->mesh->changeCount();
    Step(3);
    EXPECT_EQ(light->mesh->changeCount(), change) << "not refilled while unseen";
    light->transform()->SetPosition({0, 0, 10});
    Step();
    ASSERT_TRUE(light->GetComponent<Renderer>()->isVisible());
    EXPECT_EQ(light->color, HSBColorModel::FromAhsb(255, light->hue, 1, 0.5f)) << "the colour of this frame";
    for (const Color& col : light->mesh->colors()) EXPECT_EQ(col, light->color);
    Step();
    for (const Color& col : light->mesh->colors()) EXPECT_EQ(col, light->color) << "and every frame it is seen";
}

TEST_F(RainbowLightTest, NegativeIdsAndSpeedsStayInsideTheColourCircle) {
    // The id alone would give -20 degrees, which belongs at 340, and five steps at -360 per second
    // take off up to 36 more. The range is half open: 0 is allowed, 360 is not.
    RainbowLight* light = Light(-1, 0, -360);
    Step(5);
    EXPECT_GE(light->hue, 0);
    EXPECT_LT(light->hue, 360);
}

}  // namespace
