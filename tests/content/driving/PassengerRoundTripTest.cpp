// The driving world across scene changes: the bus stays on the road, the passengers in
// their seats, the service building on its minigame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "content/Build.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/flow/DrivingGame.h"
#include "game/flow/SaveGame.h"
#include "game/flow/TovikBusLoader.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "game/road/Patch.h"
#include "game/situations/DepotAnimal.h"
#include "game/situations/ServiceBuilding.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/Bus.h"
#include "minigames/seating/Minigame1Seating.h"
#include "minigames/seating/Seat.h"
#include "minigames/seating/SeatingGameDrag.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/loader/LoaderSplash.h"

namespace {

using engine::SceneManager;
using engine::Vector3;
using State = DrivingGameAnimal::State;
using Passenger = std::tuple<int, int, int>;  // seat, type, group

// Each test begins in a nearly empty scene, so the driving scene is always entered by a scene
// change. The helpers run a change to its end, seat a passenger, and describe seats and road in
// values that can be compared across scenes.
class PassengerRoundTripTest : public WorldTest {
protected:
    PassengerRoundTripTest() {
        content::RegisterBuild();
        SceneManager::AddToBuild("start", [] { engine::GameObject::Create("start"); });
        SceneManager::LoadScene("start");
        Step();
    }

    // Steps until the loader is done, for at most 1200 frames or 20 seconds of game time. A change
    // that hangs gives false, so the caller's assert fails instead of the test running forever.
    bool FinishChange() {
        for (int i = 0; i < 1200; ++i) {
            Step(1, 1.0f / 60);
            if (!LoaderSplash::IsLoading())
                return true;
        }
        return false;
    }
    // The frame count is truncated: 0.5 seconds gives 30 frames, and a leftover part of a frame is
    // dropped.
    void Frames(float seconds) { Step(static_cast<int>(seconds * 60), 1.0f / 60); }

    // The fresh drive's first stop: the animal boards and is seated by a tap.
    bool SeatTheFirstPassenger() {
        // Waits up to 30 seconds of game time for an animal that wants a seat, and gives up with
        // false if none comes.
        for (int i = 0; i < 60 * 30; ++i) {
            Step(1, 1.0f / 60);
            for (auto& a : DrivingGameAnimal::GetAllAnimals())
                if (a && a->GetState() == State::WaitingForSeat) {
                    for (auto& [id, seat] : Seat::instances)
                        if (seat && !seat->GetAnimal()) {
                            // Raises the same event for the first free seat that a tap on it
                            // would. The method returns from inside the loops, so neither list is
                            // walked further after the frames below have run. The result is true
                            // only if the seating game has ended within those two seconds.
                            Seat::onAnySeatClick.Raise(seat.Get());
                            Frames(2.0f);
                            return !Minigame1Seating::GetInstance()->IsPlaying();
                        }
                }
        }
        return false;
    }
    // Only animals in the bus that hold a seat count. Plain numbers outlive the scene's objects,
    // and sorting makes two snapshots equal whatever order the animals are listed in.
    static std::vector<Passenger> Seated() {
        std::vector<Passenger> out;
        for (auto& a : DrivingGameAnimal::GetAllAnimals())
            if (a && a->GetState() == State::InBus && a->GetClaimedSeat())
                out.emplace_back(a->GetClaimedSeat()->GetId(), a->typeId, a->poolGroup);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Solid ground of an attached patch right under the bus.
    static bool BusOnTheRoad() {
        Bus* bus = Bus::GetInstance();
        if (!bus)
            return false;
        const Vector3 p = bus->GetTransform()->position();
        for (auto& ref : Patch::instances) {
            Patch* patch = ref.Get();
            if (!patch || !patch->IsActivated())
                continue;
            // In the patch's own frame the bounds hold however the patch is turned. A bus at local
            // z 35 is on the long straight, which reaches 40 each way, but off a patch that
            // reaches 20. The height limit rejects a bus that has fallen through or hangs above
            // the road.
            const Vector3 local = patch->transform()->InverseTransformPoint(p);
            const float half = patch->name() == "StraightLong01" ? 40.0f : 20.0f;
            if (std::abs(local.x) <= 20.0f && std::abs(local.z) <= half && std::abs(local.y) < 1.0f)
                return true;
        }
        return false;
    }
    // Reports each captured error with its message and lets the test go on, so one run shows them
    // all.
    static void ExpectNoErrors() {
        for (const auto& e : engine::Debug::Captured())
            if (e.type == engine::LogType::Error || e.type == engine::LogType::Exception)
                ADD_FAILURE() << e.message;
    }
};

TEST_F(PassengerRoundTripTest, DriveMenuDriveStartsTheSecondDriveOnTheRoad) {
    TovikBusLoader::LoadDrivingGame(false);
    ASSERT_TRUE(FinishChange());
    ASSERT_TRUE(SeatTheFirstPassenger());
    // Far down the road, as after a long drive.
    Bus::GetInstance()->SetPosition(Vector3(400, 0, 900), Vector3(1, 0, 0));
    TovikBusLoader::LoadSplash();
    ASSERT_TRUE(FinishChange());
    TovikBusLoader::LoadDrivingGame(false);
    ASSERT_TRUE(FinishChange());
    Frames(0.5f);
    // Measured against the attached patches, so it fails if the bus keeps its far position from
    // the first drive while the road is laid elsewhere.
    EXPECT_TRUE(BusOnTheRoad());
    // The menu emptied the store: nobody is seated on the new drive.
    EXPECT_TRUE(Seated().empty());
    ExpectNoErrors();
}

TEST_F(PassengerRoundTripTest, DriveMinigameDriveKeepsTheRoadThePassengersAndTheBuilding) {
    TovikBusLoader::LoadDrivingGame(false);
    ASSERT_TRUE(FinishChange());
    ASSERT_TRUE(SeatTheFirstPassenger());
    const auto passengers = Seated();
    // Without this, two empty lists would compare equal later and prove nothing.
    ASSERT_EQ(passengers.size(), 1u);
    // Kept as a name, because the patch object itself does not survive the scene change.
    const std::string current = Patch::GetCurrentPatch()->name();
    Frames(0.5f);
    const Vector3 busAt = Bus::GetInstance()->GetTransform()->position();

    TovikBusLoader::LoadMinigame(MinigameType::Gas5);
    ASSERT_TRUE(FinishChange());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "minigame5gas filling");
    TovikBusLoader::LoadDrivingGame(true);
    ASSERT_TRUE(FinishChange());
    Frames(0.5f);
    ASSERT_NE(Patch::GetCurrentPatch(), nullptr);
    EXPECT_EQ(Patch::GetCurrentPatch()->name(), current);
    EXPECT_EQ(Seated(), passengers);
    // The static counter has to agree with the one restored seat.
    EXPECT_EQ(SeatingGameDrag::inBus, 1);
    const Vector3 now = Bus::GetInstance()->GetTransform()->position();
    EXPECT_LT(glm::length(now - busAt), 0.5f);
    EXPECT_TRUE(BusOnTheRoad());
    ExpectNoErrors();
}

TEST_F(PassengerRoundTripTest, AServiceBuildingsStopLeadsIntoItsMinigameAndBackToTheSameBuilding) {
    // The editor's forced first patch puts the building right ahead of the bus.
    engine::Application::SetPlatform(engine::Application::Platform::Editor);
    SceneManager::LoadScene(TovikBusLoader::DrivingSceneName);
    // Just one frame: the objects exist by then, but the controller has not laid the road yet, so
    // the forced patch and entry set below still take effect.
    Step(1);
    // Includes inactive objects, so the building is found even while its patch is parked. It is a
    // lambda because the search is repeated after the return.
    auto findBuilding = [] {
        for (ServiceBuilding* b : engine::FindObjectsOfType<ServiceBuilding>(true)) return b;
        return static_cast<ServiceBuilding*>(nullptr);
    };
    ServiceBuilding* building = findBuilding();
    ASSERT_NE(building, nullptr);
    auto* game = engine::FindObjectOfType<DrivingGame>();
    ASSERT_NE(game, nullptr);
    game->editorForceStartPatch = building->patch;
    game->editorForceEntryPoint = 0;
    Frames(0.5f);
    ASSERT_TRUE(building->active);
    const MinigameType chosen = building->game;
    StopSituation* situation = building->stopSituations[0].Get();
    // Starts the stop directly instead of waiting for the bus to reach it.
    situation->DriveInBus();
    std::string minigameScene;
    for (int i = 0; i < 60 * 40 && minigameScene.empty(); ++i) {
        Step(1, 1.0f / 60);
        const std::string active = SceneManager::GetActiveScene().name();
        // A search from position 0 only matches a prefix: "minigame5gas filling" counts,
        // "newdriving3" does not. The loop ends on the first such scene or after 40 seconds.
        if (active.rfind("minigame", 0) == 0)
            minigameScene = active;
    }
    ASSERT_FALSE(minigameScene.empty()) << "the minigame was never loaded";
    EXPECT_EQ(minigameScene, (*TovikBusLoader::type2scene)[chosen]);
    // The minigame's scene can be active while the loader is still busy, so the change is finished
    // before the next one is asked for.
    ASSERT_TRUE(FinishChange());
    EXPECT_TRUE(SaveGame::Contains("ServiceBuilding01_servicebuilding"));

    TovikBusLoader::LoadDrivingGame(true);
    ASSERT_TRUE(FinishChange());
    Frames(0.5f);
    // The old pointer belonged to the scene that was left, so the building must be looked up
    // again.
    building = findBuilding();
    ASSERT_NE(building, nullptr);
    EXPECT_TRUE(building->active);
    EXPECT_EQ(building->game, chosen);
    // The entry exists only while the player is away: it was there in the minigame and is gone
    // once the building has its state back.
    EXPECT_FALSE(SaveGame::Contains("ServiceBuilding01_servicebuilding"));
    // Back in front of the building: its animal says goodbye instead of waving.
    EXPECT_NEAR(building->depotAnimal->transform()->localScale().x, 1.4f, 1e-4f);
    EXPECT_TRUE(BusOnTheRoad());
    ExpectNoErrors();
}

}  // namespace
