/*
 * Loads the driving scene into a test world and checks the state it has reached a few frames
 * later: the links between controller, bus and controls, the road laid from the patches, the touch
 * set-up and the audio listeners. The tests that need the scene share one helper for loading it,
 * then read singletons and static lists such as the patch instances and the exclusive cameras.
 * Null checks that guard a later dereference are asserts, so a missing object ends the test
 * instead of crashing it.
 */
#include "content/driving/DrivingScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/Build.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/BusRearCamera.h"
#include "game/controls/GUICamera.h"
#include "game/controls/NewGearShifter.h"
#include "game/controls/SteeringWheel.h"
#include "game/flow/DrivingGame.h"
#include "game/road/Patch.h"
#include "game/vehicles/Bus.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/input/InputDetectorBehaviour.h"

namespace {

class DrivingSceneTest : public WorldTest {
protected:
    // Registration has to come first, because the scene is then loaded by its name from the build
    // list.
    void LoadDrivingScene() {
        content::RegisterBuild();
        engine::SceneManager::LoadScene(content::DrivingScene::kName);
        Step(3);  // the load, the starts, the controller's first frame
    }
};

TEST_F(DrivingSceneTest, BuildListStartsAtTheStarterWithTheMenuAndTheDrivingSceneNext) {
    content::RegisterBuild();
    EXPECT_EQ(engine::SceneManager::NameOfBuildIndex(0), "TovStarter");
    EXPECT_EQ(engine::SceneManager::NameOfBuildIndex(1), "SplashScreen");
    EXPECT_EQ(engine::SceneManager::NameOfBuildIndex(2), "newdriving3");
}

TEST_F(DrivingSceneTest, ControllerBusAndControlsReferToEachOther) {
    LoadDrivingScene();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "newdriving3");

    auto* game = engine::FindObjectOfType<DrivingGame>();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(GUICamera::GetInstance(), nullptr);
    // Compares raw pointers: the controller must hold the very camera the singleton owns, not just
    // some camera.
    EXPECT_EQ(game->guiCamera.Get(), GUICamera::GetInstance()->GetCamera());
    EXPECT_TRUE(game->initialized);

    Bus* bus = Bus::GetInstance();
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->gameObject()->name(), content::DrivingScene::kBusName);
    EXPECT_NE(bus->insideCamera.Get(), nullptr);
    EXPECT_NE(bus->rearCamera.Get(), nullptr);
    EXPECT_NE(bus->steeringWheel.Get(), nullptr);
    ASSERT_NE(NewGearShifter::GetInstance(), nullptr);
    EXPECT_EQ(NewGearShifter::GetInstance()->bus.Get(), bus);

    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Exception), 0);
}

TEST_F(DrivingSceneTest, FirstFrameLaysTheRoadFromTheScenesPatches) {
    LoadDrivingScene();
    // A lower bound, so patches can be added to the scene without touching this test.
    EXPECT_GE(Patch::instances.size(), 10u);
    ASSERT_NE(Patch::GetCurrentPatch(), nullptr);
    EXPECT_TRUE(Patch::GetCurrentPatch()->IsActivated());
    EXPECT_FALSE(Patch::GetWaitingPatches().empty());
    // Everything else is parked.
    size_t parked = 0;
    for (const auto& p : Patch::instances)
        if (p && !p->IsActivated())
            ++parked;
    // Each patch must be the current one, waiting or parked. With 10 instances and 2 waiting, 7
    // must be parked: 7 + 1 + 2 = 10. An activated patch that is neither current nor waiting
    // breaks the sum, and so does a null entry, which counts in the size but not as parked.
    EXPECT_EQ(parked + 1 + Patch::GetWaitingPatches().size(), Patch::instances.size());
}

TEST_F(DrivingSceneTest, EveryTouchableIsOnTheDrivingTouchLayerSeenByAnExclusiveCamera) {
    LoadDrivingScene();
    const int layer = engine::LayerMask::NameToLayer("DrivingTouchables");
    // Must hold before the shifts below, since shifting by a negative layer is undefined.
    ASSERT_GE(layer, 0);
    EXPECT_EQ(InputDetectorBehaviour::mask, 1 << layer);
    EXPECT_TRUE(InputDetectorBehaviour::considerOnlyColliderWithScriptAttached);

    const auto& exclusive = InputDetectorBehaviour::exclusiveCameras();
    auto isExclusive = [&](const engine::Camera* c) {
        return std::any_of(exclusive.begin(), exclusive.end(), [&](const auto& r) { return r.Get() == c; });
    };
    EXPECT_TRUE(isExclusive(GUICamera::GetInstance()->GetCamera()));
    ASSERT_NE(BusRearCamera::instance.Get(), nullptr);
    EXPECT_TRUE(isExclusive(BusRearCamera::instance->ownCamera.Get()));

    // A detector with a collider on another layer could never be touched under the mask.
    int touchables = 0;
    for (InputDetectorBehaviour* d : InputDetectorBehaviour::instances()) {
        // Without a collider there is nothing for a touch to hit, so such a detector is left out
        // of the count and the layer check.
        if (!d->GetComponent<engine::Collider>())
            continue;
        ++touchables;
        EXPECT_EQ(d->gameObject()->layer(), layer) << d->gameObject()->name();
        bool seen = false;
        // One exclusive camera that renders the layer is enough; layer 3, for instance, needs bit
        // 8 in the culling mask.
        for (const auto& c : exclusive)
            if (c && (c->cullingMask & (1 << layer)))
                seen = true;
        EXPECT_TRUE(seen) << d->gameObject()->name();
    }
    // Lever, brake, horn, camera switch, wiper, back button at least.
    EXPECT_GE(touchables, 6);
}

TEST_F(DrivingSceneTest, OneAudioListenerHearsTheDrive) {
    LoadDrivingScene();
    int enabled = 0;
    for (engine::AudioListener* l : engine::FindObjectsOfType<engine::AudioListener>())
        if (l->isActiveAndEnabled())
            ++enabled;
    EXPECT_EQ(enabled, 1);
}

}  // namespace
