/*
 * Checks how a CarBody leans with its car's motion and how it swaps textures and materials. The
 * fixture hangs the body under a car; Start runs the first frame and then switches the car off, so
 * that a test sets speed or steer itself and calls UpdateBody with a fixed time. Materials and
 * textures must be assigned before Start, since the body applies them when it starts. The last
 * test leaves the car running to check that its frame updates reach the body.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/GameClasses.h"
#include "game/flow/SaveGame.h"
#include "game/road/TunnelMarker.h"
#include "game/vehicles/CarBody.h"
#include "tests/game/vehicles/VehicleTestSupport.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"

using engine::Vector3;

namespace {

class CarBodyTest : public WorldTest {
protected:
    void SetUp() override {
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
        rig = vehicles_test::MakeCar(Vector3(0), false);
        rig.car->maxSpeed = 10.0f;
        bodyObject = engine::GameObject::Create("Body", rig.root->transform());
        body = bodyObject->AddComponent<CarBody>();
        body->car = rig.car;
    }
    // Once the car is disabled its own update no longer changes velocity or steer, so the values a
    // test writes are what UpdateBody sees.
    void Start() {
        Step(1);
        rig.car->SetEnabled(false);
        rig.car->throttleFunction = [] { return Car::ThrottleInput::None; };
    }
    vehicles_test::CarRig rig;
    engine::GameObject* bodyObject = nullptr;
    CarBody* body = nullptr;
};

TEST_F(CarBodyTest, SpeedingUpSquatsAndSlowingDownDives) {
    Start();
    // A jump from 0 to 5 between two updates reads as acceleration; a negative angle lifts the
    // nose.
    rig.car->velocity = 5.0f;
    body->UpdateBody(0.02f);
    EXPECT_LT(body->angle, 0.0f);
    EXPECT_GT(bodyObject->transform()->forward().y, 0.0f);  // nose up
    // One second at a steady 5 lets the first pitch fade, so that the positive angle afterwards
    // comes from the stop alone.
    for (int i = 0; i < 50; ++i) body->UpdateBody(0.02f);
    rig.car->velocity = 0.0f;
    body->UpdateBody(0.02f);
    EXPECT_GT(body->angle, 0.0f);
    EXPECT_LT(bodyObject->transform()->forward().y, 0.0f);  // nose down
}

TEST_F(CarBodyTest, ImmediateSpeedChangeDoesNotPitch) {
    Start();
    // Unlike a direct write to velocity, this call tells listeners about the jump, and the body
    // must not take it for acceleration.
    rig.car->ImmediateSetSpeed(8.0f);
    body->UpdateBody(0.02f);
    EXPECT_EQ(body->angle, 0.0f);
    EXPECT_NEAR(bodyObject->transform()->forward().y, 0.0f, 1e-6f);
}

TEST_F(CarBodyTest, RightTurnRaisesTheRightSideAtTheRollRate) {
    Start();
    EXPECT_NEAR(body->maxZAngle, 3.0f * 0.017453292f, 1e-7f);
    rig.car->steer = 1.0f;  // full steering at the start top speed
    for (int i = 0; i < 50; ++i) body->UpdateBody(0.02f);
    // One second at a roll rate of 0.1 would give 0.1 rad, but the limit of 3 degrees, about
    // 0.0524 rad, is lower and wins.
    EXPECT_NEAR(body->steerRoll, std::min(0.1f, 3.0f * 0.017453292f), 1e-4f);
    EXPECT_GT(bodyObject->transform()->right().y, 0.0f);
}

TEST_F(CarBodyTest, NoSteerSpeedMeansNoRollNotNaN) {
    Start();
    // Steer divided by the steer speed would be 0 / 0 here. A NaN would fail the comparison below,
    // as it equals nothing.
    rig.car->steerDegreeSecond = 0.0f;
    rig.car->steer = 0.0f;
    body->UpdateBody(0.02f);
    EXPECT_EQ(body->steerRoll, 0.0f);
}

TEST_F(CarBodyTest, TunnelsSwapTheWindowMaterial) {
    auto normal = engine::Material::Create("Diffuse");
    auto tunnel = engine::Material::Create("Diffuse");
    auto* w = engine::GameObject::Create("Window", bodyObject->transform());
    auto* r = w->AddComponent<engine::MeshRenderer>();
    // The shared material is set and compared, so the checks see the very object that was assigned
    // and not a copy made for the renderer.
    r->SetSharedMaterial(normal);
    body->windowRenderers.push_back(r);
    body->windowsNormalMaterial = normal;
    body->windowsTunnelMaterial = tunnel;
    body->busWindowTexture = engine::Texture2D::Create(2, 2);
    Start();
    EXPECT_TRUE(engine::Debug::Contains("normal"));
    EXPECT_EQ(normal->mainTexture(), body->busWindowTexture);
    // The tunnel events are static and reach every listener; the body must manage without a
    // marker, which is null here.
    TunnelMarker::onTunnelEnter.Raise(nullptr);
    EXPECT_EQ(r->sharedMaterial(), tunnel);
    TunnelMarker::onTunnelExit.Raise(nullptr);
    EXPECT_EQ(r->sharedMaterial(), normal);
}

TEST_F(CarBodyTest, NoWindowsLogsNothingAndIgnoresTunnels) {
    Start();
    EXPECT_FALSE(engine::Debug::Contains("normal"));
    EXPECT_FALSE(engine::Debug::Contains("fliped"));
    // There is nothing to compare afterwards: the test passes if the event does no harm to a body
    // without windows.
    TunnelMarker::onTunnelEnter.Raise(nullptr);
}

TEST_F(CarBodyTest, BusBodyShowsThePaintedTextureAndGivesTheOriginalBack) {
    auto original = engine::Texture2D::Create(4, 4);
    auto painted = engine::Texture2D::Create(4, 4);
    auto material = engine::Material::Create("Diffuse");
    material->SetMainTexture(original);
    body->isBus = true;
    body->bodyMaterial = material;
    SaveGame::SetBusTexture(painted);
    Start();
    EXPECT_EQ(material->mainTexture(), painted);
    // The material is shared and outlives the body, so the painted texture must be taken off again
    // when the body goes. The body pointer is dead from here on.
    engine::DestroyImmediate(bodyObject);
    EXPECT_EQ(material->mainTexture(), original);
}

TEST_F(CarBodyTest, UnpaintedBusKeepsItsTexture) {
    auto original = engine::Texture2D::Create(4, 4);
    auto material = engine::Material::Create("Diffuse");
    material->SetMainTexture(original);
    body->isBus = true;
    body->bodyMaterial = material;
    Start();
    EXPECT_EQ(material->mainTexture(), original);
}

TEST_F(CarBodyTest, BodyFollowsTheCarsFrameUpdates) {
    rig.car->accel = 10.0f;
    Step(1);
    // At an acceleration of 10 the car gains 0.2 per frame, and the body must pitch without a
    // direct call to UpdateBody.
    rig.car->throttleFunction = [] { return Car::ThrottleInput::Forward; };
    Step(5);
    EXPECT_LT(body->angle, 0.0f);
}

}  // namespace
