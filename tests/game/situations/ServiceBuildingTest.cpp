/*
 * Attaches service buildings to patches and checks what follows: which minigame is drawn, which
 * model and sign face are shown, what the stop situation becomes, and which records are written to
 * SaveGame or taken from it. Patch, building and situation are built as one tree and started; then
 * SetActive() switches the patch, which is what makes the building act. A building's own record is
 * keyed by the patch's name, so the name given to MakeBuilding() decides which record it reads.
 * The minigame draw is shared between buildings, while the shown models belong to one building.
 */
#include "game/situations/ServiceBuilding.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "game/flow/SaveGame.h"
#include "game/road/Patch.h"
#include "game/situations/DepotAnimal.h"
#include "game/situations/ServiceBuildingSign.h"
#include "game/situations/StopSituation.h"
#include "tests/game/passengers/PassengerFixture.h"

namespace passenger_test {
namespace {

using engine::GameObject;

class ServiceBuildingTest : public PassengerTest {
public:
    // A cube with a second cube as its child, so that a building which switches the top renderer
    // and forgets the rest is caught by Shown().
    engine::Renderer* Model(const char* name, engine::Transform* parent) {
        GameObject* g = engine::CreatePrimitive(engine::PrimitiveType::Cube, engine::Color(1, 1, 1, 1), name);
        g->transform()->SetParent(parent, false);
        engine::CreatePrimitive(engine::PrimitiveType::Cube, engine::Color(1, 1, 1, 1), "Detail")
            ->transform()
            ->SetParent(g->transform(), false);
        return g->GetComponent<engine::Renderer>();
    }
    ServiceBuilding* MakeBuilding(const std::string& patchName, bool withSign = true) {
        GameObject* p = GameObject::Create(patchName);
        auto* patch = p->AddComponent<Patch>();
        GameObject* b = GameObject::Create("Building", p->transform());
        auto* building = b->AddComponent<ServiceBuilding>();
        building->patch = patch;
        building->gasBuilding = Model("Gas", b->transform());
        building->washBuilding = Model("Wash", b->transform());
        building->customizeBuilding = Model("Paint", b->transform());
        if (withSign) {
            auto* sign = GameObject::Create("Sign", p->transform())->AddComponent<ServiceBuildingSign>();
            sign->gasRenderer = Model("GasFace", sign->transform());
            sign->washingRenderer = Model("WashFace", sign->transform());
            sign->paintingRenderer = Model("PaintFace", sign->transform());
            building->depotSign = sign;
        }
        building->depotAnimal =
            GameObject::Create("DepotAnimal", p->transform())->AddComponent<DepotAnimal>();
        GameObject* s = GameObject::Create("Situation", p->transform());
        auto* situation = s->AddComponent<StopSituation>();
        situation->driveInPoint = GameObject::Create("D", s->transform())->transform();
        situation->stopPoint = GameObject::Create("S", s->transform())->transform();
        situation->stopPoint->SetLocalPosition({0, 0, 5});
        building->stopSituations = {situation};
        return building;
    }
    // Stands in for the road: the flag is set before the event, so a handler that reads
    // patch->active already finds the new value.
    static void SetActive(ServiceBuilding* b, bool active) {
        Patch* p = b->patch.Get();
        p->active = active;
        p->onActiveChange.Raise(p, active);
    }
    // One disabled renderer in the hierarchy is enough for false. For a hidden model the tests
    // look at the top renderer instead, because a false from here could also mean that a mere
    // detail is off.
    static bool Shown(engine::Renderer* model) {
        for (auto* r : model->gameObject()->GetComponentsInChildren<engine::Renderer>(true))
            if (!r->enabled())
                return false;
        return true;
    }
};

TEST_F(ServiceBuildingTest, EveryCycleOfThreeDrawsShowsEachMinigameOnceAndNeverOneTwiceInARow) {
    ServiceBuilding* b = MakeBuilding("Depot01");
    ServiceBuilding* other = MakeBuilding("Depot02");
    Start();
    std::vector<MinigameType> drawn;
    for (int i = 0; i < 30; ++i) {
        ServiceBuilding* which = i % 2 ? other : b;  // one bag for every building
        SetActive(which, true);
        drawn.push_back(which->game);
        SetActive(which, false);
    }
    // Draws 0 to 2, 3 to 5 and so on up to 27 to 29 are one bag each, and within a bag all three
    // pairs must differ.
    for (size_t i = 0; i + 3 <= drawn.size(); i += 3) {
        EXPECT_NE(drawn[i], drawn[i + 1]);
        EXPECT_NE(drawn[i], drawn[i + 2]);
        EXPECT_NE(drawn[i + 1], drawn[i + 2]);
    }
    // The groups above leave out the seam between two bags, such as draws 2 and 3; a refilled bag
    // must not start with the game that ended the last one.
    for (size_t i = 1; i < drawn.size(); ++i) EXPECT_NE(drawn[i], drawn[i - 1]) << i;
}

TEST_F(ServiceBuildingTest, AttachedItShowsItsMinigamesModelSignAndSituationType) {
    ServiceBuilding* b = MakeBuilding("Depot01");
    Start();
    // A stored record takes the place of the draw, which makes the expected model known. Attaching
    // uses the record up, so it is gone afterwards.
    auto record = SaveTable::Create();
    record->SetMinigame("game", MinigameType::Washing4);
    SaveGame::Save("Depot01_servicebuilding", record);
    SetActive(b, true);
    EXPECT_EQ(b->game, MinigameType::Washing4);
    EXPECT_FALSE(SaveGame::Contains("Depot01_servicebuilding"));
    EXPECT_TRUE(Shown(b->washBuilding.Get()));
    EXPECT_FALSE(b->gasBuilding->enabled());
    EXPECT_FALSE(b->customizeBuilding->enabled());
    EXPECT_TRUE(Shown(b->depotSign->washingRenderer.Get()));
    EXPECT_FALSE(b->depotSign->gasRenderer->enabled());
    EXPECT_EQ(b->stopSituations[0]->situationType, StopSituation::SituationType::Washing);
    EXPECT_TRUE(b->stopSituations[0]->on);
    // Parked: situations off, the rest as it was.
    SetActive(b, false);
    EXPECT_FALSE(b->stopSituations[0]->on);
    EXPECT_TRUE(Shown(b->washBuilding.Get()));
}

TEST_F(ServiceBuildingTest, ItsAnimalWavesUnlessTheBusCameBackFromThisBuilding) {
    ServiceBuilding* here = MakeBuilding("Depot01");
    ServiceBuilding* there = MakeBuilding("Depot02");
    Start();
    // The record holds the patch name of the building last entered. Depot01 matches it and its
    // animal ends at scale 1.4; Depot02 does not and gets 1.8.
    auto entered = SaveTable::Create();
    entered->SetString("name", "Depot01");
    SaveGame::Save("entered_servicedepot", entered);
    SetActive(here, true);
    SetActive(there, true);
    EXPECT_NEAR(here->depotAnimal->transform()->localScale().x, 1.4f, 1e-5f);
    EXPECT_NEAR(there->depotAnimal->transform()->localScale().x, 1.8f, 1e-5f);
    // Read, never removed: the next attachment still says goodbye.
    EXPECT_TRUE(SaveGame::Contains("entered_servicedepot"));
    SetActive(here, false);
    SetActive(here, true);
    EXPECT_NEAR(here->depotAnimal->transform()->localScale().x, 1.4f, 1e-5f);
}

TEST_F(ServiceBuildingTest, TheBusStoppingRecordsTheBuildingAndLoadsItsMinigameHalfASecondLater) {
    ServiceBuilding* b = MakeBuilding("Depot01");
    Start();
    SetActive(b, true);
    StopSituation* s = b->stopSituations[0].Get();
    // No frame is stepped between this event and the reading of the record: the entry must be
    // stored at once, and just the minigame waits.
    s->onBusStopped.Raise(s);
    SaveTablePtr entered = SaveGame::Load("entered_servicedepot");
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->GetString("name").value_or(""), "Depot01");
    EXPECT_EQ(b->inSituation.Get(), s);
    Step(20);  // 0.4 s
    EXPECT_EQ(CountLog("ServiceBuilding: loading"), 0);
    // Makes 30 frames or 0.6 s in all, past the half second; the count of 1 also rules out a
    // repeated load.
    Step(10);
    EXPECT_EQ(CountLog("ServiceBuilding: loading " + MinigameTypeName(b->game)), 1);
}

TEST_F(ServiceBuildingTest, MissingPatchOrSignAreReported) {
    ServiceBuilding* noSign = MakeBuilding("Depot01", false);
    ServiceBuilding* noPatch = MakeBuilding("Depot02");
    // Cleared before Start(), where a missing patch is reported. A missing sign shows up later,
    // when the patch is attached, and must not keep the model from being shown.
    noPatch->patch = nullptr;
    Start();
    EXPECT_EQ(CountLog("Patch was not assigned on depot!"), 1);
    SetActive(noSign, true);
    EXPECT_EQ(CountLog("Sign was not set on depot!"), 1);
    EXPECT_TRUE(Shown(noSign->gasBuilding.Get()) || Shown(noSign->washBuilding.Get()) ||
                Shown(noSign->customizeBuilding.Get()));
}

// The scene ends while the patch is attached: the building writes its minigame from its
// destroy callback, when the patch it names is being torn down with it.
TEST_F(ServiceBuildingTest, ASceneEndingWithThePatchAttachedStoresTheBuildingsMinigame) {
    ServiceBuilding* built = nullptr;
    engine::SceneManager::AddToBuild("depotscene", [&] { built = MakeBuilding("Depot07"); });
    engine::SceneManager::AddToBuild("otherscene", [] { GameObject::Create("Nothing"); });
    engine::SceneManager::LoadScene("depotscene");
    Step(2);
    ASSERT_NE(built, nullptr);
    SetActive(built, true);
    // Copied now, since built points to a destroyed object once the other scene is loaded.
    const MinigameType game = built->game;
    engine::SceneManager::LoadScene("otherscene");
    Step(2);
    SaveTablePtr record = SaveGame::Load("Depot07_servicebuilding");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetMinigame("game"), game);
    EXPECT_EQ(CountErrors(), 0);
}

}  // namespace
}  // namespace passenger_test
