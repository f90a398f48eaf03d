// The stop bay of the driving scene is a bus stop: the bus pulls in, the waiting animal
// boards and is seated, and the bus is given back.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Build.h"
#include "content/driving/DrivingScene.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/BusRearCamera.h"
#include "game/flow/DrivingGame.h"
#include "game/road/Patch.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "game/situations/StopSituation.h"
#include "minigames/seating/Minigame1Seating.h"
#include "minigames/seating/Seat.h"
#include "minigames/seating/SeatingGameDrag.h"
#include "tests/testing/WorldFixture.h"

namespace {

class StopBayTest : public WorldTest {};

TEST_F(StopBayTest, TheBusPullsIntoTheBayAndIsReleasedWithTheRearCamera) {
    // The editor's forced first patch puts the bay right ahead of the bus.
    engine::Application::SetPlatform(engine::Application::Platform::Editor);
    content::RegisterBuild();
    engine::SceneManager::LoadScene(content::DrivingScene::kName);
    Step(1);
    Patch* bay = nullptr;
    for (Patch* p : engine::FindObjectsOfType<Patch>(true))
        if (p->name() == "StopBay01")
            bay = p;
    ASSERT_NE(bay, nullptr);
    auto* game = engine::FindObjectOfType<DrivingGame>();
    ASSERT_NE(game, nullptr);
    game->editorForceStartPatch = bay;
    game->editorForceEntryPoint = 0;
    Step(3);
    ASSERT_EQ(Patch::GetCurrentPatch(), bay);

    StopSituation* situation = bay->GetComponentInChildren<StopSituation>(true);
    ASSERT_NE(situation, nullptr);
    int stopped = 0;
    int released = 0;
    situation->onBusStopped.Add(this, "count", [&](StopSituation*) { ++stopped; });
    situation->onBusRelease.Add(this, "count", [&] { ++released; });

    situation->DriveInBus();
    EXPECT_TRUE(situation->IsHoldingBus());
    for (int i = 0; i < 60 * 60 && stopped == 0; ++i) Step(1, 1.0f / 60);
    ASSERT_EQ(stopped, 1) << "the bus never stood in the bay";
    EXPECT_TRUE(situation->IsHoldingBus());
    ASSERT_NE(Minigame1Seating::GetInstance(), nullptr);
    EXPECT_TRUE(Minigame1Seating::GetInstance()->IsPlaying());
    // The stop's animal walks into the bus; a tap on a free seat seats it.
    SeatingGameDrag* boarding = nullptr;
    for (int i = 0; i < 60 * 20 && !boarding; ++i) {
        Step(1, 1.0f / 60);
        for (auto& d : SeatingGameDrag::instances)
            if (d && d->GetAnimal()->GetState() == DrivingGameAnimal::State::WaitingForSeat)
                boarding = d.Get();
    }
    ASSERT_NE(boarding, nullptr) << "no animal walked into the bus";
    // The seating camera took over: one listener hears the game.
    int listening = 0;
    for (engine::AudioListener* l : engine::FindObjectsOfType<engine::AudioListener>())
        if (l->isActiveAndEnabled())
            ++listening;
    EXPECT_EQ(listening, 1);
    Seat* seat = Seat::GetById(0);
    ASSERT_NE(seat, nullptr);
    Seat::onAnySeatClick.Raise(seat);
    EXPECT_EQ(seat->GetAnimal(), boarding->GetAnimal());
    Step(60 * 2, 1.0f / 60);  // seated after 0.5 s, the game ends 1 s later
    EXPECT_EQ(boarding->GetAnimal()->GetState(), DrivingGameAnimal::State::InBus);
    EXPECT_FALSE(Minigame1Seating::GetInstance()->IsPlaying());
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(situation->IsHoldingBus());
    ASSERT_NE(BusRearCamera::GetInstance(), nullptr);
    EXPECT_TRUE(BusRearCamera::GetInstance()->on);  // the first release brings the rear view
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Exception), 0);
}

}  // namespace

namespace {

class StopBayDirectionTest : public WorldTest {};

// Entered by its north entry the bay is passed southbound: its own situation pulls the
// bus into the bay from that side, on the road's heading.
TEST_F(StopBayDirectionTest, ABusComingFromTheNorthPullsIntoTheBayToo) {
    const struct {
        int entry;
        const char* situation;
        float headingZ;  // in the patch's frame
    } cases[] = {{0, "StopSituation", 1.0f}, {1, "StopSituationSouth", -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        engine::Application::SetPlatform(engine::Application::Platform::Editor);
        content::RegisterBuild();
        engine::SceneManager::LoadScene(content::DrivingScene::kName);
        Step(1);
        Patch* bay = nullptr;
        for (Patch* p : engine::FindObjectsOfType<Patch>(true))
            if (p->name() == "StopBay01")
                bay = p;
        ASSERT_NE(bay, nullptr);
        auto* game = engine::FindObjectOfType<DrivingGame>();
        game->editorForceStartPatch = bay;
        game->editorForceEntryPoint = c.entry;
        Step(3);
        StopSituation* situation = nullptr;
        for (StopSituation* s : bay->GetComponentsInChildren<StopSituation>(true))
            if (s->gameObject()->name() == c.situation)
                situation = s;
        ASSERT_NE(situation, nullptr);
        int stopped = 0;
        situation->onBusStopped.Add(this, "count", [&](StopSituation*) { ++stopped; });
        situation->DriveInBus();
        for (int i = 0; i < 60 * 60 && stopped == 0; ++i) Step(1, 1.0f / 60);
        ASSERT_EQ(stopped, 1);
        engine::Transform* bus = engine::GameObject::Find("Bus")->transform();
        const engine::Vector3 local = bay->transform()->InverseTransformPoint(bus->position());
        // In the lay-by (x 4 to 8), not on the road or beyond the patch.
        EXPECT_GT(local.x, 3.0f);
        EXPECT_LT(local.x, 8.5f);
        EXPECT_LT(std::fabs(local.z), 12.0f);
        EXPECT_GT(bay->transform()->InverseTransformDirection(bus->forward()).z * c.headingZ, 0.8f);
        engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());  // a fresh scene
        Step(1);
    }
}

}  // namespace
