/*
 * Runs the washing game as a whole: the bus drives to a station, that step's camera takes over,
 * and finishing the step sends the bus on. The last step begins at once with the bus back where it
 * started, and its end brings applause, confetti and, after a delay, the road. Other tests cover a
 * game with a single step and the clean state handed over to the road's bus.
 */
#include "minigames/washing/Minigame4Main.h"

#include <gtest/gtest.h>

#include "content/minigames/MinigameKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/SaveGame.h"
#include "game/vehicles/BusEvents.h"
#include "minigames/washing/BrushesManager.h"
#include "tests/minigames/washing/WashingSceneFixture.h"
#include "toolkit/loader/LoaderSplash.h"

using engine::Vector3;

namespace {

TEST_F(WashingSceneTest, StepsRunInOrderWithTheBusDrivingToEachStation) {
    Load();
    const Vector3 start = bus->transform()->position();
    EXPECT_EQ(game->busInitialPosition, start);
    // (step, station it runs at): the last one runs where the bus started.
    for (int i = 0; i < 3; ++i) {
        const Vector3 station = StepAt(i)->transform()->position();
        // Looks one second before the drive should end, then 0.1 seconds after it, so a move that
        // is too fast or too slow is caught.
        Seconds(Minigame4Main::kMoveTime - 1.0f);
        EXPECT_GT(engine::Vec3::Distance(bus->transform()->position(), station), 0.05f) << "still driving to " << i;
        // From the second step on, the camera must not switch before the bus arrives. The first
        // step is left out of this check.
        if (i > 0) {
            EXPECT_NE(engine::Camera::main(), StepAt(i)->camera.Get()) << i;
        }
        Seconds(1.1f);
        EXPECT_LT(engine::Vec3::Distance(bus->transform()->position(), station), 1e-3f) << i;
        EXPECT_EQ(game->currentstep, i);
        EXPECT_EQ(engine::Camera::main(), StepAt(i)->camera.Get()) << "step " << i << " shows its camera";
        // The other three cameras must be off, so that a single step's camera is showing.
        for (int j = 0; j < 4; ++j) {
            if (j != i) {
                EXPECT_FALSE(StepAt(j)->camera->enabled()) << j;
            }
        }
        // Ends the step without playing it, which starts the drive to the next station or, after
        // the third, the last step.
        StepAt(i)->MoveToNextStep();
    }
    // The last step starts at once, with the bus back at its starting point.
    EXPECT_EQ(game->currentstep, 3);
    // Compared exactly and with no frame run since the call, so the bus has to be placed there at
    // once, not driven.
    EXPECT_EQ(bus->transform()->position(), start);
    EXPECT_EQ(engine::Camera::main(), StepAt(3)->camera.Get());
    EXPECT_TRUE(engine::Debug::Contains("Washing step 3 starts: BrushStep"));
}

TEST_F(WashingSceneTest, AfterTheLastStepApplauseAndConfettiThenTheRoadFourSecondsLater) {
    Load();
    for (int i = 0; i < 3; ++i) FinishStep(i);
    StepAt(3)->MoveToNextStep();
    EXPECT_TRUE(game->applaudSound->isPlaying());
    ASSERT_EQ(game->confetti.size(), 4u);
    // The confetti needs a frame to emit before its particles can be counted.
    Step();
    for (auto& p : game->confetti) EXPECT_GT(p->particleCount(), 0);
    EXPECT_TRUE(game->IsInvoking("EndScene"));
    // Checks 0.1 seconds before the delay ends and 0.1 seconds after, so the loader must start
    // within that window.
    Seconds(Minigame4Main::kEndDelay - 0.1f);
    EXPECT_FALSE(LoaderSplash::IsLoading());
    Seconds(0.2f);
    EXPECT_TRUE(LoaderSplash::IsLoading()) << "on the way to the road";
}

TEST_F(WashingSceneTest, OneStepIsReachedByTheUsualMoveAndEndsTheScene) {
    content::RegisterBuild();
    // Built as a scene, so that the controller wakes with its steps set.
    engine::SceneManager::AddToBuild("washing_one_step", [] {
        namespace kit = content::minigames;
        engine::GameObject* root = kit::Node("Washing", nullptr, Vector3(0));
        kit::SimpleBus b = kit::BuildSimpleBus("DirtyBus", root->transform(), Vector3(0), -90, 1);
        kit::SoundChild("SoundContainer", b.root->transform(), "engine");
        kit::SoundChild("SoundClean", b.root->transform(), "ding");
        b.root->AddComponent<DirtyBus>();
        engine::GameObject* stepObject = kit::Node("OnlyStep", root->transform(), Vector3(-10, 0, 0));
        auto* step = stepObject->AddComponent<StepStateDispatcher>();
        step->camera = kit::SceneCamera("StepCamera", stepObject->transform(), Vector3(-10, 3, -10), Vector3(-10, 1, 0),
                                        engine::Color(), false);
        kit::SoundChild("SoundApplaud", root->transform(), "applause");
        // A single entry makes this step both the first and the last one.
        root->AddComponent<Minigame4Main>()->steps.emplace_back(step);
    });
    engine::SceneManager::LoadScene("washing_one_step");
    Step();
    auto* main = engine::FindObjectOfType<Minigame4Main>();
    ASSERT_NE(main, nullptr);
    StepStateDispatcher* step = main->steps[0].Get();
    Seconds(Minigame4Main::kMoveTime + 0.1f);
    // The bus starts at x 0 and the step stands at -10. Although it is the last step, the bus
    // drives to it as it does to a first step.
    EXPECT_NEAR(main->bus->transform()->position().x, -10.0f, 1e-3f);
    EXPECT_TRUE(step->camera->enabled());
    step->MoveToNextStep();
    EXPECT_TRUE(main->applaudSound->isPlaying());
    EXPECT_TRUE(main->IsInvoking("EndScene"));
}

TEST_F(WashingSceneTest, TheBrushStepStoresACleanBusForTheRoad) {
    // A dirty bus is stored first, so the 0 read later must have been written by the brush step.
    BusEvents::Save(0.8f);
    Load();
    for (int i = 0; i < 3; ++i) FinishStep(i);
    auto* brushes = dynamic_cast<BrushesManager*>(StepAt(3));
    ASSERT_NE(brushes, nullptr);
    // Called directly, to reach the finished state without the five seconds of washing.
    brushes->CleanCompleted();
    SaveTablePtr table = SaveGame::Load(BusEvents::kStoreId);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetFloat(BusEvents::kDirtKey), 0.0f);
    EXPECT_EQ(bus->GetState(), BusState::happy);
    EXPECT_TRUE(brushes->IsInvoking("MoveToNextStep"));
    // The road's bus starts clean.
    engine::SceneManager::LoadScene("newdriving3");
    Step(3);
    auto* events = engine::FindObjectOfType<BusEvents>();
    ASSERT_NE(events, nullptr);
    // With the 0.8 from the start of the test still in the store, the bus would arrive dirty.
    EXPECT_LT(events->dirtPercentage, 0.01f);
}

}  // namespace
