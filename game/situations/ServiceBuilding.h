#pragma once
// A roadside service building: each attachment of its patch picks one of three
// minigames (a shuffle bag shared by every building of the run, or the one stored when
// the driving scene last ended), shows its model and sign face and types its stop
// situations; the bus stopping there loads that minigame half a second later.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/flow/MinigameType.h"
#include "game/situations/StopSituation.h"
#include "toolkit/RandomList.h"

namespace engine {
class Renderer;
}
class Bus;
class DepotAnimal;
class Patch;
class ServiceBuildingSign;

class ServiceBuilding : public engine::Behaviour {
public:
    static constexpr const char* EnteredRecordId = "entered_servicedepot";
    static constexpr const char* RecordSuffix = "_servicebuilding";

    engine::Ref<engine::Renderer> markerRenderer;
    engine::Ref<Patch> patch;
    std::vector<engine::Ref<StopSituation>> stopSituations;
    engine::Ref<engine::Transform> busTransform;
    engine::Ref<Bus> bus;
    engine::Ref<StopSituation> inSituation;
    MinigameType game = MinigameType::Gas5;
    bool active = false;
    engine::Ref<engine::Renderer> customizeBuilding;
    engine::Ref<engine::Renderer> gasBuilding;
    engine::Ref<engine::Renderer> washBuilding;
    std::map<MinigameType, engine::Ref<engine::Renderer>> game2building;
    std::map<MinigameType, StopSituation::SituationType> game2situationType;
    engine::Ref<ServiceBuildingSign> depotSign;
    engine::Ref<DepotAnimal> depotAnimal;

    // Made by the first building of the run, shared by every later driving scene.
    static inline std::unique_ptr<RandomList<MinigameType>> randomList;

    void OnPatchActiveChange(Patch* patch, bool _active);
    void OnBusExitPatch(Patch*) {}
    void OnBusTouch(StopSituation* situationIn);
    void OnBusDrivingIn(StopSituation* situationIn);
    void OnBusStopped(StopSituation* situation);
    void LoadGame();
    void Continue();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The renderer and every renderer under it.
    static void ShowModel(engine::Renderer* model, bool show);

    static void describe(engine::ClassBuilder<ServiceBuilding>& b);
    static void ResetClassState() { randomList.reset(); }

private:
    bool subscribed_ = false;
};
