/*
 * Builds one object holding a camera, an audio listener and a seating camera, and checks that they
 * start switched off, toggle as a pair and stay on the input detector's list of exclusive cameras
 * until the object is destroyed. SetUp makes a new object for each test, and a frame runs before
 * the on/off state or the list is examined.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/GameClasses.h"
#include "minigames/seating/SeatingCamera.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"
#include "toolkit/input/InputDetectorBehaviour.h"

namespace {

class SeatingCameraTest : public WorldTest {
protected:
    void SetUp() override {
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
        object = engine::GameObject::Create("SeatingCamera");
        camera = object->AddComponent<engine::Camera>();
        listener = object->AddComponent<engine::AudioListener>();
        seating = object->AddComponent<SeatingCamera>();
    }
    bool IsExclusive() const {
        // The list holds handles, so each is resolved with Get() and compared by address with the
        // fixture's own camera.
        for (const auto& c : InputDetectorBehaviour::exclusiveCameras())
            if (c.Get() == camera)
                return true;
        return false;
    }
    engine::GameObject* object = nullptr;
    engine::Camera* camera = nullptr;
    engine::AudioListener* listener = nullptr;
    SeatingCamera* seating = nullptr;
};

TEST_F(SeatingCameraTest, StartsOffAsAnExclusiveCamera) {
    // No frame has run yet, so the instance must be set by the time AddComponent returns.
    EXPECT_EQ(SeatingCamera::GetInstance(), seating);
    Step(1);
    EXPECT_FALSE(seating->on);
    EXPECT_FALSE(camera->enabled());
    EXPECT_FALSE(listener->enabled());
    EXPECT_TRUE(IsExclusive());
    EXPECT_EQ(seating->GetCamera(), camera);
    EXPECT_EQ(seating->GetTransform(), object->transform());
}

TEST_F(SeatingCameraTest, ToggleSwitchesCameraAndListenerTogether) {
    Step(1);
    seating->Toggle(true);
    EXPECT_TRUE(seating->on);
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(listener->enabled());
    seating->Toggle(false);
    EXPECT_FALSE(camera->enabled());
    EXPECT_FALSE(listener->enabled());
}

TEST_F(SeatingCameraTest, DestructionRemovesTheExclusiveCamera) {
    Step(1);
    ASSERT_TRUE(IsExclusive());
    engine::Destroy(object);
    // Removal is checked one frame after Destroy, not inside the call.
    Step(1);
    EXPECT_FALSE(IsExclusive());
    EXPECT_EQ(SeatingCamera::GetInstance(), nullptr);
}

}  // namespace
