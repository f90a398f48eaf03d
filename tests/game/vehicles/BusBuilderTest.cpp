/*
 * Builds the player's bus inside a scene, the way the game loads it, and checks the finished
 * object rather than its separate components. One test looks up named child parts and the
 * instances they publish; the other holds the lever down on a flat road and then steers. Loading
 * has to go through the helper, which waits until the scene has been built and started. After each
 * test, any logged warning or error counts as a failure.
 */
#include <gtest/gtest.h>

#include "content/Build.h"
#include "content/vehicles/BusBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/vehicles/Bus.h"
#include "game/vehicles/BusBlinker.h"
#include "game/vehicles/Car.h"
#include "minigames/painting/TexturePlane.h"
#include "minigames/seating/Seat.h"
#include "minigames/seating/SeatingCamera.h"
#include "tests/game/vehicles/VehicleTestSupport.h"
#include "tests/testing/WorldFixture.h"

using engine::Vector3;

namespace {

class BusBuilderTest : public WorldTest {
protected:
    void SetUp() override { content::RegisterBuild(); }
    // Builds the bus (and a road under it) as a scene file would: fields set before Awake.
    content::BusParts LoadBusScene(bool withRoad) {
        content::BusParts parts;
        // The builder writes into a local variable captured by reference, so it has to run before
        // this method returns. The two frames stepped below see to that.
        engine::SceneManager::AddToBuild("bustest", [&parts, withRoad] {
            // The road box is 1 high and centred at y -0.5, which puts its top at y 0, the height
            // the driving test expects.
            if (withRoad)
                vehicles_test::StaticBox("Road", Vector3(0, -0.5f, 0), Vector3(400, 1, 400));
            parts = content::BuildPlayerBus("Bus");
        });
        engine::SceneManager::LoadScene("bustest");
        Step(2);  // loaded at the end of the first frame, started in the second
        return parts;
    }
    void TearDown() override {
        // Wiring mistakes may show up as nothing more than a log message, so everything above
        // plain log level fails the test.
        for (const auto& e : engine::Debug::Captured())
            if (e.type != engine::LogType::Log)
                ADD_FAILURE() << e.message;
    }
};

TEST_F(BusBuilderTest, NamedPartsAreWired) {
    content::BusParts parts = LoadBusScene(false);
    // Stops the test here if the scene was never built, since the lines below use the parts
    // directly.
    ASSERT_NE(parts.bus, nullptr);
    engine::Transform* t = parts.root->transform();
    // The paths are looked up from the bus root, so a renamed or re-parented part fails with its
    // path in the message.
    for (const char* path : {"Body", "GroundPoints/RearBottom", "GroundPoints/FrontBottom",
                             "Whiskers/WhiskerCenter", "Inside/Seat0/SeatingPoint", "Inside/SeatingCamera",
                             "Inside/DragArea", "Inside/WalkInSpot", "Lamps/BlinkerLeft", "Lamps/BrakeLight",
                             "Effects/Nitro", "Effects/Pollen", "Effects/ExhaustFumes", "Sounds"})
        EXPECT_NE(t->Find(path), nullptr) << path;
    Step(2);
    EXPECT_EQ(Bus::GetInstance(), parts.bus);
    EXPECT_EQ(parts.bus->GetSeats().size(), 5u);
    EXPECT_EQ(parts.bus->GetSeatingGameWaitSpots().size(), 2u);
    // Seat ids count from zero, so 4 is the last of the five.
    EXPECT_NE(Seat::GetById(4), nullptr);
    EXPECT_EQ(SeatingCamera::GetInstance(), parts.seatingCamera);
    EXPECT_FALSE(parts.seatingCamera->on);
}

// The bus driven by its lever on a flat road: it moves along +Z at road height, turns
// when steered, and its blinker follows the steering.
TEST_F(BusBuilderTest, DrivesOnARoadWithTheLever) {
    content::BusParts parts = LoadBusScene(true);
    ASSERT_NE(parts.bus, nullptr);
    // The throttle is given again before each frame, like a lever held down, for 100 frames or 2
    // s.
    for (int i = 0; i < 100; ++i) {
        parts.bus->Throttle(1.0f);
        Step(1);
    }
    Vector3 p = parts.root->transform()->position();
    EXPECT_NEAR(p.y, 0.0f, 0.02f);
    EXPECT_GT(p.z, 5.0f);
    EXPECT_NEAR(p.x, 0.0f, 0.05f);
    EXPECT_EQ(parts.bus->GetCollisionState(), Bus::CollisionState::None);
    for (int i = 0; i < 50; ++i) {
        parts.bus->Throttle(1.0f);
        // Positive steering is to the right. From a heading along +Z this must turn the forward
        // vector towards +X and light the right blinker, not the left.
        parts.car->steerInput = 1.0f;
        Step(1);
    }
    EXPECT_GT(parts.root->transform()->forward().x, 0.2f);
    EXPECT_TRUE(parts.rightBlinker->blinking);
    EXPECT_FALSE(parts.leftBlinker->blinking);
    EXPECT_NEAR(parts.root->transform()->position().y, 0.0f, 0.02f);
}

}  // namespace
