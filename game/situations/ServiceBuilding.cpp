/*
 * Gives the building one minigame per activation of its patch and makes the model, sign and
 * situation types agree with it. Once the bus stands, OnBusStopped records the patch name and
 * LoadGame starts that minigame. Records in SaveGame carry the state across scenes: one under the
 * patch's own name keeps the choice, and a common one tells which building the bus entered.
 */
#include "game/situations/ServiceBuilding.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/flow/SaveGame.h"
#include "game/flow/TovikBusLoader.h"
#include "game/road/Patch.h"
#include "game/situations/DepotAnimal.h"
#include "game/situations/ServiceBuildingSign.h"
#include "game/vehicles/Bus.h"

using engine::Debug;

// A model is its renderer with the details built under it.
void ServiceBuilding::ShowModel(engine::Renderer* model, bool show) {
    // A building may lack some of its models, so an unset one is passed over.
    if (!model)
        return;
    for (engine::Renderer* r : model->gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        r->SetEnabled(show);
}

void ServiceBuilding::describe(engine::ClassBuilder<ServiceBuilding>& b) {
    b.Handler("LoadGame", &ServiceBuilding::LoadGame);
}

void ServiceBuilding::Awake() {
    // A list that has been set already is kept.
    if (!randomList)
        randomList = std::make_unique<RandomList<MinigameType>>(std::initializer_list<MinigameType>{
            MinigameType::Gas5, MinigameType::Washing4, MinigameType::Painting6});
    game2situationType = {{MinigameType::Gas5, StopSituation::SituationType::Gas},
                          {MinigameType::Washing4, StopSituation::SituationType::Washing},
                          {MinigameType::Painting6, StopSituation::SituationType::Painting}};
    game2building = {{MinigameType::Gas5, gasBuilding},
                     {MinigameType::Washing4, washBuilding},
                     {MinigameType::Painting6, customizeBuilding}};
    if (engine::Renderer* r = markerRenderer.Get())
        r->SetEnabled(false);
}

void ServiceBuilding::Start() {
    // Again: a building added by code gets its models after it was created.
    game2building = {{MinigameType::Gas5, gasBuilding},
                     {MinigameType::Washing4, washBuilding},
                     {MinigameType::Painting6, customizeBuilding}};
    bus = Bus::GetInstance();
    if (Bus* b = bus.Get())
        busTransform = b->GetTransform();
    for (auto& s : stopSituations)
        if (s)
            s->onBusStopped.Add(this, &ServiceBuilding::OnBusStopped);
    for (auto& s : stopSituations)
        if (s)
            s->onBusTouch.Add(this, &ServiceBuilding::OnBusTouch);
    for (auto& s : stopSituations)
        if (s)
            s->onBusDrivingIn.Add(this, &ServiceBuilding::OnBusDrivingIn);
    Patch* p = patch.Get();
    // The stop situations are subscribed by now, but without a patch there is no activation to
    // listen for, and subscribed_ stays false.
    if (!p) {
        Debug::LogError("Patch was not assigned on depot!");
        return;
    }
    p->onActiveChange.Add(this, &ServiceBuilding::OnPatchActiveChange);
    p->onBusExit.Add(this, &ServiceBuilding::OnBusExitPatch);
    subscribed_ = true;
}

void ServiceBuilding::OnPatchActiveChange(Patch* attached, bool _active) {
    active = _active;
    // Sets all situations alike, which also brings back those OnBusTouch turned off.
    for (auto& s : stopSituations)
        if (s)
            s->on = active;
    if (!active)
        return;
    // The patch handed in by the event takes precedence over the field.
    Patch* p = attached ? attached : patch.Get();
    const std::string patchName = p ? p->name() : std::string();
    const std::string id = patchName + RecordSuffix;
    std::optional<MinigameType> stored;
    if (SaveTablePtr table = SaveGame::Load(id)) {
        stored = table->GetMinigame("game");
        if (!stored)
            Debug::LogError("ServiceBuilding: the record " + id + " holds no minigame");
        // The record is used once: cleared after reading, it can't fix the choice for later
        // activations, which draw at random again.
        SaveGame::Clear(id);
    }
    // A missing record and one without a minigame both fall back to the random list.
    game = stored ? *stored : randomList->GetAny();
    // Goes through all models, not just the chosen one, so that the model of the previous choice
    // is hidden. If game is Washing4, washBuilding shows and the other two go off.
    for (auto& [type, ref] : game2building) ShowModel(ref.Get(), type == game);
    for (auto& s : stopSituations)
        if (s)
            s->situationType = game2situationType[game];
    if (ServiceBuildingSign* sign = depotSign.Get())
        sign->SetForMinigame(game);
    else
        Debug::LogError("Sign was not set on depot!");
    bool cameBack = false;
    if (SaveTablePtr entered = SaveGame::Load(EnteredRecordId))
        if (auto name = entered->GetString("name"))
            cameBack = *name == patchName;
    // The goodbye is for the building whose patch name was saved when the bus stopped; the others
    // wave.
    if (DepotAnimal* animal = depotAnimal.Get()) {
        if (cameBack)
            animal->Wait(false);
        else
            animal->Wave();
    }
}

void ServiceBuilding::OnBusTouch(StopSituation* situationIn) {
    // Only the situation the bus has touched stays on, until the next patch change.
    for (auto& s : stopSituations)
        if (s && s.Get() != situationIn)
            s->on = false;
}

void ServiceBuilding::OnBusDrivingIn(StopSituation*) {
    if (DepotAnimal* animal = depotAnimal.Get())
        animal->Wait(true);
}

void ServiceBuilding::OnBusStopped(StopSituation* situation) {
    inSituation = situation;
    auto table = SaveTable::Create();
    table->SetString("name", patch ? patch->name() : std::string());
    // Saved before the minigame is loaded, because the name must survive the change of scene to be
    // compared in OnPatchActiveChange.
    SaveGame::Save(EnteredRecordId, table);
    Invoke("LoadGame", 0.5f);
}

void ServiceBuilding::LoadGame() {
    Debug::Log("ServiceBuilding: loading " + MinigameTypeName(game));
    TovikBusLoader::LoadMinigame(game);
}

// Lets the bus go from the situation it last stopped in; before any stop there is nothing to
// release.
void ServiceBuilding::Continue() {
    if (StopSituation* s = inSituation.Get())
        s->Release();
}

void ServiceBuilding::OnDestroy() {
    // The scene ends with the patch attached: the rebuilt road shows the same minigame.
    // The patch is still readable here: the scene's objects are freed only after every
    // destroy callback of the scene has run.
    Patch* p = patch.Get();
    // An inactive building saves nothing, so its next activation is free to draw. The key is built
    // from the patch name and RecordSuffix, just as OnPatchActiveChange builds it, so the two must
    // stay the same.
    if (active && p) {
        auto table = SaveTable::Create();
        table->SetMinigame("game", game);
        SaveGame::Save(p->name() + RecordSuffix, table);
    }
    if (subscribed_ && p) {
        p->onActiveChange.Remove(this, &ServiceBuilding::OnPatchActiveChange);
        p->onBusExit.Remove(this, &ServiceBuilding::OnBusExitPatch);
    }
}
