/*
 * Loads the driving controller from a small registered scene and watches what it does to
 * process-wide settings in two stages. The steering mode, sleep timeout and music supplier are set
 * while the scene loads; the touch filter, frame rate and passenger loading are checked after a
 * further frame. Because these settings are static, tests give them differing start values first,
 * and the fixture puts some of them back at the end. Destroying the controller must end its camera
 * entry and its save subscription.
 */
#include "game/flow/DrivingGame.h"
#include "game/flow/SaveGame.h"
#include "minigames/seating/SeatingGameDrag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/GameClasses.h"
#include "game/flow/TovikBusLoader.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"
#include "toolkit/audio/MusicManager.h"
#include "toolkit/input/InputDetectorBehaviour.h"

namespace {

using engine::Application;
using engine::GameObject;
using Mode = DrivingGame::SteeringMode;

class DrivingGameTest : public WorldTest {
protected:
    DrivingGameTest() {
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
    }
    // The platform, device model and steering mode belong to the process and not to the test
    // world, so without this a phone case would decide the steering of whatever test runs next.
    ~DrivingGameTest() override {
        Application::SetPlatform(Application::Platform::Desktop);
        engine::SystemInfo::SetDeviceModel("");
        DrivingGame::ResetClassState();
    }

    // Built as a scene, so that the fields are set before Awake as a scene file sets them.
    DrivingGame* MakeGame(engine::Camera* gui = nullptr, Mode editorMode = Mode::Drag) {
        // The scene builder is stored and runs later, inside LoadScene, so it captures this
        // reference and the mode by value and not by the function's parameters.
        engine::Ref<engine::Camera> guiRef = gui;
        engine::SceneManager::AddToBuild("drive", [guiRef, editorMode] {
            auto* game = GameObject::Create("DrivingGame")->AddComponent<DrivingGame>();
            game->guiCamera = guiRef;
            game->editorSteeringMode = editorMode;
        });
        // Additive loading keeps what the test has already created, such as the GUI camera that is
        // handed in.
        engine::SceneManager::LoadScene("drive", engine::LoadSceneMode::Additive);
        // One frame brings the game only as far as its creation: the first-frame test still finds
        // initialized false here and true after one more Step.
        Step();
        // The game is found by its name, so a test that calls MakeGame again must destroy the
        // earlier game first or it may get the old one back.
        GameObject* o = GameObject::Find("DrivingGame");
        return o ? o->GetComponent<DrivingGame>() : nullptr;
    }
};

TEST_F(DrivingGameTest, SteeringModePerPlatform) {
    // Outside the editor each row's editor mode is the opposite of the expected one, which proves
    // that it counts on the Editor platform alone. On IPhone the model decides: "iPhone14,2" and
    // "IPHONE" both give Tilt, so case does not matter, while "iPad13,4" gives Drag.
    const struct {
        Application::Platform platform;
        const char* model;
        Mode editorMode;
        Mode expected;
    } cases[] = {
        {Application::Platform::Android, "Pixel 7", Mode::Tilt, Mode::Drag},
        {Application::Platform::IPhone, "iPhone14,2", Mode::Drag, Mode::Tilt},
        {Application::Platform::IPhone, "IPHONE", Mode::Drag, Mode::Tilt},
        {Application::Platform::IPhone, "iPad13,4", Mode::Tilt, Mode::Drag},
        {Application::Platform::Editor, "PC", Mode::Tilt, Mode::Tilt},
        {Application::Platform::Desktop, "PC", Mode::Tilt, Mode::Drag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // The mode is static, so a Tilt left by the previous row would otherwise carry over into
        // this one.
        DrivingGame::steeringMode = Mode::Drag;
        Application::SetPlatform(c.platform);
        engine::SystemInfo::SetDeviceModel(c.model);
        DrivingGame* game = MakeGame(nullptr, c.editorMode);
        EXPECT_EQ(DrivingGame::steeringMode, c.expected);
        engine::DestroyImmediate(game->gameObject());
    }
}

TEST_F(DrivingGameTest, AndroidKeepsDragInEveryDrive) {
    Application::SetPlatform(Application::Platform::Android);
    // The second pass starts with the static mode the first one left, with no reset between them.
    for (int drive = 0; drive < 2; ++drive) {
        DrivingGame* game = MakeGame();
        Step();
        EXPECT_EQ(DrivingGame::steeringMode, Mode::Drag);
        engine::DestroyImmediate(game->gameObject());
    }
}

TEST_F(DrivingGameTest, CreationSetsScreenSleepAndTheMusicSupplier) {
    engine::Screen::SetSleepTimeout(30);
    MakeGame();
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
    ASSERT_TRUE(MusicManager::clipSupplier());
    EXPECT_EQ(MusicManager::clipSupplier()("newdriving"), "TovB_Background Track v.3");
    EXPECT_EQ(MusicManager::clipSupplier()(""), "");
}

TEST_F(DrivingGameTest, FirstFrameSetsTheTouchFilterFrameRateAndGuiCamera) {
    // These start values all differ from the ones checked below, so a first frame that did nothing
    // would fail.
    InputDetectorBehaviour::mask = -1;
    InputDetectorBehaviour::considerOnlyColliderWithScriptAttached = false;
    Application::SetTargetFrameRate(30);
    auto* gui = GameObject::Create("GUICamera")->AddComponent<engine::Camera>();
    DrivingGame* game = MakeGame(gui);
    EXPECT_FALSE(game->initialized);
    Step();
    EXPECT_TRUE(game->initialized);
    // 1 << 8 is 256, with bit 8 alone set, where the earlier -1 had every bit set.
    EXPECT_EQ(InputDetectorBehaviour::mask, 1 << 8);
    EXPECT_TRUE(InputDetectorBehaviour::considerOnlyColliderWithScriptAttached);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    ASSERT_EQ(InputDetectorBehaviour::exclusiveCameras().size(), 1u);
    EXPECT_EQ(InputDetectorBehaviour::exclusiveCameras()[0].Get(), gui);

    // The camera sits on its own object and survives this; what must go is its entry in the
    // exclusive list.
    engine::DestroyImmediate(game->gameObject());
    EXPECT_TRUE(InputDetectorBehaviour::exclusiveCameras().empty());
    // Nothing is set back when the driving scene goes.
    EXPECT_TRUE(InputDetectorBehaviour::considerOnlyColliderWithScriptAttached);
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST_F(DrivingGameTest, PassengersLoadAtStartAndSaveOnEveryAnnouncedChangeUntilDestroyed) {
    // No seat and no animal here: Load finds nothing to seat and counts nobody in the
    // bus; Save writes nobody and drops what an earlier save left.
    SeatingGameDrag::inBus = 3;
    DrivingGame* game = MakeGame();
    Step();
    EXPECT_EQ(SeatingGameDrag::inBus, 0);
    auto stale = SaveTable::Create();
    stale->SetInt("seat", 1);
    SaveGame::Save("animal0", stale);
    // The controller hears this announcement and saves. With no animals present it writes none, so
    // the stale "animal0" entry must disappear.
    TovikBusLoader::onLoad.Raise(true);
    EXPECT_FALSE(SaveGame::Contains("animal0"));
    Step(3);
    engine::DestroyImmediate(game->gameObject());
    // The same entry is stored again after the controller is gone. Were its subscription still
    // alive, the next announcement would drop the entry once more.
    SaveGame::Save("animal0", stale);
    TovikBusLoader::onLoad.Raise(false);
    EXPECT_TRUE(SaveGame::Contains("animal0"));
}

}  // namespace
